// Compiler-style messages: PATH:LINE: warning|error: TEXT on standard error, with the file and
// line an editor jumps to, while standard output stays as it is.
#include "core/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "test_support.h"

using kelp_test::CapturedRun;
using kelp_test::run_in_process;
using kelp_test::ScratchDir;

namespace {

// Includes nested three deep, each file with a mistake before and after its include, and a
// line longer than the reader takes at once (one line for an editor, two for the reader).
void write_nested_board(const ScratchDir& dir) {
  dir.write("board.ctl", "% The board\nSystme\ninclude Inc\\One.Ctl\nVersion15 x\n");
  dir.write("inc/one.ctl",
            "system\n  Sysopp Morag\n  video vga\nend\ninclude inc/two.ctl\n"
            "Sessoin\n");
  dir.write("inc/two.ctl", "colours\n  menu nme yellow\n  menu name yelow on blu\nend\n" +
                               std::string(300, ' ') +
                               "\nMultitasker none\ninclude inc\\three.ctl\n");
  dir.write("inc/three.ctl", "\n\nsession\n  define nrmal cume 5\nend\n");
}

struct Diagnosed {
  int exit_code;
  std::string console;
  std::string diagnostics;
};

// Runs the program inside the test process and catches the diagnostics apart from the console
// text. The sink is installed before the run and is there with or without the option, so an empty
// string means that nothing was sent to it.
Diagnosed compile(const std::vector<std::string>& args) {
  CapturedRun run;
  std::string diagnostics;
  run.state.diagnostics.write = [&](std::string_view text) { diagnostics.append(text); };
  int code = run_in_process(run, args);
  return {code, run.output, diagnostics};
}

// Lines count from 1, as in the messages. The loop body is empty because the condition does the
// reading.
std::string line_of(const std::filesystem::path& file, int n) {
  std::ifstream in(file);
  std::string line;
  for (int i = 0; i < n && std::getline(in, line); ++i) {
  }
  return line;
}

}  // namespace

TEST(Diagnostics, NestedIncludesNameTheirOwnFileAndLine) {
  ScratchDir dir;
  write_nested_board(dir);
  // The same board is compiled with and without the option, so the two console texts can be
  // compared whole.
  Diagnosed plain = compile({"board", "-u"});
  Diagnosed d = compile({"board", "-u", "--diagnostics"});
  EXPECT_EQ(plain.diagnostics, "");
  EXPECT_EQ(d.console, plain.console);  // the console text does not change
  EXPECT_EQ(d.exit_code, 1);

  const std::string expected[][3] = {
      {"board.ctl", "2",
       "warning: unknown statement 'Systme' outside sections; did you mean "
       "'System'?"},
      {"inc/one.ctl", "2",
       "warning: unknown statement 'Sysopp' in the System section; did you "
       "mean 'Sysop'?"},
      {"inc/one.ctl", "3", "warning: unknown word 'vga' in the 'video' statement"},
      {"inc/two.ctl", "2",
       "warning: unknown screen element 'menu nme' in the Colours section; "
       "did you mean 'menu name'?"},
      {"inc/two.ctl", "3", "warning: invalid colour 'yelow'; did you mean 'yellow'?"},
      {"inc/two.ctl", "3", "warning: invalid colour 'blu'; did you mean 'blue'?"},
      {"inc/two.ctl", "6", "warning: unknown statement 'Multitasker' outside sections"},
      {"inc/three.ctl", "4", "error: invalid privilege level 'nrmal'; did you mean 'normal'?"},
  };
  std::istringstream lines(d.diagnostics);
  std::string line;
  // The index outlives the loop: the check inside catches a message too many before the table is
  // read past its end, and the check afterwards catches one that is missing.
  size_t i = 0;
  for (; std::getline(lines, line); ++i) {
    ASSERT_LT(i, std::size(expected)) << line;
    const auto& e = expected[i];
    size_t colon = line.find(':');
    ASSERT_NE(colon, std::string::npos) << line;
    // The files are compared by identity and not by spelling, since a printed path may be written
    // differently from the one in the table. A relative path works here because the scratch
    // directory is the current directory.
    EXPECT_TRUE(std::filesystem::equivalent(line.substr(0, colon), dir.path() / e[0])) << line;
    EXPECT_EQ(line.substr(colon + 1), e[1] + ": " + e[2]);
  }
  EXPECT_EQ(i, std::size(expected));
}

TEST(Diagnostics, LinesAfterAnIncludeAndAtTheEndOfTheRun) {
  ScratchDir dir;
  dir.write("board.ctl", "include Inc.ctl\n\nColr\n");
  dir.write("inc.ctl", "reader\nend\n");
  Diagnosed d = compile({"board", "-p", "--diagnostics"});
  EXPECT_EQ(d.exit_code, 1);  // the parameter file it was asked for is not written
  EXPECT_EQ(d.diagnostics,
            "board.ctl:3: warning: unknown statement 'Colr' outside sections; did you mean "
            "'Color'?\n"
            "kelp: warning: PRM creation specified, but all sections are not present!\n");
}

// A problem matcher as an editor's error list uses it: file, line, severity and message.
TEST(Diagnostics, ProblemMatcherFindsEveryMistakeOnItsLine) {
  ScratchDir dir;
  write_nested_board(dir);
  // Here the built program runs through the shell, with the environment variable instead of the
  // option. The two streams go to separate files to show what lands where, and the empty input
  // keeps the program from waiting for a key.
  std::string command = "KELP_DIAGNOSTICS=1 '" + std::string(KELP_BINARY) +
                        "' board -u >stdout.txt 2>stderr.txt </dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  std::string console = dir.read("stdout.txt");
  EXPECT_EQ(console.find(": warning: "), std::string::npos);
  EXPECT_NE(console.find("Unknown statement in line 2 of `Inc\\One.Ctl':  `Sysopp'?"),
            std::string::npos);

  // The groups are path, line, severity and message. The line number is required, so a message
  // about the whole run would fail the match.
  const std::regex matcher(R"(^(.*):(\d+): (warning|error): (.*)$)");
  std::istringstream lines(dir.read("stderr.txt"));
  std::string line;
  int matched = 0;
  for (; std::getline(lines, line); ++matched) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, matcher)) << line;
    std::filesystem::path file = m[1].str();
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << line;
    // The word the message quotes stands on that line of that file.
    std::smatch quoted;
    std::string text = m[4].str();
    // The first quoted text is the mistake and a suggestion comes after it, so the search takes
    // the first match. It has to be found on the line with its letter case unchanged: 'Sysopp' in
    // "  Sysopp Morag".
    ASSERT_TRUE(std::regex_search(text, quoted, std::regex("'([^']*)'"))) << line;
    EXPECT_NE(line_of(file, std::stoi(m[2].str())).find(quoted[1].str()), std::string::npos)
        << line;
  }
  // Without this count an empty error file would pass, as the loop would never run. Eight is the
  // number of rows in the nested include test, which uses the same board.
  EXPECT_EQ(matched, 8);
}

// The words suggested are those valid at the place of the word: a statement of the section, a
// sub-keyword of the statement, a statement after an area's class or a menu option's
// modifiers.
TEST(Diagnostics, SuggestionsComeFromThePlaceOfTheWord) {
  struct Case {
    std::string control_file;
    std::string diagnostic;
  };
  const Case cases[] = {
      {"system\n  mutlitasker auto\nend\n",
       "2: warning: unknown statement 'mutlitasker' in the System section; did you mean "
       "'multitasker'?"},
      {"system\n  path tmp C:\\T\nend\n",
       "2: warning: unknown word 'tmp' in the 'path' statement; did you mean 'temp'?"},
      {"matrix\n  message show seenbi 5 sysop\nend\n",
       "2: warning: unknown word 'seenbi' in the 'message' statement; did you mean 'seenby'?"},
      {"session\n  kill private allways\nend\n",
       "2: warning: unknown word 'allways' in the 'kill' statement; did you mean 'always'?"},
      {"protocol Zmodem\n  type bach\nend\n",
       "2: warning: unknown word 'bach' in the 'type' statement; did you mean 'batch'?"},
      {"system\nend\nequipment\nend\nmatrix\nend\nsession\nend\n"
       "menu MAIN\n  nodsp godbye twit \"Bye\"\nend\n",
       "10: warning: unknown statement 'godbye' in the Menu section; did you mean 'goodbye'?"},
  };
  // Each board gets a directory of its own, and the whole diagnostic text is compared, so a second
  // message caused by the same mistake would fail the case.
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("board.ctl", c.control_file);
    Diagnosed d = compile({"board", "-m", "--diagnostics"});
    EXPECT_EQ(d.diagnostics, "board.ctl:" + c.diagnostic + "\n") << c.control_file;
  }
}

// The suggestion takes its letter case from the word as typed: "Sysopp" gives 'Sysop' and "SYSOPP"
// gives 'SYSOP'. One letter too many, one missing or two swapped are close enough, as in "sytsem"
// for "system". A word with nothing near it gives an empty string.
TEST(Diagnostics, SuggestionsAreTheClosestWords) {
  const std::vector<std::string_view> words = {"sysop", "snoop", "system", "name", "no"};
  struct Case {
    std::string_view word;
    std::string expected;
  };
  const Case cases[] = {
      {"Sysopp", "did you mean 'Sysop'?"},
      {"SYSOPP", "did you mean 'SYSOP'?"},
      {"snop", "did you mean 'snoop'?"},
      {"ysop", "did you mean 'sysop'?"},
      {"sytsem", "did you mean 'system'?"},
      {"frobnicate", ""},
      {"x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(did_you_mean(c.word, words), c.expected) << c.word;
  // Three words are equally close to "flue", each one letter away, so all three are named in the
  // order of the list; "red" is too far off.
  const std::vector<std::string_view> colours = {"blue", "glue", "clue", "red"};
  EXPECT_EQ(did_you_mean("flue", colours), "did you mean 'blue', 'glue' or 'clue'?");
}

// Every mistake has its file and line, in the words of its severity and not doubled: checks
// made at an area's end name the statement they are about, a section opened inside a section
// asks for the End above, texts come back in the file's character set, and a text the
// language cuts is noted.
TEST(Diagnostics, EveryMessageHasItsPlaceAndPlainWords) {
  const std::string main_sections =
      "system\n  path system C:\\Bbs\nend\nequipment\nend\nmatrix\nend\n"
      "session\n  Area Data Area.Dat\n  Area Index Area.Idx\nend\n";  // lines 1 to 11
  struct Case {
    std::string body;  // from line 12
    std::vector<std::string> switches;
    std::string diagnostics;
  };
  const Case cases[] = {
      {"session\n  define sysop file limit 50000\nend\n", {"-a"},
       "board.ctl:13: warning: Max File Limit is 32767.\n"},
      {"system\n  uses password Misc\\Nothing\nend\n", {"-p"},
       "board.ctl:13: warning: Can't find file `C:\\Bbs\\Misc\\Nothing'!\n"
       "kelp: warning: PRM creation specified, but all sections are not present!\n"},
      {"colours\n  menu name gery\nend\n", {"-a"},
       "board.ctl:13: warning: invalid colour 'gery'; did you mean 'grey'?\n"},
      {"area 1\n  Local Msg\\One\narea 2\n  Local Msg\\Two\nend\n", {"-a"},
       "board.ctl:14: warning: unknown statement 'area' in the Area section; is the End of "
       "the Area section above missing?\n"},
      {"session\n  Menu Main\nend\n", {"-a"},
       "board.ctl:13: warning: unknown word 'Main' in the 'Menu' statement; is the End of the "
       "Session section above missing?\n"},
      // The text is checked at the End, but the statement that holds it is named, and the
      // text is shown as the UTF-8 file has it.
      {"area 1\n  Origin 0 Caf\xC3\xA9\tboard\n  MsgInfo x\nend\n", {"-a"},
       "board.ctl:13: warning: Bad char in the origin text 'Caf\xC3\xA9\\x09board' at "
       "characters 4 and 5\n"},
      {"area 1\n  sysop public only\nend\n", {"-a"},
       "board.ctl:13: error: Can't find priv class for `sysop'!\n"},
      {"area 1\n  MsgInfo " + std::string(80, 'x') + "\n  MsgMenuName MessagesMenu\nend\n", {"-a"},
       "board.ctl:13: note: the text of 'MsgInfo' is cut to its first 78 characters: '" +
           std::string(78, 'x') + "'\n"
           "board.ctl:14: note: the text of 'MsgMenuName' is cut to its first 11 characters: "
           "'MessagesMen'\n"
           "board.ctl:14: note: MsgMenuName Messagesmen of area 1: no Menu section defines menu "
           "Messagesmen and there is no Messagesmen.MNU\n"},
      {"menu MAIN\n  Goodbye Twit \"Goodbye and thanks for all\"\nend\n", {"-m"},
       "board.ctl:13: note: the option's description is cut to its first 18 characters: "
       "'Goodbye and thanks'\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.write("Bbs/.keep", "");
    dir.write("board.ctl", main_sections + c.body);
    std::vector<std::string> args = {"board", "-u", "--diagnostics"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    Diagnosed d = compile(args);
    EXPECT_EQ(d.diagnostics, c.diagnostics) << c.body;
    // The console shows the system's own texts, without the notes.
    EXPECT_EQ(d.console.find("note:"), std::string::npos);
  }
}
