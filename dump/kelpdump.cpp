// kelpdump's command line and its modes: files shown, --diff, --ctl, --map.
#include "dump/kelpdump.h"
#include "readers/read_file.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "core/kelp_version.h"
#include "dump/ctl_recover.h"
#include "dump/menu_map.h"
#include "readers/dump_diff.h"
#include "dump/dump_output.h"
#include "readers/file_kinds.h"
#include "host/dir_cache.h"
#include "host/files.h"

namespace {

struct DumpOptions {
  bool help = false;
  bool version = false;
  bool json = false;
  bool all = false;
  bool raw = false;
  bool diff = false;
  bool ctl = false;   // --ctl: the control file back from a parameter file
  std::string split;  // --split DIR: the same as a main file and its parts in DIR
  bool map = false;    // --map: the menus of a parameter file's board as a digraph
  bool map_areas = false;  // --areas: with the areas
  // Empty means that each file's kind is recognised from its name and content.
  std::string kind;
  std::vector<std::string> files;
};

std::string kind_list() {
  std::string out;
  for (const FileKind& k : file_kinds()) {
    out += out.empty() ? "" : ", ";
    out += k.id;
  }
  return out;
}

std::string usage() {
  return "usage: kelpdump [--kind K] [--json] [--all] [--raw] FILE...\n"
         "       kelpdump --diff [--kind K] OLD NEW\n"
         "       kelpdump --ctl [--raw] [--split DIR] PRM\n"
         "       kelpdump --map [--areas] PRM\n"
         "       kelpdump --help | --version\n"
         "  --kind K  read every FILE as kind K: " +
         kind_list() +
         "\n"
         "  --json    one JSON document per file\n"
         "  --all     also unused table entries and zero reserved bytes\n"
         "  --raw     texts as bytes: \\xNN for every byte from 0x80 up\n"
         "  --diff    only the fields that differ between two files, or between the files\n"
         "            of the same name in two folders; exit code 0 equal, 1 differ, 2 error\n"
         "  --ctl     the control file that compiles into the board of parameter file PRM\n"
         "            in UTF-8; with --raw its texts are the code page 437 bytes the board\n"
         "            stores, for a DOS editor\n"
         "  --split DIR  write it into DIR as a main file with one include per part\n"
         "  --map     the menus of the board of PRM as a Graphviz digraph (dot -Tsvg)\n"
         "  --areas   with --map: the areas too, grouped by the menus they name\n"
         "  --help    show this text\n"
         "  --version show the version\n";
}

// The options, or the message that rejects the command line.
std::optional<DumpOptions> parse_args(const std::vector<std::string>& args, std::string& error) {
  DumpOptions o;
  bool options_end = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_end || a.empty() || a[0] != '-' || a == "-") {
      o.files.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--all") {
      o.all = true;
    } else if (a == "--raw") {
      o.raw = true;
    } else if (a == "--diff") {
      o.diff = true;
    } else if (a == "--ctl") {
      o.ctl = true;
    } else if (a == "--map") {
      o.map = true;
    } else if (a == "--areas") {
      o.map_areas = true;
    } else if (a == "--split" || a.rfind("--split=", 0) == 0) {
      if (a == "--split" && i + 1 >= args.size()) {
        error = "kelpdump: --split needs a directory\n";
        return std::nullopt;
      }
      o.split = a == "--split" ? args[++i] : a.substr(8);
      o.ctl = true;
    } else if (a == "--kind" || a.rfind("--kind=", 0) == 0) {
      if (a == "--kind") {
        if (i + 1 >= args.size()) {
          error = "kelpdump: --kind needs a kind: " + kind_list() + "\n";
          return std::nullopt;
        }
        o.kind = args[++i];
      } else {
        o.kind = a.substr(7);
      }
      if (kind_by_id(o.kind) == nullptr) {
        error = "kelpdump: unknown kind `" + o.kind + "'; the kinds are: " + kind_list() + "\n";
        return std::nullopt;
      }
    } else if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    } else if (a == "--version") {
      o.version = true;
      return o;
    } else {
      error = "kelpdump: unknown option `" + a + "'\n" + usage();
      return std::nullopt;
    }
  }
  if (o.files.empty()) {
    error = usage();
    return std::nullopt;
  }
  if (o.diff && (o.files.size() != 2 || o.json)) {
    error = "kelpdump: --diff compares two files or two folders, as text\n" + usage();
    return std::nullopt;
  }
  if (o.map_areas && !o.map) {
    error = "kelpdump: --areas goes with --map\n";
    return std::nullopt;
  }
  if (o.map && (o.ctl || o.diff || o.files.size() != 1 || o.json || o.all || o.raw ||
                !o.kind.empty())) {
    error = "kelpdump: --map reads one parameter file, without other options but --areas\n";
    return std::nullopt;
  }
  if (o.ctl && (o.files.size() != 1 || o.json || o.all || !o.kind.empty())) {
    error = "kelpdump: --ctl reads one parameter file, without --kind, --json or --all\n";
    return std::nullopt;
  }
  return o;
}

int run_ctl(const DumpOptions& options, const DumpSinks& sinks) {
  const std::string& prm = options.files.front();
  std::string error;
  std::optional<RecoveredControlFile> ctl = recover_control_file(prm, error);
  if (!ctl) {
    sinks.err(error + "\n");
    return 1;
  }
  ctl->code_page = options.raw;
  for (const std::string& problem : ctl->problems) sinks.err(problem + "\n");
  for (const std::string& note : ctl->notes) sinks.err(note + "\n");
  if (options.split.empty()) {
    sinks.out(ctl->whole());
  } else if (std::string e = write_split_control_file(*ctl, options.split); !e.empty()) {
    sinks.err(e + "\n");
    return 1;
  }
  if (int kept = ctl->kept())
    sinks.err(cformat("kelpdump: %s: %d %s no statement gives, kept as comments\n", prm.c_str(),
                      kept, kept == 1 ? "value" : "values"));
  return ctl->problems.empty() ? 0 : 1;
}

int run_map(const DumpOptions& options, const DumpSinks& sinks) {
  std::string error;
  std::vector<std::string> problems, notes;
  std::optional<BoardFiles> board =
      read_board_files(options.files.front(), error, problems, notes);
  if (!board) {
    sinks.err(error + "\n");
    return 1;
  }
  // A menu named but not on the disk is drawn dashed: the map says it, no note is needed.
  for (const std::string& problem : problems) sinks.err(problem + "\n");
  sinks.out(menu_map(*board, options.map_areas));
  return problems.empty() ? 0 : 1;
}

constexpr int DIFF_EQUAL = 0;
constexpr int DIFF_DIFFERENT = 1;
constexpr int DIFF_TROUBLE = 2;

// As diff does: the differences on the output, what could not be compared on the error
// stream.
int run_diff(const DumpOptions& o, const DumpSinks& sinks) {
  const std::string& old_name = o.files[0];
  const std::string& new_name = o.files[1];
  bool old_folder = host::is_directory(host::resolve_host_path(old_name));
  bool new_folder = host::is_directory(host::resolve_host_path(new_name));
  // A folder can only be paired with a folder; the message names whichever of the two is one.
  if (old_folder != new_folder) {
    sinks.err("kelpdump: " + (old_folder ? old_name : new_name) +
              " is a folder and the other is not\n");
    return DIFF_TROUBLE;
  }
  std::vector<std::string> lines;
  std::vector<std::string> errors;
  if (old_folder) {
    // Folder lines are passed on as they come, while the lines of a file pair get the new file's
    // name put in front here.
    FolderDiff diff = diff_folders(old_name, new_name, o.kind);
    lines = std::move(diff.lines);
    errors = std::move(diff.errors);
  } else {
    FileDiff diff = diff_files(old_name, new_name, o.kind);
    if (!diff.error.empty()) errors.push_back(new_name + ": " + diff.error);
    for (const std::string& change : diff.changes) lines.push_back(new_name + ": " + change);
  }
  for (const std::string& line : lines) sinks.out(line + "\n");
  for (const std::string& e : errors) sinks.err("kelpdump: " + e + "\n");
  // An error outranks differences: three changed fields and one file that could not be compared
  // give 2, not 1.
  if (!errors.empty()) return DIFF_TROUBLE;
  return lines.empty() ? DIFF_EQUAL : DIFF_DIFFERENT;
}

}  // namespace

int run_kelpdump(const std::vector<std::string>& args, const DumpSinks& sinks) {
  std::string error;
  std::optional<DumpOptions> options = parse_args(args, error);
  if (!options) {
    sinks.err(error);
    return 1;
  }
  if (options->help) {
    sinks.out(usage());
    return 0;
  }
  if (options->version) {
    sinks.out(std::string("kelpdump ") + KELP_VERSION + "\n");
    return 0;
  }
  if (options->diff) {
    try {
      return run_diff(*options, sinks);
    } catch (const host::FileError& e) {
      sinks.err("kelpdump: " + e.path.path + ": " + std::strerror(e.error) + "\n");
      return DIFF_TROUBLE;
    }
  }
  if (options->map) {
    try {
      return run_map(*options, sinks);
    } catch (const host::FileError& e) {
      sinks.err("kelpdump: " + e.path.path + ": " + std::strerror(e.error) + "\n");
      return 1;
    }
  }
  if (options->ctl) {
    // The files a parameter file names are looked up against folder listings read once.
    host::DirCacheScope dir_cache;
    try {
      return run_ctl(*options, sinks);
    } catch (const host::FileError& e) {
      sinks.err("kelpdump: " + e.path.path + ": " + std::strerror(e.error) + "\n");
      return 1;
    }
  }
  int exit_code = 0;
  bool first = true;
  for (const std::string& file : options->files) {
    DumpResult r = dump_file(file, options->kind, options->all, options->raw);
    if (!r.doc) {
      sinks.err("kelpdump: " + file + ": " + r.error + "\n");
      exit_code = 1;
      continue;
    }
    if (options->json) {
      sinks.out(render_json(*r.doc));
    } else {
      sinks.out((first ? "" : "\n") + render_text(*r.doc));
    }
    first = false;
    // A file cut short is shown as far as it goes, and is no good file.
    if (r.doc->cut_short > 0) {
      sinks.err(cformat("kelpdump: %s: cut short: %zu %s not held whole (marked)\n",
                        file.c_str(), r.doc->cut_short,
                        r.doc->cut_short == 1 ? "text is" : "texts are"));
      exit_code = 1;
    }
  }
  return exit_code;
}
