// The Session section: logon rules, privilege classes, uploads, the mail checker, editors and
// chat, formats, and where the area files and menus are. The "uses" and "file" statements
// are in session_uses.cpp, "define" and "upload" in session_define.cpp.
#include "core/ascii.h"
#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/section_parsers.h"
#include "core/statement_tables.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"
#include "params/session_statements.h"

namespace {

constexpr int16_t LOGON_PREREGISTERED = 30000;

constexpr WordValue KILL_PRIVATE_MODES[] = {{"never", 0}, {"ask", 1}, {"always", 2}};

constexpr std::string_view EXTERNAL_PROTOCOL_KINDS[] = {"protocol", "batchprotocol",
                                                        "batchexitprotocol", "exitprotocol"};

constexpr WordField FORMAT_KINDS[] = {
    {"time", &PrmRecord::time_format},
    {"date", &PrmRecord::date_format},
    {"msgheader", &PrmRecord::msg_header_format},
    {"msgformat", &PrmRecord::msg_format},
    {"msgfooter", &PrmRecord::msg_footer_format},
    {"fileheader", &PrmRecord::file_header_format},
    {"fileformat", &PrmRecord::file_format},
    {"filefooter", &PrmRecord::file_footer_format},
};

constexpr WordLevelField MIN_BAUD_KINDS[] = {{"logon", &PrmRecord::min_logon_baud},
                                             {"nontty", &PrmRecord::min_nontty_baud}};

constexpr WordLevelField USERLIST_KINDS[] = {{"minimum", &PrmRecord::userlist_lowest_priv},
                                             {"maximum", &PrmRecord::userlist_highest_priv}};

constexpr WordLevelField MAILCHECKER_KINDS[] = {{"kill", &PrmRecord::mailchecker_kill_priv},
                                                {"reply", &PrmRecord::mailchecker_reply_priv}};

constexpr WordField HIGHEST_KINDS[] = {{"msgarea", &PrmRecord::highest_msg_area},
                                       {"filearea", &PrmRecord::highest_file_area}};

// Word 2 names a number field; the number is word `n`.
void number_by_kind(RunState& state, std::string_view line, std::span<const WordLevelField> kinds,
                    int n) {
  if (const WordLevelField* k = find_row(kinds, nth_word(line, 2))) {
    state.prm.*k->field = parse_number(nth_word(line, n));
  } else {
    report_unknown_word(state, line, 2);
  }
}

// Word 2 names a privilege field; the level is `priv_word`.
void level_by_kind(RunState& state, std::string_view line, std::span<const WordLevelField> kinds,
                   std::string_view priv_word) {
  if (const WordLevelField* k = find_row(kinds, nth_word(line, 2))) {
    state.prm.*k->field = priv_level_from_name(state, priv_word);
  } else {
    report_unknown_word(state, line, 2);
  }
}

// Word 2 names a text field; `text` is stored into it.
void text_by_kind(RunState& state, std::string_view line, std::span<const WordField> kinds,
                  std::string_view text) {
  if (const WordField* k = find_row(kinds, nth_word(line, 2))) {
    state.prm.*k->field = heap_add_text(state, text);
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_logon(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "level")) {
    state.prm.logon_priv = priv_level_from_name(state, nth_word(line, 3));
  } else if (same_word(kind, "preregistered")) {
    state.prm.logon_priv = LOGON_PREREGISTERED;
  } else if (same_word(kind, "timelimit")) {
    state.prm.logon_time_limit = parse_number(nth_word(line, 3));
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_kill(RunState& state, std::string& line) {
  if (!same_word(nth_word(line, 2), "private")) {
    report_unknown_word(state, line, 2);
  } else if (const WordValue* mode = find_row<WordValue>(KILL_PRIVATE_MODES, nth_word(line, 3))) {
    state.prm.kill_private = static_cast<uint8_t>(mode->value);
  } else {
    report_unknown_word(state, line, 3);
  }
}

void statement_no(RunState& state, std::string& line) {
  std::string_view what = nth_word(line, 2);
  if (same_word(what, "realname")) {
    state.prm.flags |= 0x0008;
  } else if (same_word(what, "hogging")) {
    // Accepted for old control files; the board no longer uses it.
  } else if (same_word(what, "filesbbs")) {
    if (same_word(nth_word(line, 3), "download")) {
      state.prm.filesbbs_download_priv = priv_level_from_name(state, nth_word(line, 4));
    } else {
      report_unknown_word(state, line, 3);
    }
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_ask(RunState& state, std::string& line) {
  std::string_view what = nth_word(line, 2);
  if (same_word(what, "phone")) {
    state.prm.flags |= 0x0800;
  } else if (same_word(what, "alias") || same_word(what, "real")) {
    state.prm.flags |= 0x8000;
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_edit(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "disable")) {
    std::string_view what = nth_word(line, 3);
    if (same_word(what, "userlist")) {
      state.prm.flags |= 0x0080;
    } else if (same_word(what, "quillo") || same_word(what, "orved")) {
      state.prm.flags |= 0x0100;
    } else {
      report_unknown_word(state, line, 3);
    }
  } else if (same_word(kind, "menu")) {
    state.prm.edit_menu = heap_add_text(state, nth_word(line, 3));
    record_session_menu(state, MenuReferenceKind::edit_menu, line, nth_word(line, 3));
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_local(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "editor")) {
    state.prm.local_editor = heap_add_text(state, rest_from_word(line, 3));
  } else if (same_word(kind, "input")) {
    state.prm.flags2 |= 0x0008;
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_chat(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "external")) {
    state.prm.chat_program = heap_add_text(state, rest_from_word(line, 3));
  } else if (same_word(kind, "capture")) {
    state.prm.flags2 |= 0x0020;
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_external(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (!is_one_of(kind, EXTERNAL_PROTOCOL_KINDS)) {
    report_unknown_word(state, line, 2);
  } else if (!same_word(nth_word(line, 3), "errorlevel")) {
    report_unknown_word(state, line, 3);
  } else {
    state.prm.protocol_exit_errorlevel = parse_number(nth_word(line, 4));
  }
}

void statement_yell(RunState& state, std::string& line) {
  if (same_word(nth_word(line, 2), "off")) {
    state.prm.yell_enabled = 0;
  } else {
    constexpr std::string_view MOVED =
        "\n\aWarning!  Yell events have been moved from ORV.CTL to\nEVENTSxx.BBS.\n";
    state.console.print(MOVED);
    report_diagnostic(state, Severity::warning, MOVED);
  }
}

void statement_charset(RunState& state, std::string& line) {
  std::string_view set = nth_word(line, 2);
  if (same_word(set, "swedish")) {
    state.prm.charset = 1;
  } else if (same_word(set, "chinese")) {
    state.prm.charset = 2;
    state.prm.flags2 |= 0x0200;
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_save(RunState& state, std::string& line) {
  if (!same_word(nth_word(line, 2), "directories")) {
    report_unknown_word(state, line, 2);
    return;
  }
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

void statement_first(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "menu")) {
    state.prm.first_menu = heap_add_text(state, nth_word(line, 3));
    record_session_menu(state, MenuReferenceKind::first_menu, line, nth_word(line, 3));
  } else if (same_word(kind, "message")) {
    state.prm.first_msg_area = heap_add_text(state, nth_word(line, 4));
  } else if (same_word(kind, "file")) {
    state.prm.first_file_area = heap_add_text(state, nth_word(line, 4));
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_area(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "data")) {
    state.prm.area_data_file = heap_add_file(state, nth_word(line, 3));
  } else if (same_word(kind, "index")) {
    state.prm.area_index_file = heap_add_file(state, nth_word(line, 3));
  } else if (same_word(kind, "change")) {
    state.prm.area_change_keys = heap_add_text(state, upper_cased(nth_word(line, 4)));
  } else {
    report_unknown_word(state, line, 2);
  }
}

void statement_menu(RunState& state, std::string& line) {
  if (!same_word(nth_word(line, 2), "path")) {
    report_unknown_word(state, line, 2);
    return;
  }
  state.prm.menu_path = add_dir_offering_creation(state, rest_from_word(line, 3));
}

void statement_uses(RunState& state, std::string& line) {
  parse_session_file_statement(state, line, FileStatement::uses);
}

void statement_file(RunState& state, std::string& line) {
  parse_session_file_statement(state, line, FileStatement::file);
}

void statement_highest(RunState& state, std::string& line) {
  text_by_kind(state, line, HIGHEST_KINDS, nth_word(line, 3));
}

void set_flag(RunState& state, uint16_t bit) {
  state.prm.flags |= bit;
}
void set_flag2(RunState& state, uint16_t bit) {
  state.prm.flags2 |= bit;
}

constexpr Keyword SESSION_STATEMENTS[] = {
    {"min", [](RunState& s, std::string& line) { number_by_kind(s, line, MIN_BAUD_KINDS, 4); }},
    {"logon", statement_logon},
    {"define", session_define},
    {"ratio",
     [](RunState& s, std::string& line) {
       if (same_word(nth_word(line, 2), "threshold")) {
         s.prm.ratio_threshold = parse_number(nth_word(line, 3));
       } else {
         report_unknown_word(s, line, 2);
       }
     }},
    {"userlist",
     [](RunState& s, std::string& line) {
       level_by_kind(s, line, USERLIST_KINDS, rest_from_word(line, 3));
     }},
    {"after",
     [](RunState& s, std::string& line) {
       if (same_word(nth_word(line, 2), "call")) {
         s.prm.after_call_exit = low_byte(parse_number(nth_word(line, 4)));
       } else {
         report_unknown_word(s, line, 2);
       }
     }},
    {"upload", session_upload},
    {"mailchecker",
     [](RunState& s, std::string& line) {
       level_by_kind(s, line, MAILCHECKER_KINDS, nth_word(line, 3));
     }},
    {"kill", statement_kill},
    {"comment",
     [](RunState& s, std::string& line) {
       s.prm.comment_area = heap_add_text(s, nth_word(line, 3));
     }},
    {"no", statement_no},
    {"ask", statement_ask},
    {"alias",
     [](RunState& s, std::string& line) {
       set_bit_if_word(s, line, 2, "system", &PrmRecord::flags, 0x4000);
     }},
    {"edit", statement_edit},
    {"local", statement_local},
    {"chat", statement_chat},
    {"external", statement_external},
    {"yell", statement_yell},
    {"input",
     [](RunState& s, std::string& line) {
       s.prm.input_value = low_byte(parse_number(rest_from_word(line, 3)));
     }},
    {"filelist",
     [](RunState& s, std::string& line) {
       s.prm.filelist_margin = low_byte(parse_number(nth_word(line, 3)));
     }},
    {"charset", statement_charset},
    {"save", statement_save},
    {"arrow", [](RunState& s, std::string&) { set_flag2(s, 0x0004); }},
    {"compatible", [](RunState& s, std::string&) { set_flag(s, 0x2000); }},
    {"statusline", [](RunState& s, std::string&) { set_flag(s, 0x0400); }},
    {"single", [](RunState& s, std::string&) { set_flag2(s, 0x0400); }},
    {"global", [](RunState& s, std::string&) { set_flag2(s, 0x0200); }},
    {"app", [](RunState&, std::string&) {}},
    {"application", [](RunState&, std::string&) {}},
    {"uses", statement_uses},
    {"file", statement_file},
    {"format",
     [](RunState& s, std::string& line) {
       text_by_kind(s, line, FORMAT_KINDS, rest_from_word(line, 3));
     }},
    {"highest", statement_highest},
    {"first", statement_first},
    {"area", statement_area},
    {"menu", statement_menu},
    {"protocolctl",
     [](RunState& s, std::string& line) {
       s.prm.protocol_ctl_file = heap_add_file(s, nth_word(line, 2));
     }},
};

}  // namespace

void parse_session_section(RunState& state, ControlFile& file, std::string_view) {
  statement_loop(state, file, [&](std::string& line, std::string_view word) {
    return run_keyword(SESSION_STATEMENTS, state, line, word);
  });
}
