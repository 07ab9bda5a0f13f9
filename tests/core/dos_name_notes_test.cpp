// kelp's notes about DOS names in whole runs: their texts, their place after the system's
// messages of the line they are about, and each at most once a run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "test_support.h"

using kelp_test::CapturedRun;
using kelp_test::run_in_process;
using kelp_test::ScratchDir;

namespace {

std::string board(const std::string& system_extra, const std::string& after = "") {
  return "System\n"
         "  Path System C:\\Bbs\\\n"
         "  Path Language Lang\n" +
         system_extra +
         "end\n"
         "Equipment\nend\n"
         "Session\nend\n"
         "Language\n  Language English\nend\n"
         "Colours\nend\n" +
         after;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The leading newline matters: progress lines are left open at their end, and the note has to
// start on a line of its own.
std::string note(const std::string& text) { return "\nNote: " + text + "\n"; }

}  // namespace

TEST(DosNameNotes, CutAndUnnameableNamesAreNotedOnceAfterTheSystemsMessage) {
  ScratchDir dir;
  dir.write("Bbs/Lang/English.Ltf", std::string(58, '\0'));
  // The three paths cover three cases: a name of 13 letters that is cut to 8, the same name again
  // in capitals as a parent directory, and a name with a blank, which cannot be repaired by
  // cutting.
  dir.write("board.ctl", board("  Path Misc Miscellaneous\n"
                               "  Path Ipc  MISCELLANEOUS\\Ipc\n"
                               "  Path Temp Spool Area\n",
                               "include IncludedBoardPart.ctl\n"));
  // The file exists under the cut name alone, so the include succeeds just because the long name
  // is shortened before the search.
  dir.write("INCLUDED.CTL", "");
  CapturedRun run;
  ASSERT_EQ(run_in_process(run, {"board", "-p", "-u"}), 0) << run.output;

  const std::string cut = note(
      "line 4 of `Board.Ctl': DOS cuts the name `Miscellaneous' to `Miscella', and so does kelp "
      "on the host.");
  // The order is part of the check: the system's own message comes first, then the section line is
  // printed again, and the note follows it.
  EXPECT_NE(run.output.find("Creating directory `C:\\Bbs\\Miscellaneous\\'\n"
                            "Compiling Section: System" + cut),
            std::string::npos)
      << run.output;
  // The message about the created directory has a path before the name and a backslash after it,
  // so it does not match this quoted form.
  EXPECT_EQ(count(run.output, "`Miscellaneous'"), 1u);  // once a run, in any letter case
  EXPECT_EQ(count(run.output, "`Miscellaneous' to"), 1u);
  EXPECT_NE(run.output.find(note("line 6 of `Board.Ctl': DOS cannot name `Spool Area' (it holds "
                                 "a blank): no program under DOS can open it.")),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Parsing `Includedboardpart.Ctl':\nNote: line 17 of `Board.Ctl': DOS "
                            "cuts the name `IncludedBoardPart.ctl' to `Included.ctl'"),
            std::string::npos)
      << run.output;
  // Both spellings must end in one host directory: Ipc is created inside Miscella. The name with
  // the blank gets a note but is still created as written.
  EXPECT_TRUE(dir.exists("Bbs/Miscella/Ipc"));
  EXPECT_TRUE(dir.exists("Bbs/Spool Area"));
  // The total also catches a second note for the capital spelling, which the two counts above
  // would not see.
  EXPECT_EQ(count(run.output, "\nNote: "), 3u) << run.output;
}

TEST(DosNameNotes, UnmappedDrivesAndTheParameterFileName) {
  ScratchDir dir;
  dir.write("Bbs/Lang/English.Ltf", std::string(58, '\0'));
  // Two paths on D: but one expected note, since a drive is reported once a run.
  dir.write("LongBoardName.ctl", board("  Path Misc D:\\Misc\n  Path Ipc D:\\Ipc\n"));
  const std::string cwd = dir.path().string();
  ::unsetenv("KELP_DRIVE_C");
  ::unsetenv("KELP_DRIVE_D");
  CapturedRun run;
  ASSERT_EQ(run_in_process(run, {"LongBoardName", "-p", "-u"}), 0) << run.output;
  // C:\Bbs\ is there, so the current directory taken as C: needs no note.
  EXPECT_EQ(run.output.find("KELP_DRIVE_C"), std::string::npos) << run.output;
  EXPECT_EQ(count(run.output, note("drive D: has no host folder (KELP_DRIVE_D is not set), so the "
                                   "current directory `" + cwd + "' is taken as D:.")),
            1u)
      << run.output;
  EXPECT_NE(run.output.find("Writing Orvane Version 9 PRM file..." +
                            note("`LongBoardName.Prm' is not a valid DOS name: a board under DOS "
                                 "cannot open the parameter file by that name.")),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(dir.exists("LongBoardName.Prm"));  // a host path: kept as written

  // With the system directory gone, taking the current directory as C: becomes a guess that needs
  // a note. The language file went with it, so a new one is put where the added Path Language
  // statement points.
  std::filesystem::remove_all(dir.path() / "Bbs");
  dir.write("Lang2/English.Ltf", std::string(58, '\0'));
  dir.write("board.ctl", board("  Path Language C:\\Lang2\n"));
  CapturedRun second;
  ASSERT_EQ(run_in_process(second, {"board", "-p", "-u"}), 0) << second.output;
  EXPECT_NE(second.output.find(note("KELP_DRIVE_C is not set and the system directory does not "
                                    "exist, so the current directory `" + cwd +
                                    "' is taken as C:.")),
            std::string::npos)
      << second.output;
}

TEST(DosNameNotes, LongNamesKeepTheNamesAsWrittenWithoutNotes) {
  ScratchDir dir;
  dir.write("Bbs/Lang/English.Ltf", std::string(58, '\0'));
  dir.write("board.ctl", board("  Path Misc Miscellaneous\n"));
  ::setenv("KELP_LONG_NAMES", "1", 1);
  CapturedRun run;
  // The exit code is kept and checked after the variable is removed. A failing ASSERT returns from
  // the test at once, and the setting would otherwise leak into later tests in this process.
  int code = run_in_process(run, {"board", "-p", "-u"});
  ::unsetenv("KELP_LONG_NAMES");
  ASSERT_EQ(code, 0) << run.output;
  EXPECT_TRUE(dir.exists("Bbs/Miscellaneous"));
  EXPECT_EQ(run.output.find("Note:"), std::string::npos) << run.output;
}

// A fatal error ends the run: the note about its line follows the message, and the progress
// line is not shown again after it.
TEST(DosNameNotes, NothingButNotesFollowTheLastLineOfAFatalRun) {
  ScratchDir dir;
  dir.write("board.ctl", "System\n  Path System C:\\Bbs\\\nend\nInclude 1st_floor\\menu.x\n");
  CapturedRun run;
  EXPECT_EQ(run_in_process(run, {"board", "-p", "-u"}), 1);
  const std::string cut = note(
      "line 4 of `Board.Ctl': DOS cuts the name `1st_floor' to `1st_floo', and so does kelp on "
      "the host.");
  EXPECT_TRUE(run.output.ends_with(cut)) << run.output;
}
