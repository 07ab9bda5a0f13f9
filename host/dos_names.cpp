// DOS 8.3 names: what DOS makes of each component of a path before it looks on the disk.
#include "host/dos_names.h"

#include <array>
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
  auto as_written = [component](DosNameKind kind, char bad = 0) {
    return DosName{std::string(component), kind, bad};
  };
  if (name.empty())
    return as_written(component.find(' ') != std::string_view::npos ? DosNameKind::blank
                                                                    : DosNameKind::many_dots);
  if (name.find(' ') != std::string_view::npos) return as_written(DosNameKind::blank);
  static constexpr auto NOT_ALLOWED = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = true;
    for (char c : NOT_IN_NAMES) table[static_cast<unsigned char>(c)] = true;
    return table;
  }();
  for (char c : name)
    if (NOT_ALLOWED[static_cast<unsigned char>(c)]) return as_written(DosNameKind::bad_character, c);
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (extension.find('.') != std::string_view::npos) return as_written(DosNameKind::many_dots);
  if (base.empty()) return as_written(DosNameKind::no_base);
  DosName out;
  out.name.reserve(BASE_MAX + 1 + EXTENSION_MAX);
  out.name.append(base.substr(0, BASE_MAX));
  if (!extension.empty()) out.name.append(".").append(extension.substr(0, EXTENSION_MAX));
  if (base.size() > BASE_MAX || extension.size() > EXTENSION_MAX) out.kind = DosNameKind::cut;
  return out;
}

bool long_names_wanted() {
  // An answer already noted wins over the environment; otherwise only the exact value "1" counts
  // as yes.
  if (std::optional<bool> known = known_long_names()) return *known;
  const char* value = std::getenv("KELP_LONG_NAMES");
  bool wanted = value != nullptr && std::string_view(value) == "1";
  note_long_names(wanted);
  return wanted;
}

// Keeps the reporter it displaces for the destructor to put back, so nested scopes must end in
// reverse order on the same thread.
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
  // Folded to upper case first, so that 'c' is exempt like 'C' and 'd' is looked up as 'D'.
  char letter = static_cast<char>(drive >= 'a' && drive <= 'z' ? drive - 'a' + 'A' : drive);
  if (letter == 'C' || drive_is_mapped(letter)) return;
  report(NameReport{NameReport::Kind::unmapped_drive, {}, {}, letter, current_directory()});
}

}  // namespace host
