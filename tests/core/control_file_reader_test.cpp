// The control-file reader: line counting, comments, skip blocks, includes, progress lines.
#include "core/control_file_reader.h"
#include "run/control_file_dispatch.h"
#include "core/notes.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "opus/opus_state.h"

using kelp_test::CapturedRun;
using kelp_test::ScratchDir;

namespace {

// Builds the text expected for a statement nobody knows. The file name must be given in the form
// the Parsing line prints, such as `Board.Ctl', not as the test wrote it to disk.
std::string unknown(int line, const std::string& file, const std::string& word) {
  return "\n\aUnknown statement in line " + std::to_string(line) + " of `" + file + "':  `" +
         word + "'?\n";
}

// Returns everything the run has printed so far, not just the output of this call. When the reader
// throws, nothing is returned, and the test looks at run.output instead.
std::string read_main(CapturedRun& run, const std::string& name) {
  read_main_control_file(run.state, name);
  return run.output;
}

}  // namespace

// Words count from 1; word 0 and a word past the end are both empty. nth_word treats the newline
// as a separator, but rest_from_word returns the line from that word on unchanged, with its double
// blanks and its newline. A third argument replaces the set of separators.
TEST(Words, NthWordAndRestFromWord) {
  const std::string line = "  menu\t  Two  Words  \n";
  EXPECT_EQ(nth_word(line, 1), "menu");
  EXPECT_EQ(nth_word(line, 2), "Two");
  EXPECT_EQ(nth_word(line, 3), "Words");
  EXPECT_EQ(nth_word(line, 4), "");
  EXPECT_EQ(nth_word(line, 0), "");
  EXPECT_EQ(rest_from_word(line, 2), "Two  Words  \n");
  EXPECT_EQ(rest_from_word(line, 4), "");
  EXPECT_EQ(nth_word("name \"Two Words\"", 2), "\"Two");  // no quoting
  EXPECT_EQ(nth_word("a,b c", 1, ","), "a");
}

// The scan runs from the left and gives up at the first ASCII letter, so a %, ; or * after a
// letter is plain text. "5% more" is cut to "5" because a digit does not end the scan, whereas
// "Board 100% fun; really" stays whole. The newline goes in either case, but blanks before a
// comment remain.
TEST(CleanCtlLine, CommentsAreCutBeforeTheFirstLetter) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"% a comment\n", ""},
      {"   ; also\n", "   "},
      {"\t* star", "\t"},
      {"5% more\n", "5"},
      {"name Board 100% fun; really\n", "name Board 100% fun; really"},
      {"12 34\n", "12 34"},
      {"\n", ""},
      {"", ""},
      {"\xe9t\xe9 % x", "\xe9t\xe9 % x"},  // bytes above 127 are passed over; t is a letter
  };
  for (const Case& c : cases) {
    std::string line = c.in;
    clean_ctl_line(line);
    EXPECT_EQ(line, c.out) << c.in;
  }
}

TEST(ControlFileReader, CommentsAndBlanksPrintOnlyTheParsingLine) {
  ScratchDir dir;
  dir.write("board.ctl", "% one\n\n   ; two\n");
  CapturedRun run;
  // The name is asked for as board.Ctl while the file is board.ctl: letter case does not matter
  // for finding it, and the printed form has its own capitals.
  EXPECT_EQ(read_main(run, "board.Ctl"), "\nParsing `Board.Ctl':");
  EXPECT_FALSE(run.state.seen.seen_system);
}

TEST(ControlFileReader, LineNumbersThroughSkipBlocksIncludesAndVersionLines) {
  ScratchDir dir;
  dir.write("board.ctl",
            "bad1\n"                  // 1
            "section x\n"             // 2
            "%end\n"                  // 3: its first word is not end
            "  END of notes\n"        // 4
            "version14 C:\\Opus\\Opus14.Prm\n"  // 5
            "bad6\n"                  // 6
            "include SUB\\Inc.ctl\n"  // 7
            "bad8\n"                  // 8
            "5% more\n"               // 9
            "end\n"                   // 10: a stray end is unknown
            "version17\n"             // 11
            "bad12");                 // 12, no newline
  dir.write("sub/INC.CTL", "\n\nbad3\n");
  CapturedRun run;
  std::string out = read_main(run, "board.Ctl");
  EXPECT_EQ(out, "\nParsing `Board.Ctl':" + unknown(1, "Board.Ctl", "bad1") +
                     unknown(6, "Board.Ctl", "bad6") + "\nParsing `Sub\\Inc.Ctl':" +
                     unknown(3, "Sub\\Inc.Ctl", "bad3") + unknown(8, "Board.Ctl", "bad8") +
                     unknown(9, "Board.Ctl", "5") + unknown(10, "Board.Ctl", "end") +
                     unknown(12, "Board.Ctl", "bad12"));
  EXPECT_EQ(run.state.opus->opus14_prm_name, "C:\\Opus\\Opus14.Prm");
  EXPECT_EQ(run.state.opus->opus17_prm_name, "");
}

TEST(ControlFileReader, LongLinesAreSplitAndCountedAndCtrlZEnds) {
  ScratchDir dir;
  std::string long_line = "x" + std::string(252, 'a') + " tail" + std::string(42, 'b');
  ASSERT_EQ(long_line.size(), 300u);
  // The literal is split after \x1a because the a and f of "after" would otherwise be read as more
  // hex digits. The word behind the Ctrl-Z must not be reported.
  dir.write("board.ctl", long_line + "\r\nnext\r\n\x1a" "after\n");
  CapturedRun run;
  std::string out = read_main(run, "board.ctl");
  std::string first_piece = long_line.substr(0, 254);
  EXPECT_EQ(out, "\nParsing `Board.Ctl':" + unknown(1, "Board.Ctl", first_piece.substr(0, 253)) +
                     unknown(2, "Board.Ctl", "tail" + std::string(42, 'b')) +
                     unknown(3, "Board.Ctl", "next"));
}

TEST(ControlFileReader, VersionNamesAreCutTo119Characters) {
  ScratchDir dir;
  dir.write("board.ctl", "version17 " + std::string(150, 'n') + "\n");
  CapturedRun run;
  read_main(run, "board.ctl");
  EXPECT_EQ(run.state.opus->opus17_prm_name, std::string(119, 'n'));
}

TEST(ControlFileReader, MissingFilesAreFatal) {
  ScratchDir dir;
  // An include without a file name is not skipped: it tries to open the empty name and fails like
  // any other missing file.
  dir.write("board.ctl", "include\n");
  CapturedRun run;
  EXPECT_THROW(read_main(run, "nothere.ctl"), FatalError);
  EXPECT_EQ(run.output, "\nParsing `Nothere.Ctl':  \aFatal error opening `Nothere.Ctl' for read!\n");
  // A fresh run is needed because the output of the first failure would still be in the other one.
  CapturedRun include_run;
  EXPECT_THROW(read_main(include_run, "board.ctl"), FatalError);
  EXPECT_EQ(include_run.output,
            "\nParsing `Board.Ctl':\nParsing `':  \aFatal error opening `' for read!\n");
}

// A file that includes itself, directly or through another, would recurse without end: past a
// fixed depth of open control files the next one cannot be opened, as with any other file
// that cannot be opened. A note after the message names the circle, or the depth.
TEST(ControlFileReader, IncludeLoopEndsWithTheOpenErrorAndANoteNamingTheCircle) {
  ScratchDir dir;
  dir.write("board.ctl", "include loop.ctl\n");
  dir.write("loop.ctl", "include again.ctl\n");
  dir.write("again.ctl", "include LOOP.CTL\n");
  CapturedRun run;
  EXPECT_THROW(read_main(run, "board.ctl"), FatalError);
  std::string expected = "\nParsing `Board.Ctl':";
  for (size_t open = 1; open < CTL_FILES_OPEN_MAX; ++open)
    expected += open % 2 == 1 ? "\nParsing `Loop.Ctl':" : "\nParsing `Again.Ctl':";
  expected += "\nParsing `Loop.Ctl':  \aFatal error opening `Loop.Ctl' for read!\n";
  EXPECT_EQ(run.output, expected);
  print_waiting_notes(run.state);
  EXPECT_EQ(run.output.substr(expected.size()),
            "\nNote: the control files include each other in a circle: `Loop.Ctl' -> "
            "`Again.Ctl' -> `Loop.Ctl'; kelp stops when 15 control files are open at once (the "
            "main file and 14 includes inside one another).\n");
}

TEST(ControlFileReader, IncludesTooDeepEndWithTheOpenErrorAndANoteNamingTheLimit) {
  ScratchDir dir;
  dir.write("board.ctl", "include d1.ctl\n");
  for (size_t i = 1; i <= CTL_FILES_OPEN_MAX; ++i)
    dir.write("d" + std::to_string(i) + ".ctl", "include d" + std::to_string(i + 1) + ".ctl\n");
  CapturedRun run;
  EXPECT_THROW(read_main(run, "board.ctl"), FatalError);
  EXPECT_TRUE(run.output.ends_with("\nParsing `D15.Ctl':  \aFatal error opening `D15.Ctl' for read!\n"));
  print_waiting_notes(run.state);
  EXPECT_TRUE(run.output.ends_with(
      "read!\n\nNote: kelp stops when 15 control files are open at once (the main file and 14 "
      "includes inside one another), as DOS gives a program no more handles.\n"))
      << run.output;
}

// A NUL ends its line and a carriage return without a line feed ends none, as the reader
// always read them; each is told once per file, by the line of its first.
TEST(ControlFileReader, NulsAndLoneCarriageReturnsAreToldOnce) {
  struct Case {
    std::string text, notes;
  };
  const Case cases[] = {
      {"% one\r\n% two\r\n", ""},
      {"% one\r\r\n", ""},
      {std::string("% one\n% two\0x\n% three\0y\n", 22),
       "\nNote: Board.Ctl line 2: a NUL byte ends the line there; what follows it on that line is "
       "not read\n"},
      {"% one\n% two\r% three\r",
       "\nNote: Board.Ctl line 2: a carriage return without a line feed ends no line; the lines "
       "it seems to end are read as one\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScratchDir dir;
    dir.write("board.ctl", c.text);
    CapturedRun run;
    EXPECT_EQ(read_main(run, "board.ctl"), "\nParsing `Board.Ctl':" + c.notes);
  }
}

TEST(StatementLoop, CountsItsLinesAndStopsAtEnd) {
  ScratchDir dir;
  CapturedRun run;
  RunState& st = run.state;
  ControlFile file{"  % comment\n\nknown one\nmystery\nEND\nafter\n", 0};
  st.ctl_line_number = 4;  // the section's opening line
  st.ctl_file_name = "Board.Ctl";
  std::vector<std::pair<int, std::string>> seen;
  // The handler sees cleaned lines that still hold a word, never the comment, the blank line or
  // END. Returning false makes the loop print the unknown statement message, with the line number
  // that is current at that moment.
  statement_loop(st, file, [&](std::string& line, std::string_view word) {
    seen.emplace_back(st.ctl_line_number, line);
    return word == "known";
  });
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{7, "known one"}, {8, "mystery"}}));
  EXPECT_EQ(run.output, unknown(8, "Board.Ctl", "mystery"));
  EXPECT_EQ(st.ctl_line_number, 10);  // the next line the reader reads
  std::string rest;
  // The loop must leave the file just behind END, so that its caller goes on with the next line
  // and loses nothing.
  ASSERT_TRUE(file.read_line(rest));
  EXPECT_EQ(rest, "after\n");
}

TEST(Progress, SameKindReplacesTheNameInPlace) {
  CapturedRun run;
  ProgressState& p = run.state.progress;
  const Console& c = run.state.console;
  // Must print nothing, as there is no name to repeat yet.
  reprint_progress(p, c);  // nothing before the first progress line
  progress_line(p, c, ProgressKind::area, PROGRESS_AREA_FORMAT, "1");
  // A second name of the same kind overwrites the first: for "1" that is one step back, a blank
  // over it and one step back again. Reprinting repeats the whole text without a leading newline,
  // and another kind starts a new line.
  progress_line(p, c, ProgressKind::area, PROGRESS_AREA_FORMAT, "Two");
  reprint_progress(p, c);
  progress_line(p, c, ProgressKind::menu, PROGRESS_MENU_FORMAT, "Main");
  EXPECT_EQ(run.output,
            "\nCompiling Area:    1\b \bTwoCompiling Area:    Two\nCompiling Menu:    Main");
}
