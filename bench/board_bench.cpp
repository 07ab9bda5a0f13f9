// Compile speed, heap use and output bytes of a large board, every figure a median of paired
// runs and a ratio against a yardstick measured in the same run, never a bare time, and the
// target beside it:
//
//   kelp_bench [--areas N] [--runs R] [--kelp PROGRAM] [--kelpdump PROGRAM]
//              [--compare OTHER_KELP] [--lay DIR] [--lsp]
//
// The board is the example board's set-up with N areas (default 1296, the most a board
// holds; half *.MSG directories, half Plexa bases with renum limits), 100 menus of 40
// options, 16 protocols and 8 languages, compiled with -x -u. The yardsticks of a compile are
// `cp -a` of the tree it leaves into an empty folder followed by `sync -f` of the copy, as a
// compile flushes its outputs, and the floor program (bench/floor), which writes the same
// folders and files with the fewest calls and one flush. kelpdump --diff is measured against
// `diff -r`. Instruction counts (callgrind) and system calls (strace -c -f) are exact, taken
// once, where valgrind and strace are installed. --kelp times another build of the compiler; --compare
// compiles the board with this build and with OTHER_KELP and compares the two trees byte for
// byte, after a first and after a second compile. --lay only writes the board into DIR (for a
// profiler), and measures nothing. The language server's latency on the board (a completion,
// the diagnostics of every file after a change, against its limits and against a --check
// run) ends the report; --lsp measures that alone.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/board_generator.h"
#include "bench/heap_counter.h"
#include "bench/lsp_latency.h"
#include "bench/output_manifest.h"
#include "bench/timed_command.h"
#include "run/compiler.h"
#include "core/run_state.h"

namespace fs = std::filesystem;

namespace {

struct Settings {
  int areas = 1296;
  int runs = 7;
  std::string kelp = KELP_BINARY;
  std::string kelpdump = KELPDUMP_BINARY;
  std::string compare;
  std::string lay;
  bool lsp_only = false;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Pair-by-pair ratios a[i] / b[i].
std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size(); ++i) r.push_back(a[i] / b[i]);
  return r;
}

void fresh(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
}

void lay(const fs::path& dir, int areas, int unrelated_entries = 0, int edited_every = 0) {
  fresh(dir);
  bench::BoardShape shape;
  shape.areas = areas;
  shape.edited_every = edited_every;
  bench::lay_board(dir, shape);
  if (unrelated_entries > 0) {
    fs::create_directories(dir / "Bbs/Msg");
    for (int i = 0; i < unrelated_entries; ++i)
      std::ofstream(dir / "Bbs/Msg" / ("unrelated" + std::to_string(i) + ".txt"));
  }
}

double compile(const std::string& kelp, const fs::path& dir) {
  return bench::timed_run({kelp, "board", "-x", "-u"}, dir);
}

bench::RunFigures measured_compile(const std::string& kelp, const fs::path& dir,
                                   bool check = false) {
  std::vector<std::string> args{kelp, "board", "-x", "-u"};
  if (check) args.push_back("--check");
  return bench::measured_run(args, dir);
}

bool installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The first number after `label` in a file's text, or -1.
double number_after(const fs::path& file, const std::string& label) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  size_t at = text.rfind(label);
  if (at == std::string::npos) return -1;
  std::string digits;
  for (size_t i = at + label.size(); i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) digits += text[i];
    else if (text[i] != ',' && !digits.empty()) break;
  }
  return digits.empty() ? -1 : std::atof(digits.c_str());
}

// Runs a shell command in `dir` (KELP_DRIVE_C set to it), its output into `log`.
void shell_in(const fs::path& dir, const std::string& command, const fs::path& log) {
  std::string line = "cd '" + dir.string() + "' && KELP_DRIVE_C='" + dir.string() + "' " +
                     command + " >/dev/null 2>'" + log.string() + "'";
  if (std::system(line.c_str()) != 0) std::fprintf(stderr, "kelp_bench: %s failed\n", command.c_str());
}

// User-space instructions of a compile of a fresh board, exact (callgrind).
double instructions(const std::string& kelp, const fs::path& dir, int areas, bool check) {
  lay(dir, areas);
  fs::path log = dir.parent_path() / "callgrind.log";
  shell_in(dir, "valgrind --tool=callgrind --callgrind-out-file=/dev/null " + kelp +
                    " board -x -u" + (check ? " --check" : ""), log);
  return number_after(log, "Collected :");
}

// System calls of a program, counted by strace -c -f: all of them, and those of one name.
struct CallCount {
  double total = -1;
  std::map<std::string, double> by_name;
};
CallCount system_calls(const fs::path& dir, const std::string& command) {
  fs::path log = dir.parent_path() / "strace.log";
  shell_in(dir, "strace -c -f -o '" + log.string() + ".calls' " + command, log);
  std::ifstream in(log.string() + ".calls");
  CallCount count;
  std::string line;
  // "  9.66    0.037988          10      3518           write": calls in the fourth column
  // (the errors column may be empty), the name last.
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> columns;
    for (std::string w; words >> w;) columns.push_back(w);
    if (columns.size() < 5 || !std::isdigit(static_cast<unsigned char>(columns[0][0]))) continue;
    double calls = std::atof(columns[3].c_str());
    if (columns.back() == "total") count.total = calls;
    else count.by_name[columns.back()] = calls;
  }
  return count;
}

// The lines a compile prints: standard output that is no terminal is written a line at a
// time, one call each.
double console_lines(const std::string& kelp, const fs::path& dir) {
  fs::path out = dir.parent_path() / "console.txt";
  shell_in(dir, kelp + " board -x -u >'" + out.string() + "'; true", dir.parent_path() / "console.err");
  std::ifstream in(out, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  return static_cast<double>(std::count(text.begin(), text.end(), '\n'));
}

void print_ratio(const char* what, double ratio, const char* target) {
  std::printf("%-66s %6.2fx   (target %s)\n", what, ratio, target);
}

// The yardstick: the tree copied and flushed to the disk, as a compile leaves its outputs.
double copy_tree(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  return bench::timed_run(
      {"sh", "-c", "cp -a \"$0\" \"$1\" && sync -f \"$1\"", from.string(), to.string()},
      from.parent_path());
}

// Gives every entry below `dir` a lower-case name, so that no name on disk has the case the
// control file writes it in.
void lower_case_names(const fs::path& dir) {
  std::vector<fs::path> entries;
  for (const auto& e : fs::recursive_directory_iterator(dir)) entries.push_back(e.path());
  std::sort(entries.begin(), entries.end(),
            [](const fs::path& a, const fs::path& b) { return a.string() > b.string(); });
  for (const fs::path& p : entries) {
    std::string name = p.filename().string();
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != name) fs::rename(p, p.parent_path() / lower);
  }
}

bench::HeapCount heap_of_run(const fs::path& dir, std::vector<std::string> args) {
  fs::path old = fs::current_path();
  fs::current_path(dir);
  ::setenv("KELP_DRIVE_C", dir.c_str(), 1);
  RunState state;
  state.console.write = [](std::string_view) {};
  state.console.read_line = []() -> std::optional<std::string> { return std::nullopt; };
  bench::start_heap_count();
  try {
    run_kelp(state, args);
  } catch (const FatalError&) {
    bench::stop_heap_count();
    std::fprintf(stderr, "kelp_bench: the board in %s failed to compile\n", dir.c_str());
    std::exit(1);
  }
  bench::HeapCount count = bench::stop_heap_count();
  fs::current_path(old);
  return count;
}

bench::HeapCount heap_of_lines(const fs::path& dir, int lines) {
  fresh(dir);
  std::ofstream(dir / "lines.ctl", std::ios::binary) << bench::line_board(lines);
  return heap_of_run(dir, {"lines", "-p", "-u"});
}

// The relative names and bytes of every file below `dir`, and its directories; the lock
// file a run leaves beside its control file is kelp's own, not part of the board.
std::map<std::string, std::string> tree_content(const fs::path& dir) {
  std::map<std::string, std::string> content;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string name = fs::relative(e.path(), dir).string();
    if (name == ".kelp.lock") continue;
    if (e.is_directory()) {
      content[name + "/"] = "";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      content[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return content;
}

// An older build knows neither DOS names nor character sets: the board's long names and its
// UTF-8 menu are compared as that build takes them, with both settings as it behaves.
void compare_builds(const Settings& s, const fs::path& root) {
  ::setenv("KELP_LONG_NAMES", "1", 1);
  ::setenv("KELP_CHARSET", "cp437", 1);
  fs::path mine = root / "mine", other = root / "other";
  lay(mine, s.areas);
  lay(other, s.areas);
  for (const char* pass : {"first", "second"}) {
    compile(s.kelp, mine);
    compile(s.compare, other);
    auto a = tree_content(mine), b = tree_content(other);
    std::vector<std::string> differ;
    for (const auto& [name, bytes] : a) {
      auto it = b.find(name);
      if (it == b.end() || it->second != bytes) differ.push_back(name);
    }
    for (const auto& [name, bytes] : b)
      if (!a.count(name)) differ.push_back(name);
    std::printf("%s compile, this build against %s: ", pass, s.compare.c_str());
    if (differ.empty()) {
      std::printf("identical (%zu files and directories)\n", a.size());
    } else {
      std::printf("%zu differ, first %s\n", differ.size(), differ.front().c_str());
    }
  }
  ::unsetenv("KELP_LONG_NAMES");
  ::unsetenv("KELP_CHARSET");
}

bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--lsp") {
      s.lsp_only = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg == "--areas") s.areas = std::atoi(value.c_str());
    else if (arg == "--runs") s.runs = std::atoi(value.c_str());
    else if (arg == "--kelp") s.kelp = fs::absolute(value).string();
    else if (arg == "--kelpdump") s.kelpdump = fs::absolute(value).string();
    else if (arg == "--compare") s.compare = fs::absolute(value).string();
    else if (arg == "--lay") s.lay = fs::absolute(value).string();
    else return false;
  }
  return s.areas >= 10 && s.runs >= 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], bench::PEAK_OF_OPTION) == 0)
    return bench::peak_of_main(argc - 2, argv + 2);
  Settings s;
  if (!parse(argc, argv, s)) {
    std::fprintf(stderr,
                 "usage: kelp_bench [--areas N (10 or more)] [--runs R] [--kelp PROGRAM] "
                 "[--kelpdump PROGRAM] [--compare OTHER_KELP] [--lay DIR] [--lsp]\n");
    return 2;
  }
  if (!s.lay.empty()) {
    lay(s.lay, s.areas);
    return 0;
  }
  fs::path root = fs::temp_directory_path() / ("kelp-bench-" + std::to_string(::getpid()));
  // The language server on the full board: a completion, and every file's diagnostics after a
  // change. The server's compile writes nothing, so the board is laid once.
  auto lsp_latency = [&] {
    lay(root / "lsp", s.areas);
    bench::print_lsp_latency(bench::measure_lsp_latency(root / "lsp", std::max(s.runs, 5)));
  };
  if (s.lsp_only) {
    lsp_latency();
    fs::remove_all(root);
    return 0;
  }
  fs::path full = root / "full", tenth = root / "tenth", crowded = root / "crowded",
           cased = root / "cased", copy = root / "copy", floor = root / "floor",
           checked = root / "checked", tenth_checked = root / "tenth-checked",
           edited = root / "edited", manifest = root / "outputs.manifest";
  const int tenth_areas = s.areas / 10;
  const std::string& kelpdump = s.kelpdump;
  const std::string floor_program = FLOOR_BINARY;

  // The floor writes what a first compile adds to the laid board; a tenth of the areas edited
  // gives the tree that partly differs.
  fs::path laid = root / "laid";
  lay(laid, s.areas);
  lay(full, s.areas);
  compile(s.kelp, full);
  const bench::ManifestCount outputs = bench::write_manifest(laid, full, manifest);
  lay(edited, s.areas, 0, 10);
  compile(s.kelp, edited);
  size_t edited_files = 0, all_files = 0;
  {
    auto a = tree_content(full), b = tree_content(edited);
    for (const auto& [name, bytes] : a) {
      if (name.ends_with("/")) continue;
      ++all_files;
      auto it = b.find(name);
      if (it == b.end() || it->second != bytes) ++edited_files;
    }
  }

  std::vector<double> first, second, cp_first, cp_second, tenth_first, tenth_second,
      crowded_first, cased_second, plain_second, floor_renamed, floor_in_place, check,
      tenth_check, dump_same, diff_same, dump_tenth, diff_tenth, peak_first, peak_dump;
  // One round unmeasured first, to warm the caches.
  for (int run = -1; run < s.runs; ++run) {
    lay(full, s.areas);
    lay(tenth, tenth_areas);
    lay(crowded, s.areas, 10000);
    lay(checked, s.areas);
    lay(tenth_checked, tenth_areas);
    lay(floor, s.areas);
    // The first compile and the floor run one right after the other, in turn first, so that
    // the disk's state between rounds weighs on both sides of the pair alike.
    auto floor_run = [&] {
      return bench::timed_run({floor_program, manifest.string(), floor.string()}, root);
    };
    double t_first = 0, t_floor = 0;
    if (run % 2 == 0) {
      t_first = measured_compile(s.kelp, full).seconds;
      t_floor = floor_run();
    } else {
      t_floor = floor_run();
      t_first = measured_compile(s.kelp, full).seconds;
    }
    double t_cp_first = copy_tree(full, copy);
    lay(floor, s.areas);
    double t_floor_in_place =
        bench::timed_run({floor_program, manifest.string(), floor.string(), "--in-place"}, root);
    double t_check = measured_compile(s.kelp, checked, true).seconds;
    double t_tenth_check = measured_compile(s.kelp, tenth_checked, true).seconds;
    double t_dump_same =
        bench::measured_run({kelpdump, "--diff", full.string(), copy.string()}, root, 1).seconds;
    double t_diff_same = bench::measured_run({"diff", "-r", full.string(), copy.string()}, root, 1).seconds;
    double t_dump_tenth =
        bench::measured_run({kelpdump, "--diff", full.string(), edited.string()}, root, 1).seconds;
    double t_diff_tenth =
        bench::measured_run({"diff", "-r", full.string(), edited.string()}, root, 1).seconds;
    double t_tenth_first = compile(s.kelp, tenth);
    double t_crowded = compile(s.kelp, crowded);
    double t_second = compile(s.kelp, full);
    double t_cp_second = copy_tree(full, copy);
    double t_tenth_second = compile(s.kelp, tenth);
    // The cased tree is the full tree of this round, every name lower-cased, compiled over
    // once so that both second compiles find the same outputs.
    fs::remove_all(cased);
    bench::timed_run({"cp", "-a", full.string(), cased.string()}, root);
    lower_case_names(cased);
    compile(s.kelp, cased);
    // Taken in turn first and second, so that neither side of the pair gains by its place.
    double t_cased = 0, t_plain = 0;
    if (run % 2 == 0) {
      t_cased = compile(s.kelp, cased);
      t_plain = compile(s.kelp, full);
    } else {
      t_plain = compile(s.kelp, full);
      t_cased = compile(s.kelp, cased);
    }
    if (run < 0) continue;
    // The peaks apart from the timed runs, each program started from a small process of its
    // own (bench::peak_mb), so that the figure is not this benchmark's own size.
    lay(full, s.areas);
    peak_first.push_back(bench::peak_mb({s.kelp, "board", "-x", "-u"}, full));
    copy_tree(full, copy);
    peak_dump.push_back(bench::peak_mb({kelpdump, "--diff", full.string(), copy.string()}, root, 1));
    first.push_back(t_first);
    cp_first.push_back(t_cp_first);
    floor_renamed.push_back(t_floor);
    floor_in_place.push_back(t_floor_in_place);
    check.push_back(t_check);
    tenth_check.push_back(t_tenth_check);
    dump_same.push_back(t_dump_same);
    diff_same.push_back(t_diff_same);
    dump_tenth.push_back(t_dump_tenth);
    diff_tenth.push_back(t_diff_tenth);
    tenth_first.push_back(t_tenth_first);
    crowded_first.push_back(t_crowded);
    second.push_back(t_second);
    cp_second.push_back(t_cp_second);
    tenth_second.push_back(t_tenth_second);
    cased_second.push_back(t_cased);
    plain_second.push_back(t_plain);
  }

  std::printf("board: %d areas, 100 menus of 40 options, 16 protocols, 8 languages, -x -u; "
              "%zu output files in %zu new folders; medians of %d paired runs\n",
              s.areas, outputs.files, outputs.folders, s.runs);
  print_ratio("first compile / cp -a and sync -f of its output tree:",
              median(ratios(first, cp_first)), "<= 1.0");
  print_ratio("first compile / floor (open, write, close, rename; one flush):",
              median(ratios(first, floor_renamed)), "<= 1.3");
  print_ratio("first compile / floor writing in place (open, write, close):",
              median(ratios(first, floor_in_place)), "none");
  print_ratio("second compile / cp -a and sync -f of its output tree:",
              median(ratios(second, cp_second)), "<= 0.3");
  print_ratio("--check / first compile:", median(ratios(check, first)), "<= 0.5");
  std::printf("%d areas / %d areas, first compile:                 %6.2fx\n", s.areas,
              tenth_areas, median(ratios(first, tenth_first)));
  std::printf("%d areas / %d areas, second compile:                %6.2fx\n", s.areas,
              tenth_areas, median(ratios(second, tenth_second)));
  std::printf("%d areas / %d areas, --check:                       %6.2fx\n", s.areas,
              tenth_areas, median(ratios(check, tenth_check)));
  print_ratio("kelpdump --diff of two identical output trees / diff -r:",
              median(ratios(dump_same, diff_same)), "<= 1.5");
  std::printf("kelpdump --diff, every tenth area edited (%zu of %zu files differ) / diff -r: "
              "%.2fx   (target <= 3)\n",
              edited_files, all_files, median(ratios(dump_tenth, diff_tenth)));
  std::printf("%-66s %6.1f MB  (target <= 12 MB)\n", "peak memory (resident), first compile:",
              median(peak_first));
  std::printf("%-66s %6.1f MB  (target <= 20 MB)\n",
              "peak memory (resident), kelpdump --diff of identical trees:", median(peak_dump));
  std::printf("10,000 unrelated entries in the message directory / none, first compile: "
              "%.2fx\n",
              median(ratios(crowded_first, first)));
  std::printf("names cased differently on disk / as written, second compile: %.2fx\n",
              median(ratios(cased_second, plain_second)));

  if (installed("strace")) {
    lay(full, s.areas);
    CallCount kelp_calls = system_calls(full, s.kelp + " board -x -u");
    lay(floor, s.areas);
    CallCount floor_calls = system_calls(
        root, floor_program + " '" + manifest.string() + "' '" + floor.string() + "'");
    lay(full, s.areas);
    const double lines = console_lines(s.kelp, full);
    const double files = static_cast<double>(outputs.files);
    const double folders = static_cast<double>(outputs.folders);
    // A folder costs its mkdir and the stat that learns what it is; the console its lines;
    // the rest, start-up and the flushes with it, is put on the output files.
    const double folder_calls = 2 * kelp_calls.by_name["mkdir"];
    std::printf("system calls of a first compile (strace -c -f): %.0f, the floor's %.0f; "
                "%.0f console lines\n",
                kelp_calls.total, floor_calls.total, lines);
    std::printf("%-66s %6.2f    (target <= 4)\n",
                "  per output file (all but the folders' and the console's):",
                (kelp_calls.total - folder_calls - lines) / files);
    std::printf("%-66s %6.2f    (target <= 2)\n",
                "  per output folder (mkdir and one stat each):", folder_calls / folders);
    std::printf("%-66s %6.2f\n", "  per output file and folder, the floor:",
                floor_calls.total / (files + folders));
  } else {
    std::printf("system calls: strace is not installed\n");
  }
  if (installed("valgrind")) {
    double big = instructions(s.kelp, full, s.areas, false);
    double small = instructions(s.kelp, tenth, tenth_areas, false);
    double big_check = instructions(s.kelp, checked, s.areas, true);
    double small_check = instructions(s.kelp, tenth_checked, tenth_areas, true);
    std::printf("instructions (callgrind), first compile: %.0f for %d areas, %.0f for %d\n", big,
                s.areas, small, tenth_areas);
    print_ratio("  10x the board / the board:", big / small, "<= 11");
    std::printf("instructions (callgrind), --check: %.0f for %d areas, %.0f for %d\n", big_check,
                s.areas, small_check, tenth_areas);
    print_ratio("  10x the board / the board:", big_check / small_check, "<= 11");
  } else {
    std::printf("instructions: valgrind is not installed\n");
  }

  bench::HeapCount few = heap_of_lines(root / "lines", 1000);
  bench::HeapCount many = heap_of_lines(root / "lines", 100000);
  std::printf("heap per control-file line, 100,000 lines against 1,000: %.4f allocations, "
              "%.1f bytes\n",
              (static_cast<double>(many.allocations) - static_cast<double>(few.allocations)) / 99000,
              (static_cast<double>(many.bytes) - static_cast<double>(few.bytes)) / 99000);
  lay(full, s.areas);
  bench::HeapCount total_first = heap_of_run(full, {"board", "-x", "-u"});
  bench::HeapCount total_second = heap_of_run(full, {"board", "-x", "-u"});
  std::printf("heap in total, first compile:  %.1f MB in %zu allocations\n",
              static_cast<double>(total_first.bytes) / 1e6, total_first.allocations);
  std::printf("heap in total, second compile: %.1f MB in %zu allocations\n",
              static_cast<double>(total_second.bytes) / 1e6, total_second.allocations);

  lsp_latency();
  if (!s.compare.empty()) compare_builds(s, root);
  fs::remove_all(root);
  return 0;
}
