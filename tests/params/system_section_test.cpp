// The System section: statement text to record field, its warnings and its fatal cases.
#include <gtest/gtest.h>

#include "prm_test_support.h"

using namespace kelp_test;

namespace {

// Nine characters longer than the 61 that system_name keeps, so the name cases can compare a text
// that gets cut with one of exactly full length.
const std::string NAME_70(70, 'x');

}  // namespace

// A case gives the statements, the numeric fields, the text fields and the expected warning. Flags
// start at 0x0200, so that bit shows up even where no statement sets one. The task number wraps at
// a byte: 300 is stored as 300 - 256 = 44. Rejected words do not share one outcome: video CGA
// leaves the 4 set by video bios, log mode chatty puts the level back to 2 although trace had made
// it 6, and multitasker OS2 stores 0xFF.
TEST(SystemSection, StatementsSetTheirFields) {
  // Line 1 is "system", line 2 "path system C:\Bbs\", so a case's first line is line 3.
  const FieldCase cases[] = {
      {"video fossil", {{"video_mode", 1}, {"flags2", 0}}},
      {"VIDEO IBM/Snow", {{"video_mode", 2}, {"flags2", 0x0002}}},
      {"video bios\nvideo CGA", {{"video_mode", 4}}, {}, unknown_statement(4, "CGA", "System")},
      {"log mode verbose", {{"log_level", 4}}},
      {"log level trace", {{"log_level", 6}}},
      {"log mode 3", {{"log_level", 3}}},
      {"log mode trace\nlog mode chatty",
       {{"log_level", 2}},
       {},
       unknown_statement(4, "chatty", "System")},
      {"log rotate", {{"log_level", 2}}, {}, unknown_statement(3, "rotate", "System")},
      {"task 7", {{"task_number", 7}}},
      {"task 300", {{"task_number", 44}}},
      {"multitasker desqview", {{"multitasker", 2}}},
      {"multitasker pc-mos", {{"multitasker", 7}}},
      {"multitasker none", {{"multitasker", 0}}},
      {"multitasker OS2", {{"multitasker", 0xFF}}, {}, unknown_statement(3, "OS2", "System")},
      {"snoop\nreboot\ndos close", {{"flags", 0x0200 | 0x0004 | 0x0002 | 0x0010}}},
      {"dos open", {{"flags", 0x0200}}, {}, unknown_statement(3, "open", "System")},
      {"no share", {{"flags2", 0x0010}}},
      {"No", {{"flags2", 0x0010}}},
      {"app anything\napplication", {{"flags", 0x0200}}},
      {"colour", {}, {}, unknown_statement(3, "colour", "System")},
  };
  check_field_cases(system_with, cases);
}

// Texts lose the blanks at both ends but keep the inner ones. A relative path is joined to
// C:\Bbs\, while one that starts with a backslash takes only the drive, so \Out becomes C:\Out\.
// Directories gain a closing backslash and file names do not.
TEST(SystemSection, TextsAndPaths) {
  const FieldCase cases[] = {
      {"name " + NAME_70, {}, {{"system_name", NAME_70.substr(0, 61)}}},
      {"name " + NAME_70.substr(0, 61), {}, {{"system_name", NAME_70.substr(0, 61)}}},
      {"sysop  Joe  Sysop \t ", {}, {{"sysop_name", "Joe  Sysop"}}},
      {"path misc Misc", {}, {{"misc_path", "C:\\Bbs\\Misc\\"}}},
      {"path language d:\\lang", {}, {{"lang_path", "D:\\Lang\\"}}},
      {"path outbound \\Out", {}, {{"outbound_path", "C:\\Out\\"}}},
      {"path ipc Ipc", {}, {{"ipc_path", "C:\\Bbs\\Ipc\\"}}},
      {"path netmail X", {}, {}, unknown_statement(3, "netmail", "System")},
      {"file password Misc\\Passwd", {}, {{"password_file", "C:\\Bbs\\Misc\\Passwd"}}},
      {"log file Logs\\Orv.Log", {}, {{"log_file", "C:\\Bbs\\Logs\\Orv.Log"}}},
  };
  check_field_cases(system_with, cases);
}

TEST(SystemSection, PathSystemIsProperCasedAndSharedWithNetinfo) {
  ScratchDir dir;
  dir.write("Bbs/.keep", "");
  Compiled r = compile("system\npath system c:\\bbs\nend\n");
  EXPECT_EQ(r.text("sys_path"), "C:\\Bbs\\");
  // Compares the raw field values instead of the texts, so two equal copies of the path would
  // fail: both fields have to refer to the same stored string.
  EXPECT_EQ(r.field("net_info_path"), r.field("sys_path"));

  // A netinfo path given first keeps its own value.
  Compiled m = compile("matrix\npath netinfo D:\\Nodelist\nend\n" + system_with(""));
  EXPECT_EQ(m.text("net_info_path"), "D:\\Nodelist\\");
  EXPECT_EQ(m.text("sys_path"), "C:\\Bbs\\");
}

TEST(SystemSection, DirectoriesBeforePathSystemStayUnqualified) {
  ScratchDir dir;
  Compiled r = compile("system\npath misc Misc\npath system C:\\Bbs\nend\n");
  EXPECT_EQ(r.text("misc_path"), "Misc\\");
}

// The answers are used in the order of the questions, so they have to follow the order of the
// statements. An empty answer takes the capital letter of [Y,n], which is yes.
TEST(SystemSection, MissingDirectoriesAreOfferedForCreation) {
  ScratchDir dir;
  // Path system: Enter creates it. Path misc: declined. Log file: its directory is created.
  Compiled r = compile("system\npath system C:\\Bbs\npath misc Misc\nlog file Logs\\Orv.Log\nend\n",
                       {"-p"}, {"", "n", "y"});
  EXPECT_EQ(r.exit_code, 1);  // a System section alone gets no parameter file
  EXPECT_TRUE(dir.exists("Bbs"));
  EXPECT_FALSE(dir.exists("Bbs/Misc"));
  EXPECT_TRUE(dir.exists("Bbs/Logs"));
  EXPECT_NE(r.output.find("\nWarning!  Path `C:\\Bbs\\' does not exist!\n"), std::string::npos);
  EXPECT_NE(r.output.find("\rCreate dir `C:\\Bbs\\' [Y,n]? "), std::string::npos);
  EXPECT_NE(r.output.find("\rCreate dir `C:\\Bbs\\Misc\\' [Y,n]? "), std::string::npos);
  // For a log file the question names only the directory part of Logs\Orv.Log, and without the
  // closing backslash that the path statements show.
  EXPECT_NE(r.output.find("\rCreate dir `C:\\Bbs\\Logs' [Y,n]? "), std::string::npos);
}

TEST(SystemSection, MissingSystemDirectoryIsOfferedAsWritten) {
  // The warning names the stored, proper-cased directory; the prompt the directory as the
  // statement wrote it, with its trailing backslash.
  ScratchDir dir;
  // The lower case makes the stored and the written spelling differ, and the two blanks after the
  // path must turn up in neither.
  Compiled r = compile("system\npath system c:\\bbs  \nend\n", {"-p"}, {""});
  EXPECT_EQ(r.exit_code, 1) << r.output;  // no parameter file
  EXPECT_NE(r.output.find("\nWarning!  Path `C:\\Bbs\\' does not exist!\n"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\rCreate dir `c:\\bbs\\' [Y,n]? "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\rCreating directory `c:\\bbs\\'\n"), std::string::npos);
  // The directory on the disk takes the spelling of the question, not that of the record.
  EXPECT_TRUE(dir.exists("bbs"));
  EXPECT_EQ(r.text("sys_path"), "C:\\Bbs\\");
}

TEST(SystemSection, LogFileInADriveRootOffersNoDirectory) {
  // The directory of \Orv.Log is the root of the current drive, which always exists.
  for (const char* name : {"\\Orv.Log", "C:\\Orv.Log", "D:\\Orv.Log"}) {
    ScratchDir dir;
    // Bbs has to exist already: otherwise path system would raise its own question and the search
    // for "Create" below would find it.
    dir.write("Bbs/.keep", "");
    Compiled r = compile(system_with(std::string("log file ") + name), {"-p"});
    EXPECT_EQ(r.exit_code, 1) << name;  // no parameter file
    EXPECT_EQ(r.output.find("Create"), std::string::npos) << name << r.output;
    EXPECT_EQ(r.text("log_file"), name);
  }
}

TEST(SystemSection, PathTempLeavesAnEmptyMarkerFile) {
  ScratchDir dir;
  compile(system_with("path temp C:\\Bbs\\Temp"));
  // Asserted, so that a missing file ends the test before its contents are read.
  ASSERT_TRUE(dir.exists("Bbs/Temp/$TEMP$.$$$"));
  EXPECT_EQ(dir.read("Bbs/Temp/$TEMP$.$$$"), "");
}

TEST(SystemSection, UsesPasswordChecksTheFileOnlyForTheParameterFile) {
  const std::string missing =
      "\n\aError!  Can't find file `C:\\Bbs\\Misc\\Passwd', line 3 of CTL file!\n";
  ScratchDir dir;
  dir.write("Bbs/Misc/.keep", "");
  Compiled none = compile(system_with("uses password Misc\\Passwd"));
  // The message is searched for together with the start of the section's progress line, so it must
  // stand directly in front of that line.
  EXPECT_NE(none.output.find(missing + "Compiling Section: System"), std::string::npos)
      << none.output;
  EXPECT_EQ(none.text("password_file"), "C:\\Bbs\\Misc\\Passwd");

  // With these options no parameter file is asked for, and the same missing file goes unreported.
  Compiled areas_only = compile(system_with("uses password Misc\\Passwd"), {"-a", "-u"});
  EXPECT_EQ(areas_only.output.find("Can't find"), std::string::npos);

  // The statement gives no extension; a Passwd.BBS on the disk is enough to satisfy the check.
  dir.write("Bbs/Misc/Passwd.BBS", "");
  Compiled found = compile(system_with("uses password Misc\\Passwd"));
  EXPECT_EQ(found.output.find("Can't find"), std::string::npos) << found.output;

  // An unknown kind is reported, and its file is still looked for.
  Compiled other = compile(system_with("uses logo Misc\\Logo"));
  EXPECT_NE(other.output.find(unknown_statement(3, "logo", "System")), std::string::npos);
  EXPECT_NE(other.output.find("Can't find file `C:\\Bbs\\Misc\\Logo'"), std::string::npos);
  EXPECT_EQ(other.field("password_file"), 0);
}

// File statements before Path System are fatal even with an absolute name such as C:\Passwd,
// whereas path misc in that place is merely left unqualified. A fully qualified path needs both
// drive and root: \Bbs lacks the first, C:Bbs the second.
TEST(SystemSection, FatalCases) {
  const std::string path_system_first =
      "\n\aError in line 2 of control file!  The `Path System' variable MUST be\nspecified "
      "before any other filenames or paths!\n";
  const std::pair<std::string, std::string> cases[] = {
      {"path system \\Bbs",
       "\n\aError!  `Path System' on line 2 must have a fully-qualified path!\nie.  Path System "
       "D:\\Path\\\n"},
      {"path system C:Bbs", "must have a fully-qualified path!"},
      {"uses password C:\\Passwd", path_system_first},
      {"file password Passwd", path_system_first},
      {"log file Orv.Log", path_system_first},
  };
  for (const auto& [statement, message] : cases) {
    ScratchDir dir;
    Compiled r = compile("system\n" + statement + "\nend\n");
    EXPECT_EQ(r.exit_code, 1) << statement;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    // The missing "Done!" shows that the run broke off at the error and did not carry on to its
    // normal end.
    EXPECT_EQ(r.output.find("Done!"), std::string::npos);
  }
}
