// The Session section: logon rules, privilege classes, uploads, the mail checker, editors and
// chat, formats, and where the area files and menus are. "define" and "upload" are in
// session_define.cpp, the display files of "uses" and "file" in session_uses.cpp.
#include "core/ascii.h"
#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"
#include "params/session_statements.h"
#include "params/uses_file_check.h"

namespace {

// This marker is stored in logon_priv in place of a privilege level, so code that reads the field
// has to tell it from a real level.
constexpr int16_t LOGON_PREREGISTERED = 30000;

void logon_preregistered(RunState& state, std::string&) {
  state.prm.logon_priv = LOGON_PREREGISTERED;
}

void print_logon_level(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  if (r.logon_priv == LOGON_PREREGISTERED)
    out.statement("logon_priv", "Logon Preregistered");
  else
    out.priv("logon_priv", r.logon_priv, out.defaults().logon_priv, "Logon Level");
}

void yell(RunState& state, std::string& line) {
  if (same_word(nth_word(line, 2), "off")) {
    state.prm.yell_enabled = 0;
  } else {
    constexpr std::string_view MOVED =
        "\n\aWarning!  Yell events have been moved from ORV.CTL to\nEVENTSxx.BBS.\n";
    state.console.print(MOVED);
    report_diagnostic(state, Severity::warning, MOVED);
  }
}

void print_yell(PrmStatementOut& out) {
  uint8_t yell = out.prm().yell_enabled;
  if (yell == 0)
    out.statement("yell_enabled", "Yell Off");
  else if (yell != 1)
    out.keep("yell_enabled", std::to_string(yell), "\"Yell Off\" stores 0");
}

void charset(RunState& state, std::string& line) {
  std::string_view set = nth_word(line, 2);
  if (same_word(set, "swedish")) {
    state.prm.charset = 1;
  } else if (same_word(set, "chinese")) {
    state.prm.charset = 2;
    state.prm.flags2 |= FLAG2_GLOBAL;
  } else {
    report_unknown_word(state, line, 2);
  }
}

// "Charset Chinese" sets the Global bit too.
void print_charset(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  out.choice("charset", r.charset, out.defaults().charset, prm_names::charsets, "Charset");
  if (r.charset == 2 && !(r.flags2 & FLAG2_GLOBAL))
    out.keep("flags2", "0x0200 clear", "\"Charset Chinese\" sets it");
  if (r.charset != 2) out.bit(r.flags2, FLAG2_GLOBAL, "Global");
}

void save_directories(RunState& state, std::string& line) {
  for (char c : nth_word(line, 3)) {
    char upper = ascii_upper(c);
    if (upper >= 'A' && upper <= 'Z') {
      int n = upper - 'A';
      state.prm.save_dirs_drives[n / 8] |= static_cast<uint8_t>(1u << (n % 8));
    } else {
      warn(state, cformat("\n\aInvalid drive `%c' specified on line %d of CTL file!\n", c,
                          line_number(state)));
    }
  }
}

void print_save_directories(PrmStatementOut& out) {
  const auto& bytes = out.prm().save_dirs_drives;
  std::string letters;
  uint32_t rest = 0;
  for (size_t bit = 0; bit < 32; ++bit) {
    if (!(bytes[bit / 8] & (1u << (bit % 8)))) continue;
    if (bit < 26)
      letters += static_cast<char>('A' + bit);
    else
      rest |= 1u << bit;
  }
  if (!letters.empty()) out.statement("save_dirs_drives", "Save Directories " + letters);
  if (rest != 0)
    out.keep("save_dirs_drives", cformat("bits 0x%08X", rest), "no drive letter sets them");
}

// The menus the Session names are recorded for the cross-reference checks.
void edit_menu(RunState& state, std::string& line) {
  state.prm.edit_menu = heap_add_text(state, nth_word(line, 3));
  record_session_menu(state, MenuReferenceKind::edit_menu, line, nth_word(line, 3));
}

void first_menu(RunState& state, std::string& line) {
  state.prm.first_menu = heap_add_text(state, nth_word(line, 3));
  record_session_menu(state, MenuReferenceKind::first_menu, line, nth_word(line, 3));
}

constexpr PrmStatement parsed_by(PrmStatement row, void (*parse)(RunState&, std::string&)) {
  row.parse = parse;
  return row;
}

constexpr std::string_view OFF_WORD[] = {"off"};
constexpr WordPlace OFF_PLACE[] = {{0, OFF_WORD}};
constexpr std::string_view CHARSET_WORDS[] = {"swedish", "chinese"};
constexpr WordPlace CHARSET_PLACE[] = {{0, CHARSET_WORDS}};
constexpr std::string_view DEFINE_KINDS[] = {"cume", "time", "logon", "file"};
constexpr std::string_view DEFINE_FILE_KINDS[] = {"limit", "ratio", "baud"};
constexpr WordPlace DEFINE_PLACES[] = {{3, DEFINE_KINDS}, {4, DEFINE_FILE_KINDS}};
constexpr std::string_view EXTENSION_WORD[] = {"extension"};
constexpr WordPlace EXTENSION_PLACE[] = {{0, EXTENSION_WORD}};
constexpr WordPlace DATE_FORMAT_PLACE[] = {{0, FILE_DATE_FORMAT_WORDS}};

constexpr PrmStatement flag(std::string_view words, uint16_t PrmRecord::*field, uint16_t bit,
                            std::string_view summary) {
  return {.words = words,
          .form = ValueForm::Flag,
          .field = {.u16 = field},
          .summary = summary,
          .bit = bit};
}

constexpr PrmStatement number(std::string_view words, PrmField field, std::string_view summary,
                              int fillers = 0) {
  return {.words = words,
          .form = ValueForm::Number,
          .field = field,
          .summary = summary,
          .fillers = fillers};
}

constexpr PrmStatement level(std::string_view words, int16_t PrmRecord::*field,
                             std::string_view summary, int fillers = 0) {
  return {.words = words,
          .form = ValueForm::Priv,
          .field = {.i16 = field},
          .summary = summary,
          .fillers = fillers};
}

constexpr PrmStatement text(std::string_view words, uint16_t PrmRecord::*field, TextForm form,
                            std::string_view summary, int fillers = 0) {
  return {.words = words,
          .form = ValueForm::Text,
          .field = {.u16 = field},
          .summary = summary,
          .fillers = fillers,
          .text = form};
}

// A row another row of the statement writes back.
constexpr PrmStatement also(PrmStatement row) {
  row.print = printed_by_another_row;
  return row;
}

// A writer default: the text the parameter file writer stores when no statement set it.
constexpr PrmStatement unless_set(PrmStatement row, std::string_view writer_default) {
  row.writer_default = writer_default;
  return row;
}

// A display or help file of "uses" (which checks that it exists) and "file".
template <uint16_t PrmRecord::*Field>
constexpr PrmStatement uses(std::string_view words, bool printed = true) {
  PrmStatement row{.words = words,
                   .form = ValueForm::Text,
                   .field = {.u16 = Field},
                   .summary = "a display or help file; it must exist",
                   .text = TextForm::Qualified,
                   .parse = [](RunState& s, std::string& line) { uses_file(s, line, Field); }};
  return printed ? row : also(row);
}

template <uint16_t PrmRecord::*Field>
constexpr PrmStatement file(std::string_view words) {
  return also({.words = words,
               .form = ValueForm::Text,
               .field = {.u16 = Field},
               .summary = "the same as Uses, with no check that the file exists",
               .text = TextForm::Qualified,
               .parse = [](RunState& s, std::string& line) { file_file(s, line, Field); }});
}

constexpr PrmStatement ignored(std::string_view words, std::string_view summary) {
  return {.words = words, .form = ValueForm::Ignored, .summary = summary};
}

// clang-format off
constexpr PrmStatement SESSION_STATEMENTS[] = {
    // Logon and the privilege classes.
    {.words = "Logon Level", .form = ValueForm::Priv, .field = {.i16 = &PrmRecord::logon_priv},
     .summary = "the level a new caller gets", .print = print_logon_level},
    {.words = "Logon Preregistered", .summary = "new callers are not let on",
     .parse = logon_preregistered, .print = printed_by_another_row},
    number("Logon TimeLimit", {.i16 = &PrmRecord::logon_time_limit},
           "the minutes a caller has to log on"),
    number("Min Logon Baud", {.i16 = &PrmRecord::min_logon_baud},
           "the lowest speed a caller may log on at", 1),
    number("Min Nontty Baud", {.i16 = &PrmRecord::min_nontty_baud},
           "the lowest speed for the full-screen modes", 1),
    {.words = "Define", .summary = "a limit of a privilege class: Time, Cume, File Limit, File "
                                   "Ratio, File Baud or Logon Baud",
     .parse = session_define, .print = print_session_define, .words_taken = DEFINE_PLACES},
    number("Ratio Threshold", {.i16 = &PrmRecord::ratio_threshold},
           "the downloads before the file ratio counts"),
    {.words = "UserList Minimum", .form = ValueForm::Priv,
     .field = {.i16 = &PrmRecord::userlist_lowest_priv},
     .summary = "the lowest level the user list shows", .rest = true},
    {.words = "UserList Maximum", .form = ValueForm::Priv,
     .field = {.i16 = &PrmRecord::userlist_highest_priv},
     .summary = "the highest level the user list shows", .rest = true},
    number("After Call Exit", {.u8 = &PrmRecord::after_call_exit},
           "the errorlevel after each call", 1),
    // Uploads and mail.
    {.words = "Upload Check Dupes", .summary = "uploads are checked against the files there; "
                                               "Extension: with the extension",
     .parse = upload_check_dupes, .print = print_upload_check_dupes,
     .words_taken = EXTENSION_PLACE},
    {.words = "Upload Check Dupe", .summary = "the same as Upload Check Dupes",
     .parse = upload_check_dupes, .print = printed_by_another_row,
     .words_taken = EXTENSION_PLACE},
    text("Upload Check Virus", &PrmRecord::virus_check_program, TextForm::FileWord,
         "the program that checks uploads"),
    {.words = "Upload Reward", .field = {.i16 = &PrmRecord::upload_reward},
     .summary = "the download time given back for an upload, with a trailing %",
     .parse = upload_reward, .print = print_upload_reward},
    text("Upload Log", &PrmRecord::upload_log_file, TextForm::File, "the log of uploads"),
    level("Upload .Bbs Level", &PrmRecord::upload_bbs_priv,
          "the level whose uploads go into FILES.BBS", 1),
    {.words = "Upload Space Free", .summary = "the disk space uploads must leave free",
     .parse = upload_space_free, .print = print_upload_space_free},
    level("MailChecker Kill", &PrmRecord::mailchecker_kill_priv,
          "the lowest level the mail checker offers to kill mail"),
    level("MailChecker Reply", &PrmRecord::mailchecker_reply_priv,
          "the lowest level the mail checker offers to reply"),
    {.words = "Kill Private", .form = ValueForm::Choice, .field = {.u8 = &PrmRecord::kill_private},
     .summary = "whether private mail is killed once read: Never, Ask or Always",
     .choices = prm_names::kill_private_modes},
    // Options.
    flag("No RealName", &PrmRecord::flags, FLAG_NO_REALNAME, "turns the no realname option on"),
    ignored("No Hogging", "accepted for old control files"),
    level("No FilesBbs Download", &PrmRecord::filesbbs_download_priv,
          "the lowest level that may download files not in FILES.BBS"),
    flag("Ask Phone", &PrmRecord::flags, FLAG_ASK_PHONE, "new callers are asked their phone"),
    flag("Ask Alias", &PrmRecord::flags, FLAG_ASK_ALIAS, "new callers are asked an alias"),
    also(flag("Ask Real", &PrmRecord::flags, FLAG_ASK_ALIAS, "the same as Ask Alias")),
    flag("Alias System", &PrmRecord::flags, FLAG_ALIAS_SYSTEM, "turns the alias system on"),
    flag("Edit Disable UserList", &PrmRecord::flags, FLAG_EDIT_DISABLE_USERLIST,
         "the editor offers no user list"),
    flag("Edit Disable Orved", &PrmRecord::flags, FLAG_EDIT_DISABLE_ORVED,
         "the full-screen editor is not offered"),
    also(flag("Edit Disable Quillo", &PrmRecord::flags, FLAG_EDIT_DISABLE_ORVED,
              "the same as Edit Disable Orved")),
    flag("Local Input", &PrmRecord::flags2, FLAG2_LOCAL_INPUT, "turns the local input option on"),
    flag("Chat Capture", &PrmRecord::flags2, FLAG2_CHAT_CAPTURE, "chats are captured"),
    number("External Protocol Errorlevel", {.i16 = &PrmRecord::protocol_exit_errorlevel},
           "the errorlevel of an external protocol"),
    also(number("External BatchProtocol Errorlevel",
                {.i16 = &PrmRecord::protocol_exit_errorlevel},
                "the same as External Protocol Errorlevel")),
    also(number("External BatchExitProtocol Errorlevel",
                {.i16 = &PrmRecord::protocol_exit_errorlevel},
                "the same as External Protocol Errorlevel")),
    also(number("External ExitProtocol Errorlevel",
                {.i16 = &PrmRecord::protocol_exit_errorlevel},
                "the same as External Protocol Errorlevel")),
    {.words = "Yell", .field = {.u8 = &PrmRecord::yell_enabled},
     .summary = "Yell Off turns paging the sysop off; other yell lines are reported as moved",
     .parse = yell, .print = print_yell, .words_taken = OFF_PLACE},
    number("Input Value", {.u8 = &PrmRecord::input_value}, "the input value (low 8 bits kept)", 1),
    number("FileList Margin", {.u8 = &PrmRecord::filelist_margin},
           "the margin of the file lists", 1),
    {.words = "Charset", .field = {.u8 = &PrmRecord::charset},
     .summary = "the character set: Swedish, or Chinese (which also sets Global)",
     .parse = charset, .print = print_charset, .words_taken = CHARSET_PLACE},
    also(flag("Global", &PrmRecord::flags2, FLAG2_GLOBAL, "turns the global option on")),
    {.words = "Save Directories", .summary = "the drives whose directories are saved",
     .parse = save_directories, .print = print_save_directories},
    flag("Arrow", &PrmRecord::flags2, FLAG2_ARROW, "turns the arrow option on"),
    flag("Compatible", &PrmRecord::flags, FLAG_COMPATIBLE, "turns the compatible option on"),
    flag("StatusLine", &PrmRecord::flags, FLAG_STATUSLINE, "turns the status line on"),
    flag("Single", &PrmRecord::flags2, FLAG2_SINGLE, "turns the single option on"),
    ignored("App", "a line for another program"),
    ignored("Application", "a line for another program"),
    // The display and help files; where several kinds share a field, the first is written.
    {.words = "Uses Welcome", .form = ValueForm::Text, .field = {.u16 = &PrmRecord::welcome_file},
     .summary = "the welcome file; also the rookie and second new-user file while unset",
     .text = TextForm::Qualified, .parse = uses_welcome, .print = print_welcome},
    uses<&PrmRecord::logo_file>("Uses Logo"),
    uses<&PrmRecord::application_file>("Uses Application"),
    uses<&PrmRecord::newuser1_file>("Uses NewUser1"),
    uses<&PrmRecord::newuser2_file>("Uses NewUser2", false),
    uses<&PrmRecord::rookie_file>("Uses Rookie", false),
    uses<&PrmRecord::quote_file>("Uses Quote"),
    uses<&PrmRecord::daylimit_file>("Uses DayLimit"),
    uses<&PrmRecord::timewarn_file>("Uses TimeWarn"),
    uses<&PrmRecord::tooslow_file>("Uses TooSlow"),
    uses<&PrmRecord::locatehelp_file>("Uses LocateHelp"),
    uses<&PrmRecord::contentshelp_file>("Uses ContentsHelp"),
    uses<&PrmRecord::xferbaud_file>("Uses XferBaud"),
    uses<&PrmRecord::fileareas_file>("Uses FileAreas"),
    uses<&PrmRecord::msgareas_file>("Uses MsgAreas"),
    uses<&PrmRecord::fse_help_file>("Uses OpedHelp", false),
    uses<&PrmRecord::fse_help_file>("Uses QuilloHelp", false),
    uses<&PrmRecord::fse_help_file>("Uses OrvedHelp"),
    uses<&PrmRecord::line_editor_help_file>("Uses LoreHelp"),
    uses<&PrmRecord::line_editor_help_file>("Uses DrabHelp", false),
    uses<&PrmRecord::replacehelp_file>("Uses ReplaceHelp"),
    uses<&PrmRecord::inquirehelp_file>("Uses InquireHelp"),
    uses<&PrmRecord::leaving_file>("Uses Leaving"),
    uses<&PrmRecord::returning_file>("Uses Returning"),
    uses<&PrmRecord::byebye_file>("Uses ByeBye"),
    uses<&PrmRecord::barricade_file>("Uses Barricade"),
    uses<&PrmRecord::badlogon_file>("Uses BadLogon"),
    uses<&PrmRecord::nospace_file>("Uses NoSpace"),
    uses<&PrmRecord::beginchat_file>("Uses BeginChat"),
    uses<&PrmRecord::endchat_file>("Uses EndChat"),
    uses<&PrmRecord::shell_leaving_file>("Uses Shell_Leaving"),
    uses<&PrmRecord::shell_returning_file>("Uses Shell_Returning"),
    uses<&PrmRecord::nomail_file>("Uses NoMail"),
    uses<&PrmRecord::notfound_file>("Uses NotFound"),
    uses<&PrmRecord::cant_enter_area_file>("Uses Cant_Enter_Area"),
    uses<&PrmRecord::filename_format_file>("Uses FileName_Format"),
    uses<&PrmRecord::scanhelp_file>("Uses ScanHelp"),
    uses<&PrmRecord::protocoldump_file>("Uses ProtocolDump"),
    uses<&PrmRecord::tunes_file>("Uses Tunes"),
    uses<&PrmRecord::listhelp_file>("Uses ListHelp"),
    {.words = "Uses", .summary = "another kind: reported, its file still looked for",
     .parse = uses_other_kind, .print = printed_by_another_row},
    also({.words = "File Welcome", .form = ValueForm::Text,
          .field = {.u16 = &PrmRecord::welcome_file},
          .summary = "the same as Uses Welcome, with no check that the file exists",
          .text = TextForm::Qualified, .parse = file_welcome}),
    file<&PrmRecord::logo_file>("File Logo"),
    file<&PrmRecord::application_file>("File Application"),
    file<&PrmRecord::newuser1_file>("File NewUser1"),
    file<&PrmRecord::newuser2_file>("File NewUser2"),
    file<&PrmRecord::rookie_file>("File Rookie"),
    file<&PrmRecord::quote_file>("File Quote"),
    file<&PrmRecord::daylimit_file>("File DayLimit"),
    file<&PrmRecord::timewarn_file>("File TimeWarn"),
    file<&PrmRecord::tooslow_file>("File TooSlow"),
    file<&PrmRecord::locatehelp_file>("File LocateHelp"),
    file<&PrmRecord::contentshelp_file>("File ContentsHelp"),
    file<&PrmRecord::xferbaud_file>("File XferBaud"),
    file<&PrmRecord::fileareas_file>("File FileAreas"),
    file<&PrmRecord::msgareas_file>("File MsgAreas"),
    file<&PrmRecord::fse_help_file>("File OpedHelp"),
    file<&PrmRecord::fse_help_file>("File QuilloHelp"),
    file<&PrmRecord::fse_help_file>("File OrvedHelp"),
    file<&PrmRecord::line_editor_help_file>("File LoreHelp"),
    file<&PrmRecord::line_editor_help_file>("File DrabHelp"),
    file<&PrmRecord::replacehelp_file>("File ReplaceHelp"),
    file<&PrmRecord::inquirehelp_file>("File InquireHelp"),
    file<&PrmRecord::leaving_file>("File Leaving"),
    file<&PrmRecord::returning_file>("File Returning"),
    file<&PrmRecord::byebye_file>("File ByeBye"),
    file<&PrmRecord::barricade_file>("File Barricade"),
    file<&PrmRecord::badlogon_file>("File BadLogon"),
    file<&PrmRecord::nospace_file>("File NoSpace"),
    file<&PrmRecord::beginchat_file>("File BeginChat"),
    file<&PrmRecord::endchat_file>("File EndChat"),
    file<&PrmRecord::shell_leaving_file>("File Shell_Leaving"),
    file<&PrmRecord::shell_returning_file>("File Shell_Returning"),
    file<&PrmRecord::nomail_file>("File NoMail"),
    file<&PrmRecord::notfound_file>("File NotFound"),
    file<&PrmRecord::cant_enter_area_file>("File Cant_Enter_Area"),
    file<&PrmRecord::filename_format_file>("File FileName_Format"),
    file<&PrmRecord::scanhelp_file>("File ScanHelp"),
    file<&PrmRecord::protocoldump_file>("File ProtocolDump"),
    file<&PrmRecord::tunes_file>("File Tunes"),
    file<&PrmRecord::listhelp_file>("File ListHelp"),
    {.words = "File Date Automatic", .summary = "file dates are taken from the files, in the "
                                                "format given (mm-dd-yy when none is)",
     .parse = file_date, .print = print_file_date, .words_taken = DATE_FORMAT_PLACE},
    {.words = "File Date None", .summary = "file dates are written by hand, in the format given",
     .parse = file_date, .print = printed_by_another_row, .words_taken = DATE_FORMAT_PLACE},
    {.words = "File Date Manual", .summary = "the same as File Date None",
     .parse = file_date, .print = printed_by_another_row, .words_taken = DATE_FORMAT_PLACE},
    // Format words accepted in the mode's place for old control files; they change nothing.
    ignored("File Date yymmdd", "accepted for old control files"),
    ignored("File Date mm/dd/yy", "accepted for old control files"),
    ignored("File Date mm-dd-yy", "accepted for old control files"),
    ignored("File Date dd", "accepted for old control files"),
    {.words = "File", .summary = "another kind: reported", .parse = file_other_kind,
     .print = printed_by_another_row},
    // Formats, editors and names. The writer's defaults are stored in this order.
    text("Format Time", &PrmRecord::time_format, TextForm::Rest, "the format of times"),
    text("Format Date", &PrmRecord::date_format, TextForm::Rest, "the format of dates"),
    text("Format MsgHeader", &PrmRecord::msg_header_format, TextForm::Rest,
         "the format of a message list's header"),
    text("Format MsgFormat", &PrmRecord::msg_format, TextForm::Rest,
         "the format of a message list's line"),
    text("Format MsgFooter", &PrmRecord::msg_footer_format, TextForm::Rest,
         "the format of a message list's footer"),
    text("Format FileHeader", &PrmRecord::file_header_format, TextForm::Rest,
         "the format of a file list's header"),
    text("Format FileFormat", &PrmRecord::file_format, TextForm::Rest,
         "the format of a file list's line"),
    text("Format FileFooter", &PrmRecord::file_footer_format, TextForm::Rest,
         "the format of a file list's footer"),
    text("Chat External", &PrmRecord::chat_program, TextForm::Rest, "the external chat program"),
    text("Local Editor", &PrmRecord::local_editor, TextForm::Rest, "the sysop's local editor"),
    parsed_by(text("Edit Menu", &PrmRecord::edit_menu, TextForm::Word,
                   "the menu of the message editor"),
              edit_menu),
    text("Comment Area", &PrmRecord::comment_area, TextForm::Word,
         "the area of comments to the sysop", 1),
    unless_set(text("Area Change Keys", &PrmRecord::area_change_keys, TextForm::UpperWord,
                    "the keys that change to the previous and next area and list them", 1),
               "[]?"),
    unless_set(text("Highest MsgArea", &PrmRecord::highest_msg_area, TextForm::Word,
                    "the highest message area name"),
               "ZZZZZZZZZZ"),
    unless_set(text("Highest FileArea", &PrmRecord::highest_file_area, TextForm::Word,
                    "the highest file area name"),
               "ZZZZZZZZZZ"),
    unless_set(text("First Message Area", &PrmRecord::first_msg_area, TextForm::Word,
                    "the message area a caller starts in", 1),
               "1"),
    unless_set(text("First File Area", &PrmRecord::first_file_area, TextForm::Word,
                    "the file area a caller starts in", 1),
               "1"),
    parsed_by(text("First Menu", &PrmRecord::first_menu, TextForm::Word,
                   "the menu a caller starts in"),
              first_menu),
    {.words = "Menu Path", .form = ValueForm::Text, .field = {.u16 = &PrmRecord::menu_path},
     .summary = "the directory of the menu files; offered for creation",
     .text = TextForm::Dir, .offer_creation = true},
    text("Area Data", &PrmRecord::area_data_file, TextForm::FileWord, "the area file"),
    text("Area Index", &PrmRecord::area_index_file, TextForm::FileWord, "the area index file"),
    text("ProtocolCtl", &PrmRecord::protocol_ctl_file, TextForm::FileWord,
         "the protocol control file"),
};
// clang-format on

}  // namespace

std::span<const PrmStatement> session_statements() {
  return SESSION_STATEMENTS;
}

void parse_session_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view) {
    return run_statement_rows(SESSION_STATEMENTS, state, line);
  });
}
