// The commit record of the end-of-run commit: written before the renames and removed after
// them, a record left by a stopped run finished (or, cut short, its temporaries removed) by
// the next run, and a rename that fails part-way left for the next run to finish.
#include "run/commit_record.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/fatal.h"
#include "core/run_outputs.h"
#include "formats/plexa_header.h"
#include "host/kept_places.h"
#include "run/run_commit.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

namespace fs = std::filesystem;

// Holds an output of `text` for `name` in the scratch folder.
void hold(RunState& state, const std::string& name, const std::string& text) {
  std::optional<host::OutputFile> file = create_output(state, {name});
  ASSERT_TRUE(file.has_value()) << name;
  file->write(text);
  hold_output(state, {name, std::move(*file), "\nCan't write " + name + "\n", true, std::nullopt});
}

// A temporary of the form kelp gives one beside `target`, holding `text`.
std::string temporary_beside(const ScratchDir& dir, const std::string& target,
                             const std::string& text) {
  std::string name = "." + target + ".kelp-Ab12Cd";
  dir.write(name, text);
  return (dir.path() / name).string();
}

size_t temporaries(const ScratchDir& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir.path()))
    n += e.path().filename().string().find(".kelp-") != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace

// The record names each target by its place below the control file's folder, never by host
// path, and escapes every byte a reader of text would change; a record that stops inside its
// lines is cut short, and one of any other form is refused for what it holds.
TEST(CommitRecord, ARecordNamesPlacesAndOnlyAWholeWellFormedOneIsComplete) {
  ScratchDir dir;
  dir.write("M/x", "");
  const std::string device =
      std::to_string(host::folder_device((dir.path() / "AREA.DAT").string()).value());
  const std::string odd = "A\tB\r\x1a\x01%";
  const std::vector<PendingRename> renames{
      {(dir.path() / ".AREA.DAT.kelp-x1Y2z3").string(), (dir.path() / "AREA.DAT").string()},
      {(dir.path() / "M" / ("." + odd + ".kelp-Q9w8e7")).string(),
       (dir.path() / "M" / odd).string()}};
  std::string error;
  const std::string whole = format_commit_record(dir.path().string(), renames, error).value();
  EXPECT_EQ(whole.substr(0, whole.find('\n', 19) + 1),
            "kelp commit record\nrename\t./AREA.DAT\t.AREA.DAT.kelp-x1Y2z3\t" + device + "\n");
  EXPECT_EQ(whole.find(dir.path().string()), std::string::npos) << whole;
  EXPECT_EQ(whole.find_first_of("\r\x1a\x01"), std::string::npos) << whole;
  EXPECT_TRUE(whole.ends_with("\nend\t2\n"));
  CommitRecord read = parse_commit_record(whole);
  ASSERT_TRUE(read.complete) << read.problem;
  ASSERT_EQ(read.renames.size(), 2u);
  EXPECT_EQ(read.renames[1].place, "./M/" + odd);
  EXPECT_EQ(read.renames[1].temporary, "." + odd + ".kelp-Q9w8e7");

  const std::string cut_short[] = {
      whole.substr(0, whole.size() - 1),                // inside the end line
      whole.substr(0, whole.find("end")),               // no end line
      whole.substr(0, whole.find("\nrename", 20) + 5),  // inside a line
      "kelp comm",                                      // inside the first
      "",
  };
  for (const std::string& text : cut_short) {
    CommitRecord r = parse_commit_record(text);
    EXPECT_FALSE(r.complete) << text;
    EXPECT_EQ(r.problem, "") << text;
  }
  struct Forged {
    std::string text;
    const char* problem;
  };
  const std::string head = "kelp commit record\n";
  const Forged forged[] = {
      {whole.substr(0, whole.find("\nrename", 20) + 1) + "end\t2\n",
       "its end line counts 2 renames where it holds 1"},
      {whole + "rename\t./X\t.X.kelp-aaaaaa\t1\n", "it goes on after its end line"},
      {"kelp commit\n" + whole.substr(19), "it does not begin with `kelp commit record'"},
      {head + "rename\t/b/.AREA.DAT.kelp-x1Y2z3\t/b/AREA.DAT\nend\t1\n",
       "line 2 is no rename line of this kelp"},  // an older kelp's host paths
      {head + "rename\t./AREA.DAT\tpasswd\t1\nend\t1\n",
       "line 2 names `passwd', which is not a temporary of `AREA.DAT'"},
      {head + "rename\t./AREA.DAT\t../.AREA.DAT.kelp-x1Y2z3\t1\nend\t1\n",
       "line 2 names `../.AREA.DAT.kelp-x1Y2z3', which is not a temporary of `AREA.DAT'"},
      {head + "rename\t./A.DAT\t.A.DAT.kelp-x1Y2z3\t99999999999999999999\nend\t1\n",
       "line 2 is no rename line of this kelp"},  // no device number
      {head + "rename\t./A\r.DAT\t.A.DAT.kelp-x1Y2z3\t1\nend\t1\n",
       "line 2 is not in the record's form"},  // a raw CR
      {head + "rename\t./A.DAT\t.A.DAT.kelp-x1Y2z3\t1\nx\nend\t1\n",
       "line 3 is no rename line of this kelp"},
  };
  for (const Forged& f : forged) {
    CommitRecord r = parse_commit_record(f.text);
    EXPECT_FALSE(r.complete) << f.text;
    EXPECT_EQ(r.problem, f.problem) << f.text;
    EXPECT_TRUE(r.renames.empty());
  }
}

// A record whose places lead out of the board, through a link or onto another device is not
// used at all: the run stops saying what it found, and nothing outside (or inside) changes.
TEST(CommitRecord, AStoppedRunsRecordThatLeadsOutOfTheBoardIsRefusedWhole) {
  ScratchDir outside;
  ScratchDir dir;  // the current folder
  outside.write("victim", "victim");
  outside.write(".victim.kelp-Ab12Cd", "forged");
  fs::create_directory_symlink(outside.path(), dir.path() / "link");
  dir.write("A.DAT", "old a");
  dir.write(".A.DAT.kelp-Ab12Cd", "new a");
  const std::string device =
      std::to_string(host::folder_device((dir.path() / "A.DAT").string()).value());
  const std::string good = "rename\t./A.DAT\t.A.DAT.kelp-Ab12Cd\t" + device + "\n";
  struct Case {
    std::string line;
    const char* found;
  };
  const Case cases[] = {
      {"rename\t./../" + outside.path().filename().string() + "/victim\t.victim.kelp-Ab12Cd\t" +
           device + "\n",
       "which leads out of the board"},
      {"rename\t./link/victim\t.victim.kelp-Ab12Cd\t" + device + "\n",
       "whose folder `./link' is a symbolic link"},
      {"rename\t" + outside.path().string() + "/victim\t.victim.kelp-Ab12Cd\t" + device + "\n",
       "which is not a place inside the board"},
      {"rename\t./A.DAT\t.A.DAT.kelp-Ab12Cd\t" + std::to_string(std::stoull(device) + 1) + "\n",
       "whose folder is on another device than when it was recorded"},
  };
  for (const Case& c : cases) {
    dir.write("board.kelp-commit", "kelp commit record\n" + good + c.line + "end\t2\n");
    for (bool check : {true, false}) {
      CapturedRun run;
      run.state.long_options.check = check;
      EXPECT_THROW(finish_stopped_commit(run.state, "board"), FatalError) << c.line;
      EXPECT_NE(run.output.find("kelp: can't use `board.kelp-commit', left by a run that stopped: "
                                "line 3 names `"),
                std::string::npos)
          << run.output;
      EXPECT_NE(run.output.find(c.found), std::string::npos) << run.output;
      EXPECT_NE(run.output.find("; no file was changed. Remove it once you have looked at it.\n"),
                std::string::npos)
          << run.output;
    }
    EXPECT_EQ(dir.read("A.DAT"), "old a");  // the good line is not used either
    EXPECT_TRUE(dir.exists(".A.DAT.kelp-Ab12Cd"));
    EXPECT_EQ(outside.read("victim"), "victim");
    EXPECT_TRUE(outside.exists(".victim.kelp-Ab12Cd"));
  }
  // The record itself a link: not read through, nor removed.
  fs::remove(dir.path() / "board.kelp-commit");
  outside.write("record", "kelp commit record\n" + good + "end\t1\n");
  fs::create_symlink(outside.path() / "record", dir.path() / "board.kelp-commit");
  CapturedRun run;
  EXPECT_THROW(finish_stopped_commit(run.state, "board"), FatalError);
  EXPECT_NE(run.output.find(": it is a symbolic link, which kelp does not follow; no file was "
                            "changed."),
            std::string::npos)
      << run.output;
  EXPECT_EQ(dir.read("A.DAT"), "old a");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "board.kelp-commit"));
}

TEST(CommitRecord, ARunWritesTheRecordBeforeTheRenamesAndRemovesItAfterThem) {
  ScratchDir dir;
  dir.write("A.DAT", "old a");
  CapturedRun run;
  hold(run.state, "A.DAT", "new a");
  hold(run.state, "B.DAT", "new b");
  commit_held(run.state);
  EXPECT_EQ(dir.read("A.DAT"), "new a");
  EXPECT_EQ(dir.read("B.DAT"), "new b");
  EXPECT_FALSE(dir.exists("board.kelp-commit"));
  EXPECT_EQ(temporaries(dir), 0u);
}

TEST(CommitRecord, ARecordLeftByAStoppedRunIsFinishedOrUndoneFirst) {
  enum Cut { whole, no_end, no_rename, all_renamed };
  struct Case {
    Cut cut;
    const char* note;
    const char* a;  // A.DAT after the run
  };
  const Case cases[] = {
      {whole,
       "\nNote: the run before this one stopped while putting its files in place; the other 1 "
       "of its 2 is in place now (board.kelp-commit).\n",
       "new a"},
      {no_end,
       "\nNote: the run before this one stopped before putting any file in place; its 1 "
       "temporary file is removed, and every file is as it was (board.kelp-commit).\n",
       "old a"},
      // Cut before its first line, the record names no temporary.
      {no_rename,
       "\nNote: the run before this one stopped before putting any file in place; every file "
       "is as it was, and what it left half written goes as this run writes its files "
       "(board.kelp-commit).\n",
       "old a"},
      {all_renamed,
       "\nNote: the run before this one stopped after putting its 1 file in place; its record "
       "is removed (board.kelp-commit).\n",
       "old a"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("A.DAT", "old a");
    dir.write("B.DAT", "new b");  // renamed into place before the stop
    std::string a_temporary = temporary_beside(dir, "A.DAT", "new a");
    std::vector<PendingRename> renames{
        {a_temporary, (dir.path() / "A.DAT").string()},
        {(dir.path() / ".B.DAT.kelp-Zz9Yy8").string(), (dir.path() / "B.DAT").string()}};
    if (c.cut == all_renamed) renames.erase(renames.begin());
    std::string error;
    std::string record = format_commit_record(dir.path().string(), renames, error).value();
    if (c.cut == no_end) record = record.substr(0, record.find("end"));
    if (c.cut == no_rename) record = record.substr(0, record.find("rename"));
    if (c.cut == all_renamed) std::filesystem::remove(a_temporary);
    dir.write("board.kelp-commit", record);

    CapturedRun check;
    check.state.long_options.check = true;
    finish_stopped_commit(check.state, "board");
    EXPECT_TRUE(dir.exists("board.kelp-commit"));
    EXPECT_EQ(dir.read("A.DAT"), "old a");
    EXPECT_NE(check.output.find("the next run without --check"), std::string::npos) << check.output;

    CapturedRun run;
    finish_stopped_commit(run.state, "board");
    EXPECT_EQ(run.output, c.note);
    EXPECT_EQ(dir.read("A.DAT"), c.a);
    EXPECT_EQ(dir.read("B.DAT"), "new b");
    EXPECT_FALSE(dir.exists("board.kelp-commit"));
    EXPECT_EQ(temporaries(dir), c.cut == no_rename ? 1u : 0u);
  }
}

// A rename that fails after others were done leaves the record and the temporaries that are
// still to go, ends the run with exit code 1, and the next run puts them in place. One that
// fails first of all leaves nothing but the older files.
TEST(CommitRecord, ARenameThatFailsPartWayIsFinishedByTheNextRun) {
  for (bool first_fails : {false, true}) {
    ScratchDir dir;
    dir.write("A.DAT", "old a");
    dir.write("B.DAT", "old b");
    CapturedRun run;
    hold(run.state, "A.DAT", "new a");
    hold(run.state, "B.DAT", "new b");
    // The target turns into a folder after it was planned: its rename cannot replace it.
    const std::string blocked = first_fails ? "A.DAT" : "B.DAT";
    fs::remove(dir.path() / blocked);
    dir.write(blocked + "/in-the-way", "");
    EXPECT_THROW(commit_held(run.state), FatalError);
    EXPECT_NE(run.output.find("\nCan't write " + blocked + "\n"), std::string::npos);
    if (first_fails) {
      EXPECT_EQ(dir.read("B.DAT"), "old b");
      EXPECT_FALSE(dir.exists("board.kelp-commit"));
      EXPECT_EQ(temporaries(dir), 0u);
      continue;
    }
    EXPECT_NE(run.output.find("\nNote: 1 of the 2 files of this run are in place; the next run "
                              "puts the other 1 in place before anything else "
                              "(board.kelp-commit).\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(dir.read("A.DAT"), "new a");
    ASSERT_TRUE(dir.exists("board.kelp-commit"));

    // While the folder is in the way, the next run cannot finish either, and says so.
    CapturedRun blocked_run;
    EXPECT_THROW(finish_stopped_commit(blocked_run.state, "board"), FatalError);
    EXPECT_NE(blocked_run.output.find("is still unfinished in `board.kelp-commit'"),
              std::string::npos)
        << blocked_run.output;

    fs::remove_all(dir.path() / blocked);
    CapturedRun next;
    finish_stopped_commit(next.state, "board");
    EXPECT_EQ(dir.read("B.DAT"), "new b");
    EXPECT_FALSE(dir.exists("board.kelp-commit"));
    EXPECT_EQ(temporaries(dir), 0u);
  }
}

// A base's new limits are named in the record as the header found and the header wanted, and
// the next run after a stop merges that change into the header on disk after the renames (a
// count the board changed meanwhile is kept, and finishing twice changes nothing). A limits
// line of the wrong size, for no data file, or for a place out of the board is refused whole.
TEST(CommitRecord, ALimitsLineIsCheckedAndItsLimitsSetAfterTheRenames) {
  ScratchDir outside;
  ScratchDir dir;  // the current folder
  outside.write("X.PXD", "outside");
  PlexaBaseHeader found = new_plexa_header("C:\\Bbs\\Msg\\Prog");
  found.msg_limit = 500;
  PlexaBaseHeader wanted = found;
  wanted.msg_limit = 400;
  PlexaBaseHeader on_disk = found;
  on_disk.msg_count = 3;  // the board added messages since
  std::vector<uint8_t> disk_bytes = encode_record(on_disk);
  dir.write("Msg/PROG.PXD", std::string(disk_bytes.begin(), disk_bytes.end()) + "messages");
  dir.write("A.DAT", "old a");
  const std::string a_temporary = temporary_beside(dir, "A.DAT", "new a");
  const std::string pxd = (dir.path() / "Msg" / "PROG.PXD").string();
  const std::string device = std::to_string(host::folder_device(pxd).value());
  std::string error;
  const std::string whole =
      format_commit_record(dir.path().string(), {{a_temporary, (dir.path() / "A.DAT").string()}},
                           error, {{pxd, encode_record(found), encode_record(wanted)}})
          .value();
  const size_t at = whole.find("\nlimits\t./Msg/PROG.PXD\t" + device + "\t");
  ASSERT_NE(at, std::string::npos) << whole;
  EXPECT_TRUE(whole.ends_with("\nend\t1\n")) << whole;
  CommitRecord read = parse_commit_record(whole);
  ASSERT_TRUE(read.complete) << read.problem;
  ASSERT_EQ(read.limits.size(), 1u);
  EXPECT_EQ(read.limits[0].wanted, encode_record(wanted));

  const std::string rename = whole.substr(0, at + 1);  // the header and the rename line
  auto hex = [](const PlexaBaseHeader& h) {
    std::string text;
    for (uint8_t b : encode_record(h)) text += cformat("%02x", b);
    return text;
  };
  const std::string hex_found = hex(found);
  const std::string hex_wanted = hex(wanted);
  EXPECT_TRUE(whole.ends_with("\t" + hex_found + "\t" + hex_wanted + "\nend\t1\n"));
  auto header_on_disk = [&] {
    const std::string bytes = dir.read("Msg/PROG.PXD");
    return decode_record<PlexaBaseHeader>(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(bytes.data()), PlexaBaseHeader::SIZE));
  };
  auto limits_line = [&](const std::string& place, const std::string& dev, const std::string& a,
                         const std::string& b) {
    return rename + "limits\t" + place + "\t" + dev + "\t" + a + "\t" + b + "\nend\t1\n";
  };
  struct Case {
    std::string text;
    const char* problem;
  };
  const Case refused[] = {
      {limits_line("./Msg/PROG.PXD", device, hex_found.substr(2), hex_wanted),
       "line 3 is no limits line of this kelp"},
      {limits_line("./Msg/PROG.PXD", device, hex_found, hex_wanted + "00"),
       "line 3 is no limits line of this kelp"},
      {limits_line("./A.DAT", device, hex_found, hex_wanted),
       "line 3 names `./A.DAT', which is not the data file of a message base"},
      {limits_line("./../" + outside.path().filename().string() + "/X.PXD", device, hex_found,
                   hex_wanted),
       "which leads out of the board"},
      {limits_line("./Msg/PROG.PXD", std::to_string(std::stoull(device) + 1), hex_found,
                   hex_wanted),
       "whose folder is on another device than when it was recorded"},
  };
  for (const Case& c : refused) {
    dir.write("board.kelp-commit", c.text);
    CapturedRun run;
    EXPECT_THROW(finish_stopped_commit(run.state, "board"), FatalError) << c.text;
    EXPECT_NE(run.output.find(c.problem), std::string::npos) << run.output;
    EXPECT_EQ(dir.read("A.DAT"), "old a");
    EXPECT_EQ(header_on_disk().msg_limit, 500u);
    EXPECT_EQ(outside.read("X.PXD"), "outside");
  }

  for (int time = 0; time < 2; ++time) {
    dir.write("board.kelp-commit", whole);
    CapturedRun run;
    finish_stopped_commit(run.state, "board");
    EXPECT_FALSE(dir.exists("board.kelp-commit"));
    EXPECT_EQ(dir.read("A.DAT"), "new a");
    EXPECT_EQ(header_on_disk().msg_limit, 400u);
    EXPECT_EQ(header_on_disk().msg_count, 3u);
    EXPECT_TRUE(dir.read("Msg/PROG.PXD").ends_with("messages"));
  }
}
