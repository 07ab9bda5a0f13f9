// The Session section from the parameter record.
#include <algorithm>
#include <tuple>

#include "core/console.h"
#include "core/prm_heap.h"
#include "dump/ctl_prm_lines.h"

namespace {

// A special value of logon_priv, which has a statement of its own instead of a level name;
// logon_and_limits tests for it before it looks for a level.
constexpr int16_t LOGON_PREREGISTERED = 30000;
// This bit belongs to flags, while the FLAG2 constants belong to flags2. FLAG2_GLOBAL has the same
// value, so the two must not be exchanged.
constexpr uint16_t FLAG_FILE_DATE_AUTOMATIC = 0x0200;
constexpr uint16_t FLAG2_DUPES = 0x0080;
constexpr uint16_t FLAG2_DUPES_EXTENSION = 0x0100;
constexpr uint16_t FLAG2_GLOBAL = 0x0200;

// The member pointer lets one loop in files_and_texts read every display file's heap offset; the
// field name is what the statement is reported under.
struct UsesKind {
  uint16_t PrmRecord::*field;
  std::string_view field_name;
  std::string_view statement;
};

// The display and help files; where several kinds share a field, the first kind is written.
constexpr UsesKind USES_KINDS[] = {
    {&PrmRecord::logo_file, "logo_file", "Uses Logo"},
    {&PrmRecord::application_file, "application_file", "Uses Application"},
    {&PrmRecord::newuser1_file, "newuser1_file", "Uses NewUser1"},
    {&PrmRecord::quote_file, "quote_file", "Uses Quote"},
    {&PrmRecord::daylimit_file, "daylimit_file", "Uses DayLimit"},
    {&PrmRecord::timewarn_file, "timewarn_file", "Uses TimeWarn"},
    {&PrmRecord::tooslow_file, "tooslow_file", "Uses TooSlow"},
    {&PrmRecord::locatehelp_file, "locatehelp_file", "Uses LocateHelp"},
    {&PrmRecord::contentshelp_file, "contentshelp_file", "Uses ContentsHelp"},
    {&PrmRecord::xferbaud_file, "xferbaud_file", "Uses XferBaud"},
    {&PrmRecord::fileareas_file, "fileareas_file", "Uses FileAreas"},
    {&PrmRecord::msgareas_file, "msgareas_file", "Uses MsgAreas"},
    {&PrmRecord::fse_help_file, "fse_help_file", "Uses OrvedHelp"},
    {&PrmRecord::line_editor_help_file, "line_editor_help_file", "Uses LoreHelp"},
    {&PrmRecord::replacehelp_file, "replacehelp_file", "Uses ReplaceHelp"},
    {&PrmRecord::inquirehelp_file, "inquirehelp_file", "Uses InquireHelp"},
    {&PrmRecord::leaving_file, "leaving_file", "Uses Leaving"},
    {&PrmRecord::returning_file, "returning_file", "Uses Returning"},
    {&PrmRecord::byebye_file, "byebye_file", "Uses ByeBye"},
    {&PrmRecord::barricade_file, "barricade_file", "Uses Barricade"},
    {&PrmRecord::badlogon_file, "badlogon_file", "Uses BadLogon"},
    {&PrmRecord::nospace_file, "nospace_file", "Uses NoSpace"},
    {&PrmRecord::beginchat_file, "beginchat_file", "Uses BeginChat"},
    {&PrmRecord::endchat_file, "endchat_file", "Uses EndChat"},
    {&PrmRecord::shell_leaving_file, "shell_leaving_file", "Uses Shell_Leaving"},
    {&PrmRecord::shell_returning_file, "shell_returning_file", "Uses Shell_Returning"},
    {&PrmRecord::nomail_file, "nomail_file", "Uses NoMail"},
    {&PrmRecord::notfound_file, "notfound_file", "Uses NotFound"},
    {&PrmRecord::cant_enter_area_file, "cant_enter_area_file", "Uses Cant_Enter_Area"},
    {&PrmRecord::filename_format_file, "filename_format_file", "Uses FileName_Format"},
    {&PrmRecord::scanhelp_file, "scanhelp_file", "Uses ScanHelp"},
    {&PrmRecord::protocoldump_file, "protocoldump_file", "Uses ProtocolDump"},
    {&PrmRecord::tunes_file, "tunes_file", "Uses Tunes"},
    {&PrmRecord::listhelp_file, "listhelp_file", "Uses ListHelp"},
};

// Like UsesKind, but with a text form for each row, because these values range from single words
// to whole lines and paths.
struct HeapStatement {
  uint16_t PrmRecord::*field;
  std::string_view field_name;
  std::string_view statement;
  TextForm form;
  std::string_view writer_default;  // the text the parameter file writer stores when unset
};

// A default in the last column has two effects: files_and_texts may leave the statement out, and
// LastStatementText stops counting the field. Adding or removing one therefore shifts the offset
// that the other defaults are compared with.
constexpr HeapStatement SESSION_TEXTS[] = {
    {&PrmRecord::time_format, "time_format", "Format Time", TextForm::Rest, {}},
    {&PrmRecord::date_format, "date_format", "Format Date", TextForm::Rest, {}},
    {&PrmRecord::msg_header_format, "msg_header_format", "Format MsgHeader", TextForm::Rest, {}},
    {&PrmRecord::msg_format, "msg_format", "Format MsgFormat", TextForm::Rest, {}},
    {&PrmRecord::msg_footer_format, "msg_footer_format", "Format MsgFooter", TextForm::Rest, {}},
    {&PrmRecord::file_header_format, "file_header_format", "Format FileHeader", TextForm::Rest, {}},
    {&PrmRecord::file_format, "file_format", "Format FileFormat", TextForm::Rest, {}},
    {&PrmRecord::file_footer_format, "file_footer_format", "Format FileFooter", TextForm::Rest, {}},
    {&PrmRecord::chat_program, "chat_program", "Chat External", TextForm::Rest, {}},
    {&PrmRecord::local_editor, "local_editor", "Local Editor", TextForm::Rest, {}},
    {&PrmRecord::edit_menu, "edit_menu", "Edit Menu", TextForm::Word, {}},
    {&PrmRecord::comment_area, "comment_area", "Comment Area", TextForm::Word, {}},
    {&PrmRecord::highest_msg_area, "highest_msg_area", "Highest MsgArea", TextForm::Word,
     "ZZZZZZZZZZ"},
    {&PrmRecord::highest_file_area, "highest_file_area", "Highest FileArea", TextForm::Word,
     "ZZZZZZZZZZ"},
    {&PrmRecord::first_msg_area, "first_msg_area", "First Message Area", TextForm::Word, "1"},
    {&PrmRecord::first_file_area, "first_file_area", "First File Area", TextForm::Word, "1"},
    {&PrmRecord::area_change_keys, "area_change_keys", "Area Change Keys", TextForm::UpperWord,
     "[]?"},
    {&PrmRecord::first_menu, "first_menu", "First Menu", TextForm::Word, {}},
    {&PrmRecord::menu_path, "menu_path", "Menu Path", TextForm::Dir, {}},
    {&PrmRecord::area_data_file, "area_data_file", "Area Data", TextForm::FileWord, {}},
    {&PrmRecord::area_index_file, "area_index_file", "Area Index", TextForm::FileWord, {}},
    {&PrmRecord::protocol_ctl_file, "protocol_ctl_file", "ProtocolCtl", TextForm::FileWord, {}},
    {&PrmRecord::upload_log_file, "upload_log_file", "Upload Log", TextForm::File, {}},
    {&PrmRecord::virus_check_program,
     "virus_check_program",
     "Upload Check Virus",
     TextForm::FileWord,
     {}},
};

// Indexed by file_date_format, so the range test of 0 to 3 in file_date has to match the number of
// entries.
constexpr std::string_view DATE_FORMATS[] = {"mm-dd-yy", "dd-mm-yy", "yy-mm-dd", "yymmdd"};

// Joins a flag bit and a format number into one statement. The bit set with format 2 gives "File
// Date Automatic yy-mm-dd", the bit clear with format 1 gives "File Date None dd-mm-yy", and the
// bit clear with format -1 gives plain "File Date None". The bit set with -1, or a format outside
// -1 to 3, has no statement and is kept as a comment.
void file_date(PrmLines& out) {
  const PrmRecord& r = out.prm();
  bool automatic = (r.flags & FLAG_FILE_DATE_AUTOMATIC) != 0;
  int16_t format = r.file_date_format;
  bool known = format >= 0 && format <= 3;
  std::string words;
  // Automatic dates in format 0 need no statement, so nothing is written for this pair.
  if (automatic && format == 0) return;
  if (automatic && known) {
    words = "File Date Automatic " + std::string(DATE_FORMATS[format]);
  } else if (!automatic && format == -1) {
    words = "File Date None";
  } else if (!automatic && known) {
    words = "File Date None " + std::string(DATE_FORMATS[format]);
  } else {
    out.part().keep(
        "file_date_format",
        std::to_string(format) + (automatic ? " with" : " without") + " flags bit 0x0200",
        "no \"File Date\" statement gives this pair");
    return;
  }
  out.part().statement("file_date_format", words);
}

// Welcome goes first, because its statement also fills the rookie and second new user files while
// they are empty.
void welcome_files(PrmLines& out) {
  const PrmRecord& r = out.prm();
  out.heap("welcome_file", r.welcome_file, "Uses Welcome", TextForm::Qualified);
  // "Uses Welcome" fills these two while they are empty; another file of theirs comes after it.
  for (auto [field, name, words] :
       {std::tuple{r.rookie_file, "rookie_file", "Uses Rookie"},
        std::tuple{r.newuser2_file, "newuser2_file", "Uses NewUser2"}}) {
    // Take a welcome file at offset 100. A field of 100 needs nothing, as Welcome gives it; a
    // field of 240 gets its own statement; a field of 0 cannot be had once Welcome is written, so
    // it is kept as a comment. With no welcome file, a field of 0 equals it and nothing is
    // written.
    if (r.welcome_file != 0 && field == 0)
      out.part().keep(name, "@0", "\"Uses Welcome\" sets it too");
    else if (field != r.welcome_file)
      out.heap(name, field, words, TextForm::Qualified);
  }
}

// Writes the entries in table order as "Define" statements, one for each limit that differs from a
// fresh ClassEntry. An entry that cannot be named by its level is kept whole in a single comment.
void class_table(PrmLines& out) {
  const PrmRecord& r = out.prm();
  const ClassEntry d{};
  size_t count = classes_to_define(out.board());
  for (size_t i = 0; i < count; ++i) {
    const ClassEntry& e = r.class_table[i];
    std::string name = "class_table[" + std::to_string(i) + "]";
    std::optional<std::string> level = priv_words(e.priv);
    bool repeated = false;
    // A statement finds its class by level, so a second entry with the level of an earlier one
    // cannot be told apart from it. Only the first entry of a level gets statements.
    for (size_t j = 0; j < i; ++j) repeated = repeated || r.class_table[j].priv == e.priv;
    if (!level || repeated) {
      out.part().keep(
          name,
          cformat("priv %d cume %d time %d file limit %d ratio %d baud %d logon %d", e.priv,
                  e.cume_time, e.call_time, e.file_limit, e.file_ratio, e.file_baud, e.logon_baud),
          level ? "\"Define\" takes one entry a level" : "no privilege name gives this level");
      continue;
    }
    std::string define = "Define " + *level;
    bool any = false;
    // Writes one limit and records in any that the class has been named, which decides whether the
    // closing "Time" statement is needed.
    auto limit = [&](int16_t value, int16_t default_value, std::string_view field,
                     std::string_view words) {
      if (value == default_value) return;
      out.part().statement(name + "." + std::string(field),
                           define + " " + std::string(words) + " " + std::to_string(value));
      any = true;
    };
    limit(e.call_time, d.call_time, "call_time", "Time");
    limit(e.cume_time, d.cume_time, "cume_time", "Cume");
    limit(e.file_limit, d.file_limit, "file_limit", "File Limit");
    limit(e.file_ratio, d.file_ratio, "file_ratio", "File Ratio");
    limit(e.file_baud, d.file_baud, "file_baud", "File Baud");
    limit(e.logon_baud, d.logon_baud, "logon_baud", "Logon Baud");
    // A class with only default limits is still taken into use, in its place in the table.
    if (!any) out.part().statement(name, define + " Time " + std::to_string(e.call_time));
  }
}

// The four bytes are one bit set with the lowest bit first: bit 10 is bit 2 of byte 1 and stands
// for K. Bits 0 and 3 set give "Save Directories AD".
void save_directories(PrmLines& out) {
  const auto& bytes = out.prm().save_dirs_drives;
  std::string letters;
  uint32_t rest = 0;
  for (size_t bit = 0; bit < 32; ++bit) {
    if (!(bytes[bit / 8] & (1u << (bit % 8)))) continue;
    // Bits 26 to 31 have no letter; they are gathered at their own positions and kept as one
    // hexadecimal value.
    if (bit < 26)
      letters += static_cast<char>('A' + bit);
    else
      rest |= 1u << bit;
  }
  if (!letters.empty()) out.part().statement("save_dirs_drives", "Save Directories " + letters);
  if (rest != 0)
    out.part().keep("save_dirs_drives", cformat("bits 0x%08X", rest), "no drive letter sets them");
}

void logon_and_limits(PrmLines& out) {
  const PrmRecord& r = out.prm();
  const PrmRecord& d = out.defaults();
  // Tested first, since 30000 marks a separate way of logging on and is not meant for the level
  // lookup in priv.
  if (r.logon_priv == LOGON_PREREGISTERED)
    out.part().statement("logon_priv", "Logon Preregistered");
  else
    out.priv("logon_priv", r.logon_priv, d.logon_priv, "Logon Level");
  out.number("logon_time_limit", r.logon_time_limit, d.logon_time_limit, "Logon TimeLimit");
  out.number("min_logon_baud", r.min_logon_baud, d.min_logon_baud, "Min Logon Baud");
  out.number("min_nontty_baud", r.min_nontty_baud, d.min_nontty_baud, "Min Nontty Baud");
  // The class definitions stand between the baud limits and the ratio threshold; each helper adds
  // to the same part, so the order of calls is the order of lines.
  class_table(out);
  out.number("ratio_threshold", r.ratio_threshold, d.ratio_threshold, "Ratio Threshold");
  out.priv("userlist_lowest_priv", r.userlist_lowest_priv, d.userlist_lowest_priv,
           "UserList Minimum");
  out.priv("userlist_highest_priv", r.userlist_highest_priv, d.userlist_highest_priv,
           "UserList Maximum");
  out.number("after_call_exit", r.after_call_exit, d.after_call_exit, "After Call Exit");
}

void uploads_and_mail(PrmLines& out) {
  const PrmRecord& r = out.prm();
  const PrmRecord& d = out.defaults();
  // The two bits go together: 0x0180 gives "Upload Check Dupes Extension" and 0x0080 alone gives
  // "Upload Check Dupes". 0x0100 alone matches neither statement, so it is kept.
  if (r.flags2 & FLAG2_DUPES)
    out.part().statement("flags2", (r.flags2 & FLAG2_DUPES_EXTENSION)
                                       ? "Upload Check Dupes Extension"
                                       : "Upload Check Dupes");
  else if (r.flags2 & FLAG2_DUPES_EXTENSION)
    out.part().keep("flags2", "0x0100 without 0x0080",
                    "\"Upload Check Dupes Extension\" sets both");
  // The suffix goes straight after the number, so a reward of 150 that is not the default reads
  // "Upload Reward 150%".
  out.number("upload_reward", r.upload_reward, d.upload_reward, "Upload Reward", "%");
  out.priv("upload_bbs_priv", r.upload_bbs_priv, d.upload_bbs_priv, "Upload .Bbs Level");
  out.number("upload_space_free", r.upload_space_free, d.upload_space_free, "Upload Space Free");
  out.priv("mailchecker_kill_priv", r.mailchecker_kill_priv, d.mailchecker_kill_priv,
           "MailChecker Kill");
  out.priv("mailchecker_reply_priv", r.mailchecker_reply_priv, d.mailchecker_reply_priv,
           "MailChecker Reply");
  out.choice("kill_private", r.kill_private, d.kill_private, prm_names::kill_private_modes,
             "Kill Private");
}

// Several switches here are single bits of flags or flags2, and the same mask may mean something
// else in the other field. The bit calls write only set bits and take no default, while number,
// priv and choice compare with the start-up record.
void options(PrmLines& out) {
  const PrmRecord& r = out.prm();
  const PrmRecord& d = out.defaults();
  out.bit(r.flags, 0x0008, "No RealName");
  out.priv("filesbbs_download_priv", r.filesbbs_download_priv, d.filesbbs_download_priv,
           "No FilesBbs Download");
  out.bit(r.flags, 0x0800, "Ask Phone");
  out.bit(r.flags, 0x8000, "Ask Alias");
  out.bit(r.flags, 0x4000, "Alias System");
  out.bit(r.flags, 0x0080, "Edit Disable UserList");
  out.bit(r.flags, 0x0100, "Edit Disable Orved");
  out.bit(r.flags2, 0x0008, "Local Input");
  out.bit(r.flags2, 0x0020, "Chat Capture");
  out.number("protocol_exit_errorlevel", r.protocol_exit_errorlevel, d.protocol_exit_errorlevel,
             "External Protocol Errorlevel");
  // Only 0 has a statement. The value 1 is passed over without a word, and any other value is kept
  // as a comment, because "Yell Off" could not bring it back.
  if (r.yell_enabled == 0)
    out.part().statement("yell_enabled", "Yell Off");
  else if (r.yell_enabled != 1)
    out.part().keep("yell_enabled", std::to_string(r.yell_enabled), "\"Yell Off\" stores 0");
  out.number("input_value", r.input_value, d.input_value, "Input Value");
  out.number("filelist_margin", r.filelist_margin, d.filelist_margin, "FileList Margin");
  out.choice("charset", r.charset, d.charset, prm_names::charsets, "Charset");
  // Charset 2 sets the global bit by itself. So with charset 2 a clear bit is the odd case and is
  // kept, while with any other charset a set bit needs its own "Global" statement.
  if (r.charset == 2 && !(r.flags2 & FLAG2_GLOBAL))
    out.part().keep("flags2", "0x0200 clear", "\"Charset Chinese\" sets it");
  if (r.charset != 2) out.bit(r.flags2, FLAG2_GLOBAL, "Global");
  save_directories(out);
  out.bit(r.flags2, 0x0004, "Arrow");
  out.bit(r.flags, 0x2000, "Compatible");
  out.bit(r.flags, 0x0400, "StatusLine");
  out.bit(r.flags2, 0x0400, "Single");
}

// The highest heap offset of the fields that no writer default fills: a writer default
// stored after it was stored by the parameter file writer, one before it by a statement.
class LastStatementText {
 public:
  // Stays 0 when no counted field is set, so any default text at a higher offset then counts as
  // stored by the writer.
  uint16_t offset = 0;
  template <class T>
  void field(const FieldInfo& f, const T& value) {
    // Fields of other kinds hold plain values that must not be taken for offsets. Fields with a
    // writer default are left out, since their own texts would otherwise raise the limit they are
    // measured against.
    if (f.kind == FieldKind::Heap && !filled_by_writer(f.name))
      offset = std::max<uint16_t>(offset, value);
  }
  // Each element is counted under the name of the array, so a text held in a table of offsets
  // raises the limit like that of a single field.
  template <class T, size_t N>
  void field(const FieldInfo& f, const std::array<T, N>& values) {
    for (const T& v : values) field(f, v);
  }
  // Raw bytes and nested records add nothing to the offset; these empty members are there for the
  // describe call to accept.
  template <size_t N>
  void bytes(const FieldInfo&, const std::array<uint8_t, N>&) {}
  template <class S, size_t N, class Describe>
  void records(const FieldInfo&, const std::array<S, N>&, size_t, Describe) {}

 private:
  // Looks the field up by its name in SESSION_TEXTS, so the names there must be spelled as the
  // record's description gives them.
  static bool filled_by_writer(std::string_view name) {
    for (const HeapStatement& s : SESSION_TEXTS)
      if (s.field_name == name && !s.writer_default.empty()) return true;
    return false;
  }
};

void files_and_texts(PrmLines& out) {
  const PrmRecord& r = out.prm();
  // A writer default is left to the writer where it stored it: after every statement's text,
  // or where its search finds the text anyway.
  LastStatementText last;
  // Has to run before the loop over SESSION_TEXTS, which compares each default's offset with the
  // result.
  PrmRecord::describe(r, last);
  PrmHeap heap;
  // heap_find works on a PrmHeap, so the board's heap bytes are copied into one; the smaller of
  // the two sizes keeps the copy inside its fixed array.
  heap.heap_used =
      std::min(out.board().heap.size(), heap.bytes.size());  // a parameter file's heap fits
  std::copy_n(out.board().heap.begin(), heap.heap_used, heap.bytes.begin());
  welcome_files(out);
  // Each row passes its offset to heap, which writes nothing for an unset field, so the table can
  // list every kind.
  for (const UsesKind& k : USES_KINDS)
    out.heap(k.field_name, r.*k.field, k.statement, TextForm::Qualified);
  file_date(out);
  for (const HeapStatement& s : SESSION_TEXTS) {
    uint16_t offset = r.*s.field;
    // Take a default of "1" and a last statement text at offset 420. At offset 500 it is skipped,
    // as the writer will store it again. At 300 it is skipped only if the search finds the text at
    // 300 itself; otherwise its statement is written, so that the text lands in the same place. A
    // text other than the default is always passed on to heap.
    if (!s.writer_default.empty() &&
        heap_text(out.board(), offset) == std::string(s.writer_default) &&
        (offset > last.offset || heap_find(heap, s.writer_default) == offset))
      continue;
    out.heap(s.field_name, offset, s.statement, s.form);
  }
}

}  // namespace

// The heading is written whatever follows, so the section exists even when every field has its
// default. PrmLines keeps references to the board and the part, and the four helpers write through
// it in the order of the calls; end_section must come after the last of them.
void write_session_part(const BoardFiles& board, CtlPart& part) {
  PrmLines out(board, part);
  part.line("Session");
  logon_and_limits(out);
  uploads_and_mail(out);
  options(out);
  files_and_texts(out);
  part.end_section();
}
