#include "driver/long_options.h"

#include <algorithm>
#include <string_view>

namespace {

struct LongOptionRow {
  std::string_view name;
  bool takes_value;
  std::string_view help;  // one line of the --help list
  // Applies the option; false when its value is not valid.
  bool (*apply)(LongOptions& options, std::string_view value);
};

const LongOptionRow LONG_OPTIONS[] = {
    {"check", false, "compile and list what would change, changing nothing on disk",
     [](LongOptions& o, std::string_view) { return o.check = true; }},
    {"strict", false, "any warning fails the run and replaces no output",
     [](LongOptions& o, std::string_view) { return o.strict = true; }},
    {"diagnostics", false, "warnings and errors also as PATH:LINE: warning: TEXT on stderr",
     [](LongOptions& o, std::string_view) { return o.diagnostics = true; }},
    {"diff", false, "with --check: the field differences of every output that would change",
     [](LongOptions& o, std::string_view) { return o.diff = true; }},
    {"help", false, "show this text",
     [](LongOptions& o, std::string_view) { return o.help = true; }},
    {"version", false, "show the version",
     [](LongOptions& o, std::string_view) { return o.version = true; }},
};

bool apply_long_option(std::string_view arg, LongOptions& options) {
  std::string_view body = arg.substr(2);
  size_t eq = body.find('=');
  std::string_view name = body.substr(0, eq);
  for (const LongOptionRow& row : LONG_OPTIONS) {
    if (row.name != name) continue;
    if (row.takes_value != (eq != std::string_view::npos)) return false;
    return row.apply(options, eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1));
  }
  return false;
}

// The option column of the --help list is this wide.
constexpr size_t HELP_NAME_WIDTH = 16;

bool is_long_option(const std::string& arg) { return arg.size() > 2 && arg.starts_with("--"); }

}  // namespace

SplitArguments split_long_options(const std::vector<std::string>& args) {
  SplitArguments out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // In first place only the options that stand for a whole run are taken; any other word
    // there is the control-file name, as it always was.
    bool first_place_option = arg == "--help" || arg == "--version";
    if (!is_long_option(arg) || (i == 0 && !first_place_option)) {
      out.system_args.push_back(arg);
      continue;
    }
    if (!apply_long_option(arg, out.options) && !out.bad_option) out.bad_option = arg;
  }
  return out;
}

std::string long_options_help() {
  std::string out = "\nLong options (after <ctl_file>):\n\n";
  for (const LongOptionRow& row : LONG_OPTIONS) {
    std::string name = "--" + std::string(row.name) + (row.takes_value ? "=VALUE" : "");
    name.resize(std::max(name.size() + 2, HELP_NAME_WIDTH), ' ');
    out += "  " + name + std::string(row.help) + "\n";
  }
  return out;
}
