// The system's command line: switches into run options, the usage text, the processing line.
#include "run/command_line.h"

#include "core/ascii.h"

namespace {

// Applies the letters of one switch argument; false when the argument is bad (the
// messages are printed).
bool apply_switch(const std::string& arg, RunOptions& o, const Console& console) {
  // Index 0 is the switch character. Letters may be run together: `-pm` sets make_prm and
  // make_menus.
  for (size_t i = 1; i < arg.size(); ++i) {
    switch (ascii_lower(arg[i])) {
      case 'p': o.make_prm = true; break;
      case 'a': o.make_areas = true; break;
      case 'm': o.make_menus = true; break;
      case 'x':
        o.make_prm = o.make_areas = o.make_menus = o.make_opus103 = o.make_opus110 = true;
        break;
      case 'y': o.sort_area_index = false; break;
      case 'u': o.unattended = true; break;
      case 'n': o.empty_dir_marker = true; break;
      // Accepted without effect, so it does not reach the invalid-parameter case.
      case 'o': break;
      case 's': {
        // A short tail gives fewer than three characters and matches neither number; `i + 1` is at
        // most the length, so substr cannot throw.
        std::string digits = arg.substr(i + 1, 3);
        if (digits == "103") {
          o.make_opus103 = true;
        } else if (digits == "110") {
          o.make_opus110 = true;
        } else {
          print_usage(console);
          return false;
        }
        // Steps over the digits so they are not read as letters: in `-s103p` i goes from 1 to 4,
        // and the loop's increment brings it to the `p` at 5.
        i += 3;
        break;
      }
      default:
        print_invalid_parameter(arg, console);
        return false;
    }
  }
  return true;
}

bool has_output_switch(const RunOptions& o) {
  return o.make_prm || o.make_areas || o.make_menus || o.make_opus103 || o.make_opus110;
}

}  // namespace

void print_invalid_parameter(const std::string& arg, const Console& console) {
  console.print(cformat("\aInvalid command-line parameter:  `%s'!\n", arg.c_str()));
  print_usage(console);
}

void print_usage(const Console& console) {
  console.print("\nCommand-line format:\n\n  KELP <ctl_file> [[-x]...]\n\n");
  console.print(
      "Valid switches are:\n\n  -p     Generates the Orvane .PRM file, and Opus .PRM files (if "
      "requested).\n  -a     Generates the AREA.* data files.  (Implied for -s103 and -s110.)\n  "
      "-m     Generates the *.MNU menu data files.\n");
  console.print(
      "  -s103  Generates the Opus 1.03 SYSTEMxx.BBS files, DIR.BBS and ORIGIN.*.\n  -s110  "
      "Generates the Opus 1.10 SYSTEMxx.DAT files and ORIGIN.*.\n  -x     Generates all of the "
      "above.\n  -y     No NOT sort AREA.IDX area names.\n  -u     Unattended mode -- tells KELP "
      "never to prompt for user input.\n\n");
  console.print(
      "If no switches are specified, then KELP defaults to generating everything\nexcept the "
      "SYSTEMxx.BBS and SYSTEMxx.DAT files.\n");
}

std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args,
                                              const Console& console) {
  if (args.empty()) {
    print_usage(console);
    return std::nullopt;
  }
  CommandLine cl;
  cl.ctl_name = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The empty test must come first, as it keeps an empty argument from being treated as a
    // switch. A lone `-` passes and sets nothing.
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) {
      print_invalid_parameter(arg, console);
      return std::nullopt;
    }
    if (!apply_switch(arg, cl.options, console)) return std::nullopt;
  }
  RunOptions& o = cl.options;
  // `-u` alone still gets these three outputs, while `-s103` counts as an output choice and gets
  // just the areas added below.
  if (!has_output_switch(o)) o.make_prm = o.make_areas = o.make_menus = true;
  if (o.make_opus103 || o.make_opus110) o.make_areas = true;
  return cl;
}

bool unattended_requested(const std::vector<std::string>& args) {
  Console quiet;
  quiet.write = [](std::string_view) {};
  RunOptions o;
  // The result of apply_switch is dropped on purpose: letters before a bad one stay applied, so
  // `-uz` counts as unattended, and later arguments are still looked at.
  for (size_t i = 1; i < args.size(); ++i)
    if (!args[i].empty() && (args[i][0] == '-' || args[i][0] == '/')) apply_switch(args[i], o, quiet);
  return o.unattended;
}

// Names follow the fixed order below, not that of the switches; the defaults with sorting on give
// "Processing: PRM file, Msg/File Areas (sorted), Menus".
std::string processing_line(const RunOptions& o) {
  std::string line = "Processing: ";
  bool first = true;
  auto add = [&](const std::string& name) {
    if (!first) line += ", ";
    line += name;
    first = false;
  };
  if (o.make_prm) add("PRM file");
  if (o.make_opus103) add("SYSTEM??.BBS");
  if (o.make_opus110) add("SYSTEM??.DAT");
  if (o.make_areas) add(o.sort_area_index ? "Msg/File Areas (sorted)" : "Msg/File Areas");
  if (o.make_menus) add("Menus");
  return line + "\n";
}
