// The menu command verbs and their command numbers, sorted once a run for lookup by name.
#include "core/verb_table.h"

#include <algorithm>

#include "core/ascii.h"
#include "core/run_state.h"

namespace {

// Names must be lower case and unique, but numbers may repeat: xtern_dos, xtern_os2 and
// xtern_shell all give 202, and chg_alias and chg_realname both give 614. VERB_COUNT has to change
// along with the rows, because a shortfall would compile and leave entries with empty names.
constexpr std::array<Verb, VERB_COUNT> VERBS_BY_NUMBER = {{
    {"display_menu", 101},
    {"display_file", 102},
    {"message", 103},
    {"file", 104},
    {"other", 105},
    {"press_enter", 106},
    {"key_poke", 107},
    {"clear_stacked", 108},
    {"if", 109},
    {"menupath", 110},
    {"area_change", 111},
    {"cls", 112},
    {"xtern_erlvl", 201},
    {"xtern_dos", 202},
    {"xtern_os2", 202},
    {"xtern_shell", 202},
    {"xtern_run", 203},
    {"xtern_chain", 204},
    {"xtern_concur", 205},
    {"goodbye", 301},
    {"statistics", 302},
    {"yell", 303},
    {"userlist", 304},
    {"version", 305},
    {"user_editor", 306},
    {"leave_comment", 307},
    {"cliorv", 308},
    {"same_direction", 401},
    {"read_next", 402},
    {"read_previous", 403},
    {"enter_message", 404},
    {"msg_reply", 405},
    {"read_nonstop", 406},
    {"read_original", 407},
    {"read_reply", 408},
    {"msg_list", 409},
    {"msg_scan", 410},
    {"msg_inquire", 411},
    {"msg_kill", 412},
    {"msg_hurl", 413},
    {"forward", 414},
    {"msg_upload", 415},
    {"xport", 416},
    {"read_individual", 417},
    {"msg_checkmail", 418},
    {"msg_change", 419},
    {"msg_tag", 420},
    {"msg_browse", 421},
    {"msg_current", 422},
    {"msg_edit_user", 423},
    {"msg_upload_qwk", 424},
    {"msg_kludges", 425},
    {"msg_unreceive", 426},
    {"locate", 501},
    {"file_titles", 502},
    {"type", 503},
    {"upload", 504},
    {"download", 505},
    {"raw", 506},
    {"file_kill", 507},
    {"contents", 508},
    {"file_hurl", 509},
    {"override_path", 510},
    {"newfiles", 511},
    {"file_tag", 512},
    {"chg_city", 601},
    {"chg_password", 602},
    {"chg_help", 603},
    {"chg_nulls", 604},
    {"chg_width", 605},
    {"chg_length", 606},
    {"chg_tabs", 607},
    {"chg_more", 608},
    {"chg_video", 609},
    {"chg_editor", 610},
    {"chg_clear", 611},
    {"chg_ibm", 612},
    {"chg_phone", 613},
    {"chg_alias", 614},
    {"chg_realname", 614},
    {"chg_hotkeys", 615},
    {"chg_language", 616},
    {"chg_userlist", 617},
    {"chg_protocol", 618},
    {"chg_fsr", 619},
    {"chg_archiver", 620},
    {"edit_save", 701},
    {"edit_abort", 702},
    {"edit_list", 703},
    {"edit_edit", 704},
    {"edit_insert", 705},
    {"edit_delete", 706},
    {"edit_continue", 707},
    {"edit_to", 708},
    {"edit_from", 709},
    {"edit_subj", 710},
    {"edit_handling", 711},
    {"read_diskfile", 712},
    {"edit_quote", 713},
    {"who_is_on", 801},
    {"chat_page", 802},
    {"chat_cb", 803},
    {"chat_toggle", 804},
    {"chat_pvt", 805},
}};

// The unsigned result keeps characters above 127 after the ASCII ones, the same order that
// string_view uses when the table is sorted.
unsigned char lower(char c) { return static_cast<unsigned char>(ascii_lower(c)); }

// Negative, zero or positive as the word sorts before, equal to or after the verb name,
// comparing both lower-cased; the end of a text sorts before any character.
int compare_lowered(std::string_view word, std::string_view name) {
  // Running to the longer length stops a prefix from counting as a match: "file" against
  // "file_hurl" compares 0 with '_' at index 4 and sorts before it.
  size_t n = std::max(word.size(), name.size());
  for (size_t i = 0; i < n; ++i) {
    int a = i < word.size() ? lower(word[i]) : 0;
    int b = i < name.size() ? lower(name[i]) : 0;
    if (a != b) return a - b;
  }
  return 0;
}

}  // namespace

VerbTable unsorted_verb_table() {
  return VerbTable{VERBS_BY_NUMBER};
}

void sort_verb_table(RunState& state) {
  // The order never changes, so a process sorts once and each run takes a copy.
  static const VerbTable sorted = [] {
    VerbTable table = unsorted_verb_table();
    // This order must agree with compare_lowered. The underscore sorts before the lower-case
    // letters but after the upper-case ones, so folding to upper case in only one of the two
    // places would make the search miss verbs.
    std::sort(table.verbs.begin(), table.verbs.end(),
              [](const Verb& a, const Verb& b) { return a.name < b.name; });
    return table;
  }();
  state.verb_table = sorted;
}

uint16_t lookup_verb(const VerbTable& table, std::string_view word) {
  size_t low = 0;
  size_t high = table.verbs.size();
  // The match, if there is one, lies in [low, high). mid stays below high, so leaving it out when
  // the word sorts earlier, or starting at mid + 1 when it sorts later, shrinks the range each
  // time. With 104 verbs this takes at most seven comparisons.
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    int c = compare_lowered(word, table.verbs[mid].name);
    if (c == 0) return table.verbs[mid].number;
    if (c > 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // No verb has the number 0, so it can stand for an unknown word.
  return 0;
}

bool verb_takes_argument(uint16_t command) {
  // Testing numbers instead of names gives verbs that share a number the same answer. A new
  // argument verb outside 201 to 205 must be added here, and 0 from a failed lookup yields false.
  constexpr uint16_t MENU_ARGUMENT_VERBS[] = {101, 102, 107, 109, 110, 111};
  return (command >= 201 && command <= 205) ||
         std::ranges::find(MENU_ARGUMENT_VERBS, command) != std::end(MENU_ARGUMENT_VERBS);
}
