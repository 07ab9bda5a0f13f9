// The parameter file as the board reads it: a whole control file compiled end to end and its
// file checked field by field, heap offsets included; and the writer's own rules.
#include <gtest/gtest.h>

#include "prm_test_support.h"

using namespace kelp_test;

namespace {

// System comes first because relative names in the later sections are completed with its path. A
// percent sign opens a comment on the first line but is kept inside `format time %H:%M'. `app' and
// `application' lines are accepted in several sections and set nothing that the tables below would
// list. Both lorehelp and drabhelp name Help\Line, which gives the heap a repeated text to share.
const char* const EVERY_STATEMENT = R"(% Every statement of the parameter-file sections.
system
  name Kelp Test Board
  sysop Ann Sysop
  snoop
  video ibm/snow
  path system C:\Bbs
  path misc Misc
  path language Lang
  path temp Temp
  path outbound D:\Outbound
  path ipc Ipc
  uses password Misc\Passwd
  log file Orvane.Log
  log mode verbose
  task 3
  multitasker desqview
  reboot
  dos close
  no share
  app x
end
equipment
  output com2
  output local
  baud maximum 38400
  busy ATH1|
  init ATZ|
  ring RING
  answer ATA|
  connect CONNECT
  mask carrier 128
  mask handshaking cts
  mask handshaking xon
  send break
  no critical
end
matrix
  address 1:234/5
  address 1:234/5.1
  gate
  path netinfo Nodelist
  fidouser Nodelist\Fidouser.Lst
  nodelist version 7
  log echomail Echotoss.Log
  after edit exit 11
  after echomail exit 12
  after local exit 13
  message show ctl_a to asstsysop
  message show seenby to sysop
  message show private to clerk
  message send unlisted worthy 75
  message edit ask crash normal
  message edit assume killsent extra
  message edit ask fromfile favored
end
session
  min logon at 1200
  min nontty at 2400
  logon level limited
  logon timelimit 20
  define normal time 40
  define normal cume 90
  define normal file limit 1000
  define normal file ratio 5
  define normal file baud 2400
  define sysop logon baud 9600
  ratio threshold 50
  userlist minimum twit
  userlist maximum sysop
  after call exit 7
  upload check dupes extension
  upload check virus Scan.Exe
  upload reward 10%
  upload log Upload.Log
  upload .bbs by sysop
  upload space free 250000
  mailchecker kill normal
  mailchecker reply limited
  kill private ask
  comment in Comments
  no realname
  no hogging
  no filesbbs download worthy
  ask phone
  ask alias
  alias system
  edit disable userlist
  edit disable orved
  edit menu EDIT
  local editor Q.Exe %s
  local input
  chat external Chat.Exe
  chat capture
  external protocol errorlevel 14
  yell off
  input x 6
  filelist x 2
  charset chinese
  save directories CD
  arrow
  compatible
  statusline
  single
  global
  application x
  uses logo Misc\Logo
  uses welcome Misc\Welcome
  file newuser1 Misc\NewUser1
  file opedhelp Help\Fse
  file lorehelp Help\Line
  file drabhelp Help\Line
  file date automatic dd-mm-yy
  format time %H:%M
  format date %d-%b-%y
  highest msgarea Zz
  first menu MAIN
  first message area 1
  area data Area.Dat
  area index Area.Idx
  area change keys <>?
  menu path Menus
  protocolctl Protocol.Ctl
end
language
  language English
  language Deutsch
end
colours
  menu name white on blue
end
)";

// The strings the heap must hold, in the order they are first stored.
const char* const EXPECTED_HEAP[] = {"Kelp Test Board",
                                     "Ann Sysop",
                                     "C:\\Bbs\\",
                                     "C:\\Bbs\\Misc\\",
                                     "C:\\Bbs\\Lang\\",
                                     "C:\\Bbs\\Temp\\",
                                     "D:\\Outbound\\",
                                     "C:\\Bbs\\Ipc\\",
                                     "C:\\Bbs\\Misc\\Passwd",
                                     "C:\\Bbs\\Orvane.Log",
                                     "ATH1|",
                                     "ATZ|",
                                     "RING",
                                     "ATA|",
                                     "CONNECT",
                                     "C:\\Bbs\\Nodelist\\",
                                     "C:\\Bbs\\Nodelist\\Fidouser.Lst",
                                     "C:\\Bbs\\Echotoss.Log",
                                     "C:\\Bbs\\Scan.Exe",
                                     "C:\\Bbs\\Upload.Log",
                                     "Comments",
                                     "EDIT",
                                     "Q.Exe %s",
                                     "Chat.Exe",
                                     "C:\\Bbs\\Misc\\Logo",
                                     "C:\\Bbs\\Misc\\Welcome",
                                     "C:\\Bbs\\Misc\\NewUser1",
                                     "C:\\Bbs\\Help\\Fse",
                                     "C:\\Bbs\\Help\\Line",
                                     "%H:%M",
                                     "%d-%b-%y",
                                     "Zz",
                                     "MAIN",
                                     "C:\\Bbs\\Area.Dat",
                                     "C:\\Bbs\\Area.Idx",
                                     "<>?",
                                     "C:\\Bbs\\Menus\\",
                                     "C:\\Bbs\\Protocol.Ctl",
                                     "English",
                                     "Deutsch",
                                     "ZZZZZZZZZZ"};

const std::map<std::string, std::string> EXPECTED_TEXTS = {
    {"system_name", "Kelp Test Board"},
    {"sysop_name", "Ann Sysop"},
    {"sys_path", "C:\\Bbs\\"},
    {"misc_path", "C:\\Bbs\\Misc\\"},
    {"lang_path", "C:\\Bbs\\Lang\\"},
    {"temp_path", "C:\\Bbs\\Temp\\"},
    {"outbound_path", "D:\\Outbound\\"},
    {"ipc_path", "C:\\Bbs\\Ipc\\"},
    {"password_file", "C:\\Bbs\\Misc\\Passwd"},
    {"log_file", "C:\\Bbs\\Orvane.Log"},
    {"modem_busy", "ATH1|"},
    {"modem_init", "ATZ|"},
    {"modem_ring", "RING"},
    {"modem_answer", "ATA|"},
    {"modem_connect", "CONNECT"},
    {"net_info_path", "C:\\Bbs\\Nodelist\\"},
    {"fidouser_file", "C:\\Bbs\\Nodelist\\Fidouser.Lst"},
    {"echotoss_file", "C:\\Bbs\\Echotoss.Log"},
    {"virus_check_program", "C:\\Bbs\\Scan.Exe"},
    {"upload_log_file", "C:\\Bbs\\Upload.Log"},
    {"comment_area", "Comments"},
    {"edit_menu", "EDIT"},
    {"local_editor", "Q.Exe %s"},
    {"chat_program", "Chat.Exe"},
    {"logo_file", "C:\\Bbs\\Misc\\Logo"},
    {"welcome_file", "C:\\Bbs\\Misc\\Welcome"},
    {"rookie_file", "C:\\Bbs\\Misc\\Welcome"},
    {"newuser2_file", "C:\\Bbs\\Misc\\Welcome"},
    {"newuser1_file", "C:\\Bbs\\Misc\\NewUser1"},
    {"fse_help_file", "C:\\Bbs\\Help\\Fse"},
    {"line_editor_help_file", "C:\\Bbs\\Help\\Line"},
    {"time_format", "%H:%M"},
    {"date_format", "%d-%b-%y"},
    {"highest_msg_area", "Zz"},
    {"first_menu", "MAIN"},
    {"first_msg_area", "1"},
    {"area_data_file", "C:\\Bbs\\Area.Dat"},
    {"area_index_file", "C:\\Bbs\\Area.Idx"},
    {"area_change_keys", "<>?"},
    {"menu_path", "C:\\Bbs\\Menus\\"},
    {"protocol_ctl_file", "C:\\Bbs\\Protocol.Ctl"},
    {"lang_name[0]", "English"},
    {"lang_name[1]", "Deutsch"},
    {"highest_file_area", "ZZZZZZZZZZ"},
    {"first_file_area", "1"},
};

// Numbers the control file changes. com2 is stored as 1, and CTS with XON gives 2 + 1 = 3. The
// drives CD become one bit per letter counted from A, 4 + 8 = 0x0C. Class entries are used up in
// the order the levels are first defined, so normal (2) is entry 0 and sysop (10) is entry 1. The
// lang values are worked out from the two language files made below.
const std::map<std::string, long> EXPECTED_NUMBERS = {
    {"task_number", 3},
    {"com_port", 1},
    {"yell_enabled", 0},
    {"video_mode", 2},
    {"log_level", 4},
    {"top_baud", 38400},
    {"multitasker", 2},
    {"nodelist_version", 7},
    {"userlist_lowest_priv", -2},
    {"userlist_highest_priv", 10},
    {"after_call_exit", 7},
    {"after_edit_exit", 11},
    {"after_echomail_exit", 12},
    {"after_local_exit", 13},
    {"carrier_mask", 128},
    {"handshake_flags", 3},
    {"logon_priv", 1},
    {"logon_time_limit", 20},
    {"min_logon_baud", 1200},
    {"min_nontty_baud", 2400},
    {"kill_private", 1},
    {"ctla_priv", 8},
    {"seenby_priv", 10},
    {"private_msg_priv", 7},
    {"msg_ask_priv[1]", 2},
    {"msg_assume_priv[7]", 6},
    {"msg_fromfile_priv", 5},
    {"unlisted_priv", 3},
    {"unlisted_cost", 75},
    {"mailchecker_reply_priv", 1},
    {"mailchecker_kill_priv", 2},
    {"file_date_format", 1},
    {"filesbbs_download_priv", 3},
    {"upload_bbs_priv", 10},
    {"upload_space_free", 250000},
    {"upload_reward", 10},
    {"ratio_threshold", 50},
    {"address[0].zone", 1},
    {"address[0].net", 234},
    {"address[0].node", 5},
    {"address[1].zone", 1},
    {"address[1].net", 234},
    {"address[1].node", 5},
    {"address[1].point", 1},
    {"class_table[0].priv", 2},
    {"class_table[0].cume_time", 90},
    {"class_table[0].call_time", 40},
    {"class_table[0].file_limit", 1000},
    {"class_table[0].file_ratio", 5},
    {"class_table[0].file_baud", 2400},
    {"class_table[1].priv", 10},
    {"class_table[1].logon_baud", 9600},
    {"protocol_exit_errorlevel", 14},
    {"flags", 0xEFFF},
    {"flags2", 0x07FF},
    {"save_dirs_drives", 0x0C},
    {"filelist_margin", 2},
    {"input_value", 6},
    {"charset", 2},
    {"lang_count", 2},
    {"lang_largest_a", 150},
    {"lang_largest_b", 200},
    {"lang_largest_c_bytes", 20},
    {"lang_largest_d", 25},
    {"lang_first_e_bytes", 60},
    {"lang_first_f", 40},
};

// A heap image: the empty string at offset 0, then each string with its NUL.
std::string heap_of(std::initializer_list<std::string> strings) {
  // The count and character form is needed: a string built from "\0" alone would be empty, and
  // every offset after it would be one too low.
  std::string heap(1, '\0');
  for (const std::string& s : strings) heap += s + '\0';
  return heap;
}

// Makes what the full control file refers to, relative to the scratch directory that stands in for
// drive C. Some names it mentions, such as Misc\NewUser1 and the Help files, are not made, and the
// run is still expected to give no warning.
void make_board_files(const ScratchDir& dir) {
  for (const char* d : {"Bbs/Temp", "Bbs/Ipc", "Bbs/Nodelist", "Bbs/Menus", "Outbound"})
    dir.write(std::string(d) + "/.keep", "");
  dir.write("Bbs/Misc/Passwd", "");
  dir.write("Bbs/Misc/LOGO.BBS", "");
  dir.write("Bbs/Misc/welcome.bbs", "");
  // The largest values are taken over both files and the first ones from this file alone. Pair 34
  // gives max(100, 150) = 150 and pair 36 gives max(200, 50) = 200. Pair 44 is doubled for its
  // byte size, 2 * max(10, 5) = 20, and so is pair 54, 2 * 30 = 60. Pair 56 stays 40.
  dir.write("Bbs/Lang/ENGLISH.LTF",
            language_head({{34, 100}, {36, 200}, {44, 10}, {46, 20}, {54, 30}, {56, 40}}));
  // Larger than the first file at 34 and 46 and smaller elsewhere, so taking the maximum, the
  // first or the last value each gives a different result.
  dir.write("Bbs/Lang/DEUTSCH.LTF",
            language_head({{34, 150}, {36, 50}, {44, 5}, {46, 25}, {54, 1}, {56, 1}}));
}

}  // namespace

TEST(PrmFile, EveryStatementCompilesIntoTheRecordAndHeap) {
  ScratchDir dir;
  make_board_files(dir);
  // Points drive D at the scratch directory, where make_board_files has put the Outbound directory
  // that `path outbound' names.
  setenv("KELP_DRIVE_D", dir.path().c_str(), 1);
  Compiled r = compile(EVERY_STATEMENT);
  // Cleared before the first assertion, because a failing ASSERT leaves the test at once and the
  // variable would stay set for the tests after it.
  unsetenv("KELP_DRIVE_D");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output.find('\a'), std::string::npos) << r.output;
  // The 21 bytes are the texts found in the heap instead of stored again, each with its NUL: the
  // second C:\Bbs\Help\Line takes 17, and the two area names "1" take 2 each.
  EXPECT_NE(
      r.output.find("\n\nWriting Orvane Version 9 PRM file...\n(Optimized 21 bytes.)\n\nDone!\n"),
      std::string::npos)
      << r.output;

  std::vector<uint8_t> file = dir.read_bytes("board.Prm");
  // Built from the expected list and not from the run, so both the order and the sharing of
  // strings are checked. There is no "1" in the list: its bytes are already there as the end of
  // C:\Bbs\Misc\NewUser1.
  std::string heap(1, '\0');
  for (const char* s : EXPECTED_HEAP) heap += std::string(s) + '\0';
  // The sizes must agree before the heap is compared and before fields are read from the file by
  // offset.
  ASSERT_EQ(file.size(), 795 + heap.size());
  EXPECT_EQ(std::string(file.begin() + 795, file.end()), heap);

  // Every field of the record: its start-up default unless the control file changed it, and
  // for text fields the offset of the first copy of the text in the heap.
  std::vector<uint8_t> defaults = encode_record(init_prm_record());
  // Goes through the record's own description, so a field added later is checked too: it must hold
  // its default until it is entered in one of the two tables.
  for (const auto& [name, place] : field_places<PrmRecord>()) {
    // A place wider than a long cannot be read as one number, so its bytes are checked one by one.
    if (place.width > sizeof(long)) {  // reserved bytes: no number to read
      for (size_t i = 0; i < place.width; ++i) EXPECT_EQ(file[place.offset + i], 0) << name;
      continue;
    }
    long actual = field_value(file, place);
    if (auto t = EXPECTED_TEXTS.find(name); t != EXPECTED_TEXTS.end()) {
      // With the NUL included, a text matches only where a stored string ends, so "1" is found at
      // the last character of NewUser1. A text that is missing gives -1, which no heap offset
      // equals.
      EXPECT_EQ(actual, static_cast<long>(heap.find(t->second + '\0'))) << name;
    } else if (auto n = EXPECTED_NUMBERS.find(name); n != EXPECTED_NUMBERS.end()) {
      EXPECT_EQ(actual, n->second) << name;
    } else {
      EXPECT_EQ(actual, field_value(defaults, place)) << name;
    }
  }
  EXPECT_EQ(r.field("net_info_path"), heap.find("C:\\Bbs\\Nodelist\\"));
  // White on blue as a DOS colour byte: background 1 in the high half and foreground 15 in the low
  // half.
  EXPECT_EQ(dir.read_bytes("Bbs/COLOURS.DAT")[0], 0x1F);
}

TEST(PrmFile, MissingRequiredSectionWritesNoFileButColours) {
  // Matrix is not in the list; a control file without it still yields a parameter file.
  const char* required[] = {"system", "equipment", "session", "language", "colours"};
  for (const char* left_out : required) {
    ScratchDir dir;
    // Old content that must survive, since the run may not touch the file when a section is
    // lacking.
    dir.write("board.Prm", "older");
    // Without the System section the language file is looked for in the current directory.
    dir.write("English.LTF", language_head({}));
    std::string ctl = required_sections(dir);
    // Drop the one section (its opening line up to its end line).
    size_t at = ctl.find(std::string(left_out) + "\n");
    // The erased length runs up to and including the next "end\n", whose four characters are the 4
    // here.
    ctl.erase(at, ctl.find("end\n", at) + 4 - at);
    Compiled r = compile(ctl);
    // The run says "Done!", but a batch file must learn that the parameter file is old.
    EXPECT_EQ(r.exit_code, 1) << left_out;
    EXPECT_NE(r.output.find("\nWriting Orvane Version 9 PRM file...\n\aWarning!  PRM creation "
                            "specified, but all sections are not present!\n(Optimized 13 "
                            "bytes.)\n\nDone!\n"),
              std::string::npos)
        << left_out << r.output;
    EXPECT_EQ(dir.read("board.Prm"), "older") << left_out;
    // The colour file is expected in every round, even when the colours section is the one left
    // out. Its directory comes from the System section, so without that section it lands in the
    // current directory.
    EXPECT_TRUE(dir.exists(std::string(left_out) == "system" ? "COLOURS.DAT" : "Bbs/COLOURS.DAT"))
        << left_out;
  }
}

// Shows the heap at its smallest: the texts these sections give, followed by the defaults for what
// no statement set.
TEST(PrmFile, OnlyTheRequiredSectionsGiveRecordAndDefaultHeap) {
  ScratchDir dir;
  Compiled r = compile(required_sections(dir));
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::vector<uint8_t> file = dir.read_bytes("board.Prm");
  const std::string heap =
      heap_of({"C:\\Bbs\\", "C:\\Bbs\\Lang\\", "English", "[]?", "ZZZZZZZZZZ", "1"});
  ASSERT_EQ(file.size(), 795u + heap.size());
  EXPECT_EQ(file[795], 0);
  EXPECT_EQ(std::string(file.begin() + 795, file.end()), heap);
  // Both area limits default to the same text, so the two fields share one offset; the first areas
  // do likewise with "1". Here "1" is stored by itself because no earlier string ends in it.
  EXPECT_EQ(r.field("highest_msg_area"), r.field("highest_file_area"));
  EXPECT_EQ(r.field("first_msg_area"), r.field("first_file_area"));
  EXPECT_EQ(r.text("area_change_keys"), "[]?");
  // The second "ZZZZZZZZZZ" and the second "1" were found: 11 + 2 bytes.
  EXPECT_EQ(r.heap.heap_saved, 13);
  EXPECT_NE(r.output.find("(Optimized 13 bytes.)"), std::string::npos);
}

// The output goes next to the control file and not into the current directory, and an existing
// file is reused whatever the case of its name.
TEST(PrmFile, WrittenBesideTheControlFileArgument) {
  ScratchDir dir;
  std::string ctl = required_sections(dir);
  dir.write("sub/Board.CTL", ctl);
  dir.write("sub/BOARD.PRM", "older");
  CapturedRun run;
  ASSERT_EQ(run_in_process(run, {"sub/board", "-p", "-u"}), 0) << run.output;
  EXPECT_FALSE(dir.exists("board.Prm"));
  // On a file system that tells case apart, a second file under this name would mean that
  // BOARD.PRM had not been recognised.
  EXPECT_FALSE(dir.exists("sub/board.Prm"));
  std::vector<uint8_t> file = dir.read_bytes("sub/BOARD.PRM");
  ASSERT_GE(file.size(), 795u);
  // The old content was five bytes starting with 0x6F, so the size and this byte together show
  // that the file was replaced.
  EXPECT_EQ(file[0], 0x4F);
}

TEST(PrmFile, UncreatableParameterFileIsFatal) {
  ScratchDir dir;
  std::string ctl = required_sections(dir);
  // Writing a file below it makes board.Prm a directory, so opening that name for writing fails.
  dir.write("board.Prm/.keep", "");
  Compiled r = compile(ctl);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("\n\aError opening `board.Prm' for write!\n"), std::string::npos)
      << r.output;
  // The fatal error ends the run before its closing line, unlike a missing section, where the exit
  // code is also 1 but "Done!" is printed.
  EXPECT_EQ(r.output.find("Done!"), std::string::npos);
}
