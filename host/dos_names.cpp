// DOS 8.3 names: what DOS makes of each component of a path before it looks on the disk.
#include "host/dos_names.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "host/dir_cache.h"
#include "host/host_path.h"

namespace host {
namespace {

constexpr size_t BASE_MAX = 8;
constexpr size_t EXTENSION_MAX = 3;
// Besides the blank and the control characters, the characters DOS does not allow in a name.
constexpr std::string_view NOT_IN_NAMES = "\"*+,:;<=>?[]|";

// The run's reporter on this thread; empty when nobody listens.
thread_local NameReporter current_reporter;

void report(const NameReport& r) {
  if (current_reporter) current_reporter(r);
}

}  // namespace

DosName dos_name(std::string_view component) {
  std::string_view name = component;
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  DosName out{std::string(component), DosNameKind::valid, 0};
  if (name.empty()) {
    out.kind = component.find(' ') != std::string_view::npos ? DosNameKind::blank
                                                             : DosNameKind::many_dots;
    return out;
  }
  if (name.find(' ') != std::string_view::npos) {
    out.kind = DosNameKind::blank;
    return out;
  }
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || NOT_IN_NAMES.find(c) != std::string_view::npos) {
      out.kind = DosNameKind::bad_character;
      out.bad = c;
      return out;
    }
  }
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (extension.find('.') != std::string_view::npos) {
    out.kind = DosNameKind::many_dots;
    return out;
  }
  if (base.empty()) {
    out.kind = DosNameKind::no_base;
    return out;
  }
  out.name = std::string(base.substr(0, BASE_MAX));
  if (!extension.empty()) out.name += "." + std::string(extension.substr(0, EXTENSION_MAX));
  if (base.size() > BASE_MAX || extension.size() > EXTENSION_MAX) out.kind = DosNameKind::cut;
  return out;
}

bool long_names_wanted() {
  if (std::optional<bool> known = known_long_names()) return *known;
  const char* value = std::getenv("KELP_LONG_NAMES");
  bool wanted = value != nullptr && std::string_view(value) == "1";
  note_long_names(wanted);
  return wanted;
}

NameReportScope::NameReportScope(NameReporter reporter)
    : previous_(std::exchange(current_reporter, std::move(reporter))) {}

NameReportScope::~NameReportScope() { current_reporter = std::move(previous_); }

namespace {

std::string looked_up_name(std::string_view component, std::vector<NameReport>* reports) {
  if (component == "." || component == ".." || long_names_wanted()) return std::string(component);
  DosName dos = dos_name(component);
  if (dos.kind != DosNameKind::valid) {
    NameReport r{NameReport::Kind::reduced, std::string(component), dos, 0, {}};
    report(r);
    if (reports != nullptr) reports->push_back(std::move(r));
  }
  return std::move(dos.name);
}

}  // namespace

std::string dos_lookup_name(std::string_view component) {
  return looked_up_name(component, nullptr);
}

std::string dos_lookup_name(std::string_view component, std::vector<NameReport>& reports) {
  return looked_up_name(component, &reports);
}

void report_names(const std::vector<NameReport>& reports) {
  for (const NameReport& r : reports) report(r);
}

void report_drive_use(char drive) {
  char letter = static_cast<char>(drive >= 'a' && drive <= 'z' ? drive - 'a' + 'A' : drive);
  if (letter == 'C' || drive_is_mapped(letter)) return;
  report(NameReport{NameReport::Kind::unmapped_drive, {}, {}, letter, current_directory()});
}

}  // namespace host
