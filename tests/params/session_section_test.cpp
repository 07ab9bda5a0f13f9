// The Session section, apart from its display and help files: statement text to record
// field, warnings with their replacement values, and the fatal cases.
#include <gtest/gtest.h>

#include "prm_test_support.h"

using namespace kelp_test;

namespace {

// The System block takes lines 1 to 4 and "session" line 5: a case's first line is line 6.
std::string session_with(const std::string& lines) {
  return system_with("") + section("session", lines);
}

// The bell in this text is the character check_field_cases forbids while compiling when a case has
// no message, so a row that warns has to name its warning.
std::string unknown(int line, const std::string& word) {
  return "\n\aUnknown statement in line " + std::to_string(line) + " of `Board.Ctl':  `" + word +
         "'?\nCompiling Section: Session";
}

// This text also holds a bell, which is why the row that turns yelling on names it as its message,
// while "yell off" names none and so must stay silent.
const std::string YELL_WARNING =
    "\n\aWarning!  Yell events have been moved from ORV.CTL to\nEVENTSxx.BBS.\n";

}  // namespace

// A bad word does not always leave zero: "after logoff exit 3" warns and leaves 5, neither the
// given 3 nor zero, while "after call 11", which lacks the word exit, leaves 0 without a warning.
// An exit code keeps its low byte, so 300 becomes 300 - 256 = 44. Words after a complete statement
// are ignored silently, as in "userlist maximum sysop and more".
TEST(SessionSection, LogonLimitsAndUserlist) {
  const FieldCase cases[] = {
      {"logon level normal", {{"logon_priv", 2}}},
      {"Logon Preregistered", {{"logon_priv", 30000}}},
      {"logon timelimit 45", {{"logon_time_limit", 45}}},
      {"logon later", {{"logon_priv", 0}}, {}, unknown(6, "later")},
      {"min logon at 2400\nmin nontty at 1200", {{"min_logon_baud", 2400}, {"min_nontty_baud", 1200}}},
      {"min speed at 300", {{"min_logon_baud", 0}}, {}, unknown(6, "speed")},
      {"ratio threshold 5", {{"ratio_threshold", 5}}},
      {"userlist minimum limited", {{"userlist_lowest_priv", 1}}},
      {"userlist maximum sysop and more", {{"userlist_highest_priv", 10}}},
      {"after call exit 11", {{"after_call_exit", 11}}},
      {"after call exit 300", {{"after_call_exit", 44}}},
      {"after call 11", {{"after_call_exit", 0}}},
      {"after logoff exit 3", {{"after_call_exit", 5}}, {}, unknown(6, "logoff")},
      {"mailchecker kill normal\nmailchecker reply worthy",
       {{"mailchecker_kill_priv", 2}, {"mailchecker_reply_priv", 3}}},
  };
  check_field_cases(session_with, cases);
}

// A level takes the next unused entry when it is first named and is found again later. In the
// first case normal gets entry 0 and sysop entry 1, and the third line returns to entry 0 to set
// its cume time. What no statement set keeps its default, such as the cume time of 60 in entry 1
// or the call time of 60 in the unused entry 2. A file limit of 50000 is cut to 32767 with a
// message, but -5 is stored as it is. An unknown keyword still uses up an entry, as the favored
// case shows.
TEST(SessionSection, DefineFillsClassEntriesInOrderOfFirstMention) {
  const FieldCase cases[] = {
      {"define normal time 30\ndefine sysop time 90\ndefine normal cume 45",
       {{"class_table[0].priv", 2}, {"class_table[0].call_time", 30},
        {"class_table[0].cume_time", 45}, {"class_table[1].priv", 10},
        {"class_table[1].call_time", 90}, {"class_table[1].cume_time", 60},
        {"class_table[2].priv", 0}, {"class_table[2].call_time", 60},
        {"class_table[11].file_limit", 400}}},
      {"define normal file limit 50000",
       {{"class_table[0].file_limit", 32767}},
       {},
       "\n\aError on line 6 of CTL file!  Max File Limit is 32767.\nCompiling Section: Session"},
      {"define normal file limit 500", {{"class_table[0].file_limit", 500}}},
      {"define normal file limit -5", {{"class_table[0].file_limit", -5}}},
      {"define normal file ratio 3\ndefine normal file baud 2400",
       {{"class_table[0].file_ratio", 3}, {"class_table[0].file_baud", 2400}}},
      // The warning names the value word, yet the entry is in use afterwards.
      {"define twit file blocks 5\ndefine normal time 20",
       {{"class_table[0].priv", -2}, {"class_table[0].call_time", 60}, {"class_table[1].priv", 2}},
       {},
       unknown(6, "5")},
      {"define sysop logon baud 2400", {{"class_table[0].logon_baud", 2400}}},
      {"define sysop logon 2400", {{"class_table[0].logon_baud", 0}}},
      {"define favored speed 3", {{"class_table[0].priv", 5}}, {}, unknown(6, "speed")},
  };
  check_field_cases(session_with, cases);
}

// "upload check dupes" sets 0x0080 in flags2, and the word extension adds 0x0100, giving 0x0180;
// another word there, such as always, adds nothing and brings no warning. The virus checker keeps
// its first word and drops the arguments, and it and the upload log get the system path in front,
// while the comment area stays as written. The value 100000 would not fit in two bytes, so that
// row also covers the upper bytes of upload_space_free.
TEST(SessionSection, UploadsAndMail) {
  const FieldCase cases[] = {
      {"upload reward 10%", {{"upload_reward", 10}}},
      {"upload check dupes extension", {{"flags2", 0x0180}}},
      {"upload check dupe", {{"flags2", 0x0080}}},
      {"upload check dupes always", {{"flags2", 0x0080}}},
      {"upload check virus Scan.Exe /a", {}, {{"virus_check_program", "C:\\Bbs\\Scan.Exe"}}},
      {"upload check size", {{"flags2", 0}}, {}, unknown(6, "size")},
      {"upload space free 100000", {{"upload_space_free", 100000}}},
      {"upload space left 5", {{"upload_space_free", 0}}, {}, unknown(6, "left")},
      {"upload log Logs\\Up.Log", {}, {{"upload_log_file", "C:\\Bbs\\Logs\\Up.Log"}}},
      {"upload .bbs by sysop", {{"upload_bbs_priv", 10}}},
      {"upload speed 3", {}, {}, unknown(6, "speed")},
      {"kill private ask", {{"kill_private", 1}}},
      {"kill private always", {{"kill_private", 2}}},
      {"kill private sometimes", {{"kill_private", 0}}, {}, unknown(6, "sometimes")},
      {"kill public never", {}, {}, unknown(6, "public")},
      {"comment in Comments", {}, {{"comment_area", "Comments"}}},
  };
  check_field_cases(session_with, cases);
}

// The flags start with 0x0200 set, so the expected values include it: "ask phone" adds 0x0800 and
// gives 0x0A00. Drives are bits counted from A as bit 0, so CDE is 0x04 + 0x08 + 0x10 = 0x1C, and
// a lower-case z is bit 25, or 0x02000000. In C1D the digit is reported and skipped, but both
// letters around it still count, giving 0x0C. "external protocol 12" lacks the word errorlevel, so
// 12 is reported as unknown and 9 is left in the field. The local editor line loses its trailing
// blanks but keeps the two inside.
TEST(SessionSection, UserInterfaceOptions) {
  const FieldCase cases[] = {
      {"no realname\nno hogging", {{"flags", 0x0208}}},
      {"no filesbbs download worthy", {{"filesbbs_download_priv", 3}}},
      {"no filesbbs upload worthy", {{"filesbbs_download_priv", 6}}, {}, unknown(6, "upload")},
      {"no smoking", {}, {}, unknown(6, "smoking")},
      {"ask phone", {{"flags", 0x0A00}}},
      {"ask alias", {{"flags", 0x8200}}},
      {"ask real", {{"flags", 0x8200}}},
      {"alias system", {{"flags", 0x4200}}},
      {"alias user", {{"flags", 0x0200}}, {}, unknown(6, "user")},
      {"edit disable userlist\nedit disable orved", {{"flags", 0x0380}}},
      {"edit disable quillo", {{"flags", 0x0300}}},
      {"edit menu EditMenu", {}, {{"edit_menu", "EditMenu"}}},
      {"local editor Q.Exe  %s  ", {}, {{"local_editor", "Q.Exe  %s"}}},
      {"local input\nchat capture\narrow\nsingle\nglobal", {{"flags2", 0x0008 | 0x0020 | 0x0004 | 0x0400 | 0x0200}}},
      {"chat external Chat.Exe /x", {}, {{"chat_program", "Chat.Exe /x"}}},
      {"compatible\nstatusline", {{"flags", 0x2600}}},
      {"external protocol errorlevel 12", {{"protocol_exit_errorlevel", 12}}},
      {"external exitprotocol errorlevel 12", {{"protocol_exit_errorlevel", 12}}},
      {"external batchexitprotocol errorlevel 7", {{"protocol_exit_errorlevel", 7}}},
      {"external protocol 12", {{"protocol_exit_errorlevel", 9}}, {}, unknown(6, "12")},
      {"external zmodem errorlevel 3", {}, {}, unknown(6, "zmodem")},
      {"yell off", {{"yell_enabled", 0}}},
      // The yell warning does not show the progress line again.
      {"yell 1 1 5 Tune", {{"yell_enabled", 1}}, {}, YELL_WARNING + "\n\nWriting Orvane"},
      {"input x 8", {{"input_value", 8}}},
      {"filelist x 3", {{"filelist_margin", 3}}},
      {"charset swedish", {{"charset", 1}, {"flags2", 0}}},
      {"charset chinese", {{"charset", 2}, {"flags2", 0x0200}}},
      {"charset russian", {{"charset", 0}}, {}, unknown(6, "russian")},
      {"save directories CDE", {{"save_dirs_drives", 0x1C}}},
      {"save directories z", {{"save_dirs_drives", 0x02000000}}},
      {"save directories C1D", {{"save_dirs_drives", 0x0C}}, {},
       "\n\aInvalid drive `1' specified on line 6 of CTL file!\nCompiling Section: Session"},
      {"save files", {}, {}, unknown(6, "files")},
      {"app x\napplication", {{"flags", 0x0200}, {"flags2", 0}}},
      {"bogus", {}, {}, unknown(6, "bogus")},
  };
  check_field_cases(session_with, cases);
}

// A relative file name gets the system path in front, while one with a drive, such as
// D:\Idx\Area.Idx, is kept as it is. The menu path also gains a closing backslash. Area numbers
// are stored as heap text, so "first message area 5" is compared with the string "5" and not with
// a number. Change keys are turned to upper case, and the trailing blank of the time format is
// dropped.
TEST(SessionSection, FormatsAreasAndMenus) {
  const FieldCase cases[] = {
      {"format time %H:%M ", {}, {{"time_format", "%H:%M"}}},
      {"format date %d %b", {}, {{"date_format", "%d %b"}}},
      {"format msgheader H\nformat msgformat M\nformat msgfooter F",
       {},
       {{"msg_header_format", "H"}, {"msg_format", "M"}, {"msg_footer_format", "F"}}},
      {"format fileheader H\nformat fileformat M\nformat filefooter F",
       {},
       {{"file_header_format", "H"}, {"file_format", "M"}, {"file_footer_format", "F"}}},
      {"format bogus x", {}, {}, unknown(6, "bogus")},
      {"highest msgarea Mz\nhighest filearea Fz", {}, {{"highest_msg_area", "Mz"}, {"highest_file_area", "Fz"}}},
      {"highest menu x", {}, {}, unknown(6, "menu")},
      {"first menu Main\nfirst message area 5\nfirst file area 7",
       {},
       {{"first_menu", "Main"}, {"first_msg_area", "5"}, {"first_file_area", "7"}}},
      {"first door x", {}, {}, unknown(6, "door")},
      {"area data Area.Dat\narea index D:\\Idx\\Area.Idx",
       {},
       {{"area_data_file", "C:\\Bbs\\Area.Dat"}, {"area_index_file", "D:\\Idx\\Area.Idx"}}},
      {"area change keys <>?", {}, {{"area_change_keys", "<>?"}}},
      {"area change keys abc", {}, {{"area_change_keys", "ABC"}}},
      {"area list x", {}, {}, unknown(6, "list")},
      {"menu path Menus", {}, {{"menu_path", "C:\\Bbs\\Menus\\"}}},
      {"menu file x", {}, {}, unknown(6, "file")},
      {"protocolctl Proto.Ctl", {}, {{"protocol_ctl_file", "C:\\Bbs\\Proto.Ctl"}}},
  };
  check_field_cases(session_with, cases);
}

TEST(SessionSection, WriterDefaultsOnlyFillEmptyFields) {
  ScratchDir dir;
  Compiled r = compile(session_with("area change keys <>?\nfirst message area 3"));
  EXPECT_EQ(r.text("area_change_keys"), "<>?");
  EXPECT_EQ(r.text("first_msg_area"), "3");
  // No statement sets this field, so its value comes from the defaults, while the first message
  // area keeps the given 3.
  EXPECT_EQ(r.text("first_file_area"), "1");
  EXPECT_EQ(r.text("highest_msg_area"), "ZZZZZZZZZZ");
  // Comparing the fields rather than their texts shows that both point at the same heap string,
  // not at two equal copies.
  EXPECT_EQ(r.field("highest_file_area"), r.field("highest_msg_area"));
}

TEST(SessionSection, FatalCases) {
  const std::string path_system_first =
      "\n\aError in line 2 of control file!  The `Path System' variable MUST be\nspecified "
      "before any other filenames or paths!\n";
  const std::pair<std::string, std::string> cases[] = {
      {system_with("") + section("session", "upload reward 10"),
       "\n\aError!  The `Upload Reward' value must have a trailing percentage sign!\n"},
      {system_with("") + section("session", "upload reward"), "must have a trailing percentage"},
      {system_with("") + section("session", "logon level superuser"),
       "\a\nInvalid priv level `superuser' on line 6 of CTL file!\n"},
      {system_with("") + section("session", "define boss time 3"), "Invalid priv level `boss'"},
      {section("session", "area data Area.Dat"), path_system_first},
      {section("session", "area index C:\\Area.Idx"), path_system_first},
      {section("session", "protocolctl Proto.Ctl"), path_system_first},
      {section("session", "upload check virus Scan"), path_system_first},
      {section("session", "upload log Up.Log"), path_system_first},
  };
  for (const auto& [ctl, message] : cases) {
    ScratchDir dir;
    Compiled r = compile(ctl);
    // A compile that merely lacks sections also ends with exit code 1, so the message below is
    // what shows that the intended error stopped the run.
    EXPECT_EQ(r.exit_code, 1) << ctl;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
  }
}
