#include "board_round_trip.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "driver/text_ops.h"
#include "dump/ctl_recover.h"
#include "dump/kelpdump.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace recover_test {

namespace {

constexpr size_t MOST_DIFFERENCES = 20;

bool is_heap_text(const DumpNode& node) {
  return node.json.rfind("{\"offset\": ", 0) == 0;
}

// Sizes of string areas follow the order the texts went in, as heap offsets do.
bool is_area_size(const DumpNode& node) {
  return node.key == "heap_size" || node.key == "string_area_size";
}

void compare(const DumpNode& a, const DumpNode& b, const std::string& path,
             std::vector<std::string>& out) {
  if (out.size() >= MOST_DIFFERENCES) return;
  if (a.type != b.type || a.key != b.key) {
    out.push_back(path + ": " + a.key + " against " + b.key);
    return;
  }
  if (a.type == DumpNode::Type::Value) {
    bool same = is_heap_text(a)
                    ? is_heap_text(b) && a.text == b.text &&
                          (a.json.find("\"text\": null") == b.json.find("\"text\": null"))
                    : a.json == b.json;
    if (!same && !is_area_size(a)) out.push_back(path + ": " + a.shown + " against " + b.shown);
    return;
  }
  if (a.items.size() != b.items.size()) {
    out.push_back(path + ": " + std::to_string(a.items.size()) + " entries against " +
                  std::to_string(b.items.size()));
    return;
  }
  for (size_t i = 0; i < a.items.size(); ++i) {
    std::string sub = a.type == DumpNode::Type::Array
                          ? path + "[" + std::to_string(i) + "]"
                          : path + (path.empty() ? "" : ".") + a.items[i].key;
    compare(a.items[i], b.items[i], sub, out);
  }
}

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_tree(const fs::path& root, const BoardInputs& files, bool with_ctl) {
  for (const auto& [relative, content] : files) {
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
    auto old = before.find(path);
    if (old == before.end() || old->second != bytes) written.push_back(path);
  }
  return written;
}

fs::path find_ignoring_case(const fs::path& root, const std::string& relative) {
  fs::path at = root;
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
  DumpResult a = dump_file(original.string());
  if (!a.doc) {
    if (read_all(original) == read_all(recompiled)) return {};
    return {"the bytes differ"};
  }
  DumpResult b = dump_file(recompiled.string(), a.doc->kind);
  if (!b.doc) return {"not a file of kind " + a.doc->kind + ": " + b.error};
  std::vector<std::string> out;
  compare(a.doc->body, b.doc->body, "", out);
  return out;
}

std::string RoundTrip::failure() const {
  std::string f;
  if (first_exit != 0) f += "the first compile failed:\n" + first_output + "\n";
  if (!recovery_error.empty()) f += "no control file came back: " + recovery_error + "\n";
  for (const std::string& p : problems) f += p + "\n";
  if (kept != 0) f += std::to_string(kept) + " values kept as comments\n";
  if (second_exit != 0) f += "the second compile failed:\n" + second_output + "\n";
  for (const std::string& d : differences) f += d + "\n";
  if (!f.empty()) f += "the control file written back:\n" + recovered;
  return f;
}

RoundTrip round_trip(const fs::path& root, const BoardInputs& inputs,
                     const std::vector<std::string>& switches) {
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
