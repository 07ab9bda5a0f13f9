#include "board_round_trip.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/text_ops.h"
#include "dump/ctl_recover.h"
#include "readers/dump_diff.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace recover_test {

namespace {

// The sizes of the parameter heap and of a menu's string area follow the texts they hold: a
// text that a later statement replaced stays in the first compile's heap, named by no field,
// and is not written back.
bool is_area_size(const std::string& change) {
  return change.rfind("heap_size: ", 0) == 0 || change.rfind("string_area_size: ", 0) == 0;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_tree(const fs::path& root, const BoardInputs& files, bool with_ctl) {
  for (const auto& [relative, content] : files) {
    // Upper-casing the extension leaves out "MENUS.CTL" as well as "menus.ctl", so the second
    // compile cannot pick up an original include in place of the recovered text.
    if (!with_ctl && upper_cased(fs::path(relative).extension().string()) == ".CTL") continue;
    fs::path p = root / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
}

int compile_in(const fs::path& tree, const std::vector<std::string>& switches,
               std::string& output) {
  fs::current_path(tree);
  ::setenv("KELP_DRIVE_C", tree.c_str(), 1);
  kelp_test::CapturedRun run;
  std::vector<std::string> args = {"board"};
  args.insert(args.end(), switches.begin(), switches.end());
  int code = kelp_test::run_in_process(run, args);
  output = run.output;
  return code;
}

}  // namespace

std::map<std::string, std::string> tree_files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      files[fs::relative(e.path(), root).generic_string()] = read_all(e.path());
  return files;
}

std::vector<std::string> written_files(const std::map<std::string, std::string>& before,
                                       const std::map<std::string, std::string>& after) {
  std::vector<std::string> written;
  for (const auto& [path, bytes] : after) {
    // A file rewritten with the same bytes does not count as written, and one that the compile
    // removed is not reported.
    auto old = before.find(path);
    if (old == before.end() || old->second != bytes) written.push_back(path);
  }
  return written;
}

fs::path find_ignoring_case(const fs::path& root, const std::string& relative) {
  fs::path at = root;
  // Goes down one path component at a time. An exact match wins, and the directory is searched
  // only when there is none. If nothing matches, the component is appended as it stands; the
  // is_directory test then keeps later components from listing a directory that does not exist,
  // and the caller gets a path that file_differences reports as not written.
  for (const fs::path& part : fs::path(relative)) {
    fs::path next = at / part;
    if (!fs::exists(next) && fs::is_directory(at)) {
      for (const fs::directory_entry& e : fs::directory_iterator(at))
        if (upper_cased(e.path().filename().string()) == upper_cased(part.string()))
          next = e.path();
    }
    at = next;
  }
  return at;
}

std::vector<std::string> file_differences(const fs::path& original, const fs::path& recompiled) {
  if (!fs::is_regular_file(recompiled)) return {"not written by the second compile"};
  FileDiff diff = diff_files(original.string(), recompiled.string());
  if (!diff.error.empty()) return {diff.error};
  std::vector<std::string> out;
  for (const std::string& change : diff.changes)
    if (!is_area_size(change)) out.push_back(change);
  return out;
}

std::string RoundTrip::failure() const {
  std::string f;
  // A run that skipped an output ends after "Done!" with exit code 1; the second must end as
  // the first did.
  auto done = [](const std::string& output) {
    return output.find("\n\nDone!\n") != std::string::npos;
  };
  if (!done(first_output)) f += "the first compile failed:\n" + first_output + "\n";
  if (!recovery_error.empty()) f += "no control file came back: " + recovery_error + "\n";
  for (const std::string& p : problems) f += p + "\n";
  if (kept != 0) f += std::to_string(kept) + " values kept as comments\n";
  if (!done(second_output) || second_exit != first_exit)
    f += "the second compile ended with exit code " + std::to_string(second_exit) +
         ", the first with " + std::to_string(first_exit) + ":\n" + second_output + "\n";
  for (const std::string& d : differences) f += d + "\n";
  // The recovered text is added only after some failure, so an empty result still means that the
  // round trip held.
  if (!f.empty()) f += "the control file written back:\n" + recovered;
  return f;
}

RoundTrip round_trip(const fs::path& root, const BoardInputs& inputs,
                     const std::vector<std::string>& switches, bool code_page) {
  RoundTrip t;
  fs::path first = root / "first";
  fs::path second = root / "second";
  fs::create_directories(first);
  fs::create_directories(second);
  write_tree(first, inputs, true);
  std::map<std::string, std::string> before = tree_files(first);
  t.first_exit = compile_in(first, switches, t.first_output);
  std::vector<std::string> outputs = written_files(before, tree_files(first));
  t.outputs = outputs.size();

  std::optional<RecoveredControlFile> ctl = recover_control_file("board.Prm", t.recovery_error);
  if (ctl) {
    ctl->code_page = code_page;
    t.recovered = ctl->whole();
    t.kept = ctl->kept();
    t.problems = ctl->problems;
  }
  write_tree(second, inputs, false);
  std::ofstream(second / "board.ctl", std::ios::binary) << t.recovered;
  t.second_exit = compile_in(second, switches, t.second_output);
  for (const std::string& file : outputs)
    for (const std::string& d : file_differences(first / file, find_ignoring_case(second, file)))
      t.differences.push_back(file + ": " + d);
  fs::current_path(root);
  return t;
}

}  // namespace recover_test
