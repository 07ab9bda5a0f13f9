#include "run/long_option_table.h"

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
    {"backups", false, "list the backup sets of the board, newest first",
     [](LongOptions& o, std::string_view) { return o.backups = true; }},
    {"restore", false, "put the newest backup set back (itself kept as a new set)",
     [](LongOptions& o, std::string_view) { return o.restore = true; }},
    {"restore", true, "=SET: put backup set SET back",
     [](LongOptions& o, std::string_view set) {
       o.restore_set = std::string(set);
       return o.restore = !set.empty();
     }},
    {"keep-backups", true, "=N: keep N backup sets (default 5, 0 keeps none)",
     [](LongOptions& o, std::string_view value) {
       o.keep_backups = parse_set_count(value);
       return o.keep_backups.has_value();
     }},
};

bool apply_long_option(std::string_view arg, LongOptions& options) {
  std::string_view body = arg.substr(2);
  size_t eq = body.find('=');
  std::string_view name = body.substr(0, eq);
  for (const LongOptionRow& row : LONG_OPTIONS) {
    // An option may have a row with a value and one without.
    if (row.name != name || row.takes_value != (eq != std::string_view::npos)) continue;
    return row.apply(options, eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1));
  }
  return false;
}

// The option column of the --help list is this wide.
constexpr size_t HELP_NAME_WIDTH = 20;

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
    // "--restore SET" names its set in the next word, which no switch can be.
    bool set_follows = i + 1 < args.size() && !args[i + 1].empty() &&
                       args[i + 1][0] != '-' && args[i + 1][0] != '/';
    if (arg == "--restore" && set_follows) out.options.restore_set = args[++i];
  }
  return out;
}

std::string long_options_help() {
  std::string out = "\nLong options (after <ctl_file>):\n\n";
  for (const LongOptionRow& row : LONG_OPTIONS) {
    // A row with a value begins its help with the value's name: "=SET: what it does".
    std::string_view help = row.help;
    std::string name = "--" + std::string(row.name);
    if (row.takes_value) {
      size_t colon = help.find(": ");
      name += help.substr(0, colon);
      help.remove_prefix(colon == std::string_view::npos ? help.size() : colon + 2);
    }
    name.resize(std::max(name.size() + 2, HELP_NAME_WIDTH), ' ');
    out += "  " + name + std::string(help) + "\n";
  }
  return out;
}
