// kelpdump as a user runs it: several files, files that do not fit, --kind and --json.
#include <gtest/gtest.h>

#include "run/prm_writer.h"
#include "dump_test_support.h"
#include "test_support.h"

using dump_test::Json;
using dump_test::parse_json_documents;
using kelp_test::CapturedRun;
using kelp_test::run_program;
using kelp_test::ScratchDir;

namespace {

// Writes board.Prm with two texts of its own and leaves the other fields as the run state has
// them. Tests below depend on both the texts and those defaults.
void write_prm(RunState& s) {
  s.seen = {true, true, true, true, true, true};
  // Added first, so it lands at heap offset 1, which the JSON test expects.
  s.prm.sys_path = heap_add_text(s, "C:\\Bbs\\");
  s.prm.system_name = heap_add_text(s, "Caf\x82 \"Kelp\"");  // é in code page 437
  write_prm_file(s, "board");
  kelp_test::commit_held(s);
}

}  // namespace

TEST(KelpdumpCli, FilesThatDoNotFitAreReportedAndTheOthersStillShown) {
  ScratchDir dir;
  CapturedRun run;
  write_prm(run.state);
  std::string prm = dir.read("board.Prm");
  dir.write("short.Prm", prm.substr(0, 700));
  std::string wrong_version = prm;
  // The version is the second byte of the record, after the record id; 9 is the version that the
  // dumper accepts.
  wrong_version[1] = 8;
  dir.write("old.Prm", wrong_version);
  dir.write("notes.txt", "hello");

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The minimum of 796 bytes is the 795-byte record and one byte of heap. Naming the kind for
  // notes.txt leads to the size check, where the same file without --kind is not recognised.
  const Case cases[] = {
      {{"short.Prm"},
       "kelpdump: short.Prm: not a parameter file: 700 bytes, where at least 796 are expected\n"},
      {{"old.Prm"},
       "kelpdump: old.Prm: not a parameter file: record version 8, where 9 is expected\n"},
      {{"--kind", "prm", "notes.txt"},
       "kelpdump: notes.txt: not a parameter file: 5 bytes, where at least 796 are expected\n"},
      {{"notes.txt"}, "kelpdump: notes.txt: unknown kind of file; name its kind with --kind\n"},
      {{"missing.Prm"}, "kelpdump: missing.Prm: cannot read the file\n"},
  };
  for (const Case& c : cases) {
    auto r = run_program(KELPDUMP_BINARY, c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args.back();
    // The whole output is compared, so a refused file must print its message and nothing else.
    EXPECT_EQ(r.output, c.message) << c.args.back();
  }

  // The misfit comes first to show that it does not stop the file after it, though the exit code
  // still tells of the failure.
  auto r = run_program(KELPDUMP_BINARY, {"short.Prm", "board.Prm"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.output.find("kelpdump: short.Prm: not a parameter file"), 0u);
  EXPECT_NE(r.output.find("board.Prm: parameter file\nrecord_id: 0x4F\n"), std::string::npos);
}

TEST(KelpdumpCli, CommandLineMistakes) {
  ScratchDir dir;
  // In turn: no arguments, a switch without its value, a kind that does not exist and an unknown
  // switch.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"--kind"}, {"--kind", "nothing", "x"}, {"-q", "x"}}) {
    auto r = run_program(KELPDUMP_BINARY, args);
    // args[0] may not be read for the empty list, hence the test for it.
    EXPECT_EQ(r.exit_code, 1) << (args.empty() ? "" : args[0]);
    EXPECT_NE(r.output.find("kelpdump"), std::string::npos);
  }
  EXPECT_NE(
      run_program(KELPDUMP_BINARY, {"--kind", "nothing", "x"}).output.find("the kinds are: prm"),
      std::string::npos);
}

TEST(KelpdumpCli, JsonReadsBackWithTheSameFieldsInTheSameOrder) {
  ScratchDir dir;
  CapturedRun run;
  write_prm(run.state);
  // The file is named twice to show that the output holds one complete document per file, one
  // after the other.
  auto json = run_program(KELPDUMP_BINARY, {"--json", "board.Prm", "board.Prm"});
  ASSERT_EQ(json.exit_code, 0) << json.output;
  std::vector<Json> docs = parse_json_documents(json.output);
  ASSERT_EQ(docs.size(), 2u);
  const Json& doc = docs[0];
  // Compared as a list, so the order of the keys counts as well as their names.
  EXPECT_EQ(doc.keys, (std::vector<std::string>{"file", "kind", "record", "heap_size"}));
  EXPECT_EQ(doc["kind"].string, "prm");
  const Json& record = doc["record"];
  EXPECT_EQ(record["record_id"].number, 0x4F);
  EXPECT_EQ(record["sys_path"]["text"].string, "C:\\Bbs\\");
  EXPECT_EQ(record["sys_path"]["offset"].number, 1);
  EXPECT_EQ(record["system_name"]["text"].string, "Caf\xC3\xA9 \"Kelp\"");  // é in UTF-8
  // --raw: each byte from 0x80 up is the character of the same number, so none is lost.
  auto raw = run_program(KELPDUMP_BINARY, {"--json", "--raw", "board.Prm"});
  // Byte 0x82 becomes the character U+0082, which takes the two UTF-8 bytes C2 82; without --raw
  // it is decoded as é.
  EXPECT_EQ(parse_json_documents(raw.output)[0]["record"]["system_name"]["text"].string,
            "Caf\xC2\x82 \"Kelp\"");
  // write_prm does not set this field or the ones below; their values are the defaults of the run
  // state.
  EXPECT_EQ(record["logon_time_limit"].number, 10);
  EXPECT_EQ(record["userlist_highest_priv"]["name"].string, "asstsysop");
  EXPECT_EQ(record["flags"]["set"][0].string, "file date automatic");
  // No class was defined, so the table is present but empty. msg_ask_priv keeps its 16 entries,
  // unused or not.
  EXPECT_EQ(record["class_table"].items.size(), 0u);
  EXPECT_EQ(record["msg_ask_priv"].items.size(), 16u);

  // The text output names the same top-level fields in the same order.
  auto text = run_program(KELPDUMP_BINARY, {"board.Prm"});
  std::vector<std::string> names;
  // Starts after the heading line.
  size_t pos = text.output.find('\n') + 1;
  while (pos < text.output.size()) {
    size_t end = text.output.find('\n', pos);
    // Cuts the line at the first colon, bracket or dot, so "address[0].zone: 2" gives "address".
    // The output has to end in a newline, since each step moves on from the one found.
    std::string name = text.output.substr(pos, text.output.find_first_of(":[.", pos) - pos);
    // Lines of the same table follow each other and count once. heap_size is skipped because JSON
    // puts it beside the record, not inside it.
    if (name != "heap_size" && (names.empty() || names.back() != name)) names.push_back(name);
    pos = end + 1;
  }
  std::vector<std::string> shown_keys;  // an empty table has no line
  for (size_t i = 0; i < record.keys.size(); ++i)
    if (record.items[i].type != Json::Type::Array || !record.items[i].items.empty())
      shown_keys.push_back(record.keys[i]);
  EXPECT_EQ(names, shown_keys);
}
