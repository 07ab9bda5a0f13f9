// The table of kelp's long options: taken out of the command line, and their --help list.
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
  // What the option needs of --check: it only works with it (it shows what a run would do),
  // it never goes with it (it changes the board whatever --check says), or neither.
  enum { any, with_check, without_check } check = any;
};

const LongOptionRow LONG_OPTIONS[] = {
    {"check", false, "compile and list what would change, changing nothing on disk",
     [](LongOptions& o, std::string_view) { return o.check = true; }},
    {"strict", false, "any warning fails the run and replaces no output",
     [](LongOptions& o, std::string_view) { return o.strict = true; }},
    {"diagnostics", false, "warnings and errors also as PATH:LINE: warning: TEXT on stderr",
     [](LongOptions& o, std::string_view) { return o.diagnostics = true; }},
    {"diff", false, "with --check: the field differences of every output that would change",
     [](LongOptions& o, std::string_view) { return o.diff = true; }, LongOptionRow::with_check},
    {"help", false, "show this text",
     [](LongOptions& o, std::string_view) { return o.help = true; }},
    {"version", false, "show the version",
     [](LongOptions& o, std::string_view) { return o.version = true; }},
    // `kelp --lsp` alone is a program of its own, which main starts; with anything else
    // the option is not valid.
    {"lsp", false, "in place of <ctl_file>: the language server, on standard input and output",
     [](LongOptions&, std::string_view) { return false; }},
    {"backups", false, "list the backup sets of the board, newest first",
     [](LongOptions& o, std::string_view) { return o.backups = true; }},
    {"restore", false, "put the newest backup set back (itself kept as a new set)",
     [](LongOptions& o, std::string_view) { return o.restore = true; },
     LongOptionRow::without_check},
    {"restore", true, "=SET: put backup set SET back",
     [](LongOptions& o, std::string_view set) {
       o.restore_set = std::string(set);
       return o.restore = !set.empty();
     },
     LongOptionRow::without_check},
    {"keep-backups", true, "=N: keep N backup sets (default 5, 0 keeps none)",
     [](LongOptions& o, std::string_view value) {
       o.keep_backups = parse_set_count(value);
       return o.keep_backups.has_value();
     }},
};

// The row of an option as written, or nullptr for none.
const LongOptionRow* find_long_option(std::string_view arg) {
  std::string_view body = arg.substr(2);
  size_t eq = body.find('=');
  std::string_view name = body.substr(0, eq);
  for (const LongOptionRow& row : LONG_OPTIONS)
    // An option may have a row with a value and one without.
    if (row.name == name && row.takes_value == (eq != std::string_view::npos)) return &row;
  return nullptr;
}

bool apply_long_option(const LongOptionRow& row, std::string_view arg, LongOptions& options) {
  size_t eq = arg.find('=');
  return row.apply(options, eq == std::string_view::npos ? std::string_view{} : arg.substr(eq + 1));
}

// The option column of the --help list is this wide.
constexpr size_t HELP_NAME_WIDTH = 20;

bool is_long_option(const std::string& arg) { return arg.size() > 2 && arg.starts_with("--"); }

}  // namespace

SplitArguments split_long_options(const std::vector<std::string>& args) {
  SplitArguments out;
  std::vector<std::pair<std::string, const LongOptionRow*>> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // In first place only the options that stand for a whole run are taken; any other word
    // there is the control-file name, as it always was.
    bool first_place_option = arg == "--help" || arg == "--version" || arg == "--lsp";
    if (!is_long_option(arg) || (i == 0 && !first_place_option)) {
      out.system_args.push_back(arg);
      continue;
    }
    const LongOptionRow* row = find_long_option(arg);
    if ((!row || !apply_long_option(*row, arg, out.options)) && !out.bad_option)
      out.bad_option = arg;
    if (row) given.emplace_back(arg, row);
    // "--restore SET" names its set in the next word, which no switch can be.
    bool set_follows = i + 1 < args.size() && !args[i + 1].empty() &&
                       args[i + 1][0] != '-' && args[i + 1][0] != '/';
    if (arg == "--restore" && set_follows) out.options.restore_set = args[++i];
  }
  for (const auto& [arg, row] : given) {
    if (row->check == LongOptionRow::with_check && !out.options.check &&
        !out.option_needing_check)
      out.option_needing_check = arg;
    if (row->check == LongOptionRow::without_check && out.options.check &&
        !out.option_refusing_check)
      out.option_refusing_check = arg;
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
