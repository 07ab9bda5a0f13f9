// The commit record of the end-of-run commit: written before the renames and removed after
// them, a record left by a stopped run finished (or, cut short, its temporaries removed) by
// the next run, and a rename that fails part-way left for the next run to finish.
#include <gtest/gtest.h>

#include <filesystem>

#include "run/commit_record.h"
#include "core/fatal.h"
#include "run/run_commit.h"
#include "core/run_outputs.h"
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

TEST(CommitRecord, OnlyAWholeRecordOfTemporariesBesideTheirTargetsIsComplete) {
  const std::vector<PendingRename> renames{{"/b/.AREA.DAT.kelp-x1Y2z3", "/b/AREA.DAT"},
                                           {"/b/M/.A\tB.kelp-Q9w8e7", "/b/M/A\tB"}};
  const std::string whole = format_commit_record(renames);
  EXPECT_EQ(whole.substr(0, whole.find('\n', 19) + 1),
            "kelp commit record\nrename\t/b/.AREA.DAT.kelp-x1Y2z3\t/b/AREA.DAT\n");
  EXPECT_TRUE(whole.ends_with("\nend\t2\n"));
  CommitRecord read = parse_commit_record(whole);
  ASSERT_TRUE(read.complete);
  ASSERT_EQ(read.renames.size(), 2u);
  EXPECT_EQ(read.renames[1].temporary, renames[1].temporary);
  EXPECT_EQ(read.renames[1].target, renames[1].target);

  const std::string cut_short[] = {
      whole.substr(0, whole.size() - 1),                       // the end line's newline missing
      whole.substr(0, whole.find("end")),                      // no end line
      whole.substr(0, whole.find("\nrename", 20) + 1) + "end\t2\n",  // a line lost
      whole + "rename\t/b/.X.kelp-aaaaaa\t/b/X\n",             // more after the end line
      "kelp commit\n" + whole.substr(19),                      // not a record
      "kelp commit record\nrename\t/etc/passwd\t/b/AREA.DAT\nend\t1\n",   // not a temporary
      "kelp commit record\nrename\t/c/.AREA.DAT.kelp-x1Y2z3\t/b/AREA.DAT\nend\t1\n",  // elsewhere
      "",
  };
  for (const std::string& text : cut_short)
    EXPECT_FALSE(parse_commit_record(text).complete) << text;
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
    std::string record = format_commit_record(renames);
    if (c.cut == no_end) record = record.substr(0, record.find("end"));
    if (c.cut == no_rename) record = record.substr(0, record.find("rename"));
    if (c.cut == all_renamed) std::filesystem::remove(a_temporary);
    dir.write("board.kelp-commit", record);

    CapturedRun check;
    check.state.long_options.check = true;
    finish_stopped_commit(check.state, "board");
    EXPECT_TRUE(dir.exists("board.kelp-commit"));
    EXPECT_EQ(dir.read("A.DAT"), "old a");
    EXPECT_NE(check.output.find("the next run without --check"), std::string::npos)
        << check.output;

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
