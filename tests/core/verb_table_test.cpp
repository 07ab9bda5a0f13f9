// Looking verbs up in the sorted table.
#include "core/verb_table.h"

#include <gtest/gtest.h>

#include <set>

#include "core/run_state.h"

namespace {

// One verb and the number its lookup must return. Two words may share a number, as Chg_Alias and
// Chg_RealName share 614, so the number does not identify the word.
struct Expected {
  const char* word;  // in mixed case on purpose
  uint16_t number;
};

// Every verb of the board's vocabulary, written independently of the table in the code.
constexpr Expected ALL_VERBS[] = {
    {"Display_Menu", 101},
    {"DISPLAY_FILE", 102},
    {"Message", 103},
    {"FILE", 104},
    {"Other", 105},
    {"Press_Enter", 106},
    {"Key_Poke", 107},
    {"CLEAR_stacked", 108},
    {"IF", 109},
    {"MenuPath", 110},
    {"Area_Change", 111},
    {"CLS", 112},
    {"Xtern_Erlvl", 201},
    {"XTERN_DOS", 202},
    {"Xtern_OS2", 202},
    {"xtern_SHELL", 202},
    {"Xtern_Run", 203},
    {"Xtern_Chain", 204},
    {"Xtern_Concur", 205},
    {"GoodBye", 301},
    {"Statistics", 302},
    {"YELL", 303},
    {"UserList", 304},
    {"Version", 305},
    {"User_Editor", 306},
    {"Leave_Comment", 307},
    {"CliOrv", 308},
    {"Same_Direction", 401},
    {"Read_Next", 402},
    {"Read_Previous", 403},
    {"Enter_Message", 404},
    {"Msg_Reply", 405},
    {"Read_NonStop", 406},
    {"Read_Original", 407},
    {"Read_Reply", 408},
    {"Msg_List", 409},
    {"Msg_Scan", 410},
    {"Msg_Inquire", 411},
    {"Msg_Kill", 412},
    {"Msg_Hurl", 413},
    {"Forward", 414},
    {"Msg_Upload", 415},
    {"XPort", 416},
    {"Read_Individual", 417},
    {"Msg_CheckMail", 418},
    {"Msg_Change", 419},
    {"Msg_Tag", 420},
    {"Msg_Browse", 421},
    {"Msg_Current", 422},
    {"Msg_Edit_User", 423},
    {"Msg_Upload_QWK", 424},
    {"Msg_Kludges", 425},
    {"Msg_Unreceive", 426},
    {"Locate", 501},
    {"File_Titles", 502},
    {"Type", 503},
    {"Upload", 504},
    {"Download", 505},
    {"RAW", 506},
    {"File_Kill", 507},
    {"Contents", 508},
    {"File_Hurl", 509},
    {"Override_Path", 510},
    {"NewFiles", 511},
    {"File_Tag", 512},
    {"Chg_City", 601},
    {"Chg_Password", 602},
    {"Chg_Help", 603},
    {"Chg_Nulls", 604},
    {"Chg_Width", 605},
    {"Chg_Length", 606},
    {"Chg_Tabs", 607},
    {"Chg_More", 608},
    {"Chg_Video", 609},
    {"Chg_Editor", 610},
    {"Chg_Clear", 611},
    {"Chg_IBM", 612},
    {"Chg_Phone", 613},
    {"Chg_Alias", 614},
    {"Chg_RealName", 614},
    {"Chg_HotKeys", 615},
    {"Chg_Language", 616},
    {"Chg_UserList", 617},
    {"Chg_Protocol", 618},
    {"Chg_FSR", 619},
    {"Chg_Archiver", 620},
    {"Edit_Save", 701},
    {"Edit_Abort", 702},
    {"Edit_List", 703},
    {"Edit_Edit", 704},
    {"Edit_Insert", 705},
    {"Edit_Delete", 706},
    {"Edit_Continue", 707},
    {"Edit_To", 708},
    {"Edit_From", 709},
    {"Edit_Subj", 710},
    {"Edit_Handling", 711},
    {"Read_DiskFile", 712},
    {"Edit_Quote", 713},
    {"Who_Is_On", 801},
    {"Chat_Page", 802},
    {"Chat_CB", 803},
    {"Chat_Toggle", 804},
    {"Chat_Pvt", 805},
};

// The lookup works on a sorted table, so every test gets its table from here. It is returned by
// value and outlives the run state it was sorted in.
VerbTable sorted_table() {
  RunState state;
  sort_verb_table(state);
  return state.verb_table;
}

}  // namespace

TEST(VerbTable, EveryVerbGivesItsNumberInAnyCase) {
  // With equal counts, and each listed word found below, the table has no room for a verb the list
  // lacks. A verb added on one side only stops the build.
  static_assert(std::size(ALL_VERBS) == VERB_COUNT);
  VerbTable table = sorted_table();
  for (const Expected& e : ALL_VERBS) {
    // The word is tried as written and then in lower case, so neither the table's spelling nor the
    // list's may matter.
    EXPECT_EQ(lookup_verb(table, e.word), e.number) << e.word;
    std::string lower(e.word);
    // The cast is needed because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lookup_verb(table, lower), e.number) << lower;
  }
}

// A result of 0 means no such verb, which is unambiguous because no verb in the list has that
// number.
TEST(VerbTable, OnlyWholeVerbsMatch) {
  VerbTable table = sorted_table();
  // The words include beginnings of verbs, a verb with one letter more, empty text, one word that
  // sorts before all verbs and one after, a trailing tab, and a byte above 127, which is negative
  // where char is signed.
  for (const char* word : {"display", "display_menus", "", "a", "zzz", "chg_", "xtern_os",
                           "goodbye\t", "\xE9tat", "_"})
    EXPECT_EQ(lookup_verb(table, word), 0) << word;
}

TEST(VerbTable, ArgumentVerbs) {
  // The rule goes by number, so the three words for 202 agree. The numbers left out matter as
  // much: 103 to 106 and 108 lie among the others and take no argument.
  const std::set<uint16_t> takes = {101, 102, 107, 109, 110, 111, 201, 202, 203, 204, 205};
  // All verbs are asked, not just those in the set, so one that wrongly claims an argument fails
  // too.
  for (const Expected& e : ALL_VERBS)
    EXPECT_EQ(verb_takes_argument(e.number), takes.count(e.number) == 1) << e.word;
}
