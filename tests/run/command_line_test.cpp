// The command line as a user meets it: the built program, its console text and exit code.
#include <gtest/gtest.h>

#include "run/command_line.h"
#include "test_support.h"

using kelp_test::run_program;
using kelp_test::ScratchDir;

namespace {

// Expected outputs are built by joining strings, so the newline in front and the blank line behind
// are part of the comparison.
const std::string BANNER = "\nKELP  The Orvane-CBCS Control File Compiler, Version 2.01.\n\n";
const std::string USAGE =
    "\nCommand-line format:\n\n  KELP <ctl_file> [[-x]...]\n\n"
    "Valid switches are:\n\n  -p     Generates the Orvane .PRM file, and Opus .PRM files (if "
    "requested).\n  -a     Generates the AREA.* data files.  (Implied for -s103 and -s110.)\n  "
    "-m     Generates the *.MNU menu data files.\n"
    "  -s103  Generates the Opus 1.03 SYSTEMxx.BBS files, DIR.BBS and ORIGIN.*.\n  -s110  "
    "Generates the Opus 1.10 SYSTEMxx.DAT files and ORIGIN.*.\n  -x     Generates all of the "
    "above.\n  -y     No NOT sort AREA.IDX area names.\n  -u     Unattended mode -- tells KELP "
    "never to prompt for user input.\n\n"
    "If no switches are specified, then KELP defaults to generating everything\nexcept the "
    "SYSTEMxx.BBS and SYSTEMxx.DAT files.\n";

// parse_command_line needs a console to talk to. This one drops what is printed and answers a read
// with an empty optional, which means no input at all and not an empty line.
Console silent_console() {
  return Console{[](std::string_view) {}, []() -> std::optional<std::string> { return {}; }};
}

}  // namespace

TEST(CommandLine, NoArgumentPrintsBannerAndUsage) {
  ScratchDir dir;
  auto r = run_program(KELP_BINARY, {});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.output, BANNER + USAGE);
}

// The scratch folder has no control file, and the exact comparison leaves no room for a "Parsing"
// line, so a bad switch must end the run before the file is opened.
TEST(CommandLine, BadSwitchesAreRejectedBeforeAnythingIsRead) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string message;  // before the usage text
  };
  // The first argument is the control file name whatever it looks like, so in the first case
  // `board' is the bad switch. A bad letter gets the whole argument quoted, even when other
  // letters in it are valid (`-pq'), while a wrong number after -s gives the usage text alone.
  const Case cases[] = {
      {{"-p", "board"}, "\aInvalid command-line parameter:  `board'!\n"},
      {{"board", "-pq"}, "\aInvalid command-line parameter:  `-pq'!\n"},
      {{"board", "-s104"}, ""},
      {{"board", "-s1"}, ""},
      {{"board", ""}, "\aInvalid command-line parameter:  `'!\n"},
  };
  for (const Case& c : cases) {
    auto r = run_program(KELP_BINARY, c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args.back();
    EXPECT_EQ(r.output, BANNER + c.message + USAGE) << c.args.back();
  }
}

TEST(CommandLine, SwitchesAndProcessingLine) {
  struct Case {
    std::vector<std::string> args;
    std::string processing;
    // What the run makes, then whether the area index is sorted; the rows below fill these in by
    // position.
    bool prm, areas, menus, opus103, opus110, sorted;
  };
  // -o and -y choose no output, so the defaults stay. -s110 chooses one and brings the areas with
  // it, but drops the parameter file and the menus. `-S103P' shows that case is ignored and that
  // letters may follow the number; `/ay' that a slash serves as a dash. With -m the sort flag
  // stays true, though the processing line has no areas to show it on.
  const Case cases[] = {
      {{"board"}, "PRM file, Msg/File Areas (sorted), Menus", true, true, true, false, false, true},
      {{"board", "-o"}, "PRM file, Msg/File Areas (sorted), Menus", true, true, true, false, false,
       true},
      {{"board", "-y"}, "PRM file, Msg/File Areas, Menus", true, true, true, false, false, false},
      {{"board", "-s110"}, "SYSTEM??.DAT, Msg/File Areas (sorted)", false, true, false, false, true,
       true},
      {{"board", "-S103P"}, "PRM file, SYSTEM??.BBS, Msg/File Areas (sorted)", true, true, false,
       true, false, true},
      {{"board", "/ay"}, "Msg/File Areas", false, true, false, false, false, false},
      {{"board", "-x"}, "PRM file, SYSTEM??.BBS, SYSTEM??.DAT, Msg/File Areas (sorted), Menus",
       true, true, true, true, true, true},
      {{"board", "-m", "-un"}, "Menus", false, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    auto cl = parse_command_line(c.args, silent_console());
    ASSERT_TRUE(cl.has_value());
    const RunOptions& o = cl->options;
    EXPECT_EQ(processing_line(o), "Processing: " + c.processing + "\n");
    EXPECT_EQ(o.make_prm, c.prm);
    EXPECT_EQ(o.make_areas, c.areas);
    EXPECT_EQ(o.make_menus, c.menus);
    EXPECT_EQ(o.make_opus103, c.opus103);
    EXPECT_EQ(o.make_opus110, c.opus110);
    EXPECT_EQ(o.sort_area_index, c.sorted);
  }
  // Two letters in one argument set two options, neither of which appears in the processing line
  // checked above.
  auto un = parse_command_line({"board", "-un"}, silent_console());
  EXPECT_TRUE(un->options.unattended);
  EXPECT_TRUE(un->options.empty_dir_marker);
}

// A lone `-p' is taken as the name and not as a switch, so the processing line lists the defaults
// and not just the PRM file.
TEST(CommandLine, ControlFileNameGetsCtlAppended) {
  ScratchDir dir;
  auto dash = run_program(KELP_BINARY, {"-p"});
  EXPECT_NE(dash.output.find("Processing: PRM file, Msg/File Areas (sorted), Menus\n"),
            std::string::npos);
  EXPECT_NE(dash.output.find("Parsing `-P.Ctl':"), std::string::npos) << dash.output;
}

TEST(CommandLine, CommentsSkipBlockAndIncludeRunToDone) {
  ScratchDir dir;
  // The line inside the Notes section begins with a real section word; if the block were not
  // skipped up to its End, it would add output that the exact comparison below rejects.
  dir.write("board.ctl",
            "% The board\n\n; more\nsection Notes\n  system is not read here\nEnd\n"
            "include Extra.Ctl\n");
  // The include line says Extra.Ctl, so the file is found only if letter case is ignored.
  dir.write("EXTRA.CTL", "* nothing but a comment\n");
  auto r = run_program(KELP_BINARY, {"board", "-m"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.output, BANNER + "Processing: Menus\n\nParsing `Board.Ctl':\nParsing `Extra.Ctl':" +
                          "\n\nDone!\n");
}

TEST(CommandLine, WarningsKeepExitCodeZeroAndVersionNameAloneAddsNewline) {
  ScratchDir dir;
  dir.write("Bbs/.keep", "");
  dir.write("board.Ctl",
            "system\npath system C:\\Bbs\\\nend\nsession\narea index Area.Idx\nend\n"
            "version14 OPUS14.PRM\nbogus\n");
  auto r = run_program(KELP_BINARY, {"board", "-a"});
  EXPECT_EQ(r.exit_code, 0);
  const std::string head = BANNER + "Processing: Msg/File Areas (sorted)\n\nParsing `Board.Ctl':";
  const std::string tail = "Session\n\aUnknown statement in line 8 of `Board.Ctl':  `bogus'?\n"
                           "Compiling Section: Session\n\n\nDone!\n";
  EXPECT_EQ(r.output.substr(0, head.size()), head) << r.output;
  // Without this check a shorter output would make the unsigned subtraction below wrap round and
  // substr throw.
  ASSERT_GE(r.output.size(), tail.size());
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail) << r.output;
  // -a does not ask for parameter files, so the name given to version14 must not lead to one.
  EXPECT_FALSE(dir.exists("OPUS14.PRM"));
}
