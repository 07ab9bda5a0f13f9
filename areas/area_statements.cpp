// The statements of an Area definition: one table row per keyword.
#include <string>

#include "areas/area_definition.h"
#include "core/ascii.h"
#include "core/control_file_reader.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"

namespace {

using Handler = void (*)(AreaDefinition& def, std::string_view statement);

struct AreaStatement {
  std::string_view keyword;
  Handler handle;
};

std::string_view word(std::string_view statement, int n) { return nth_word(statement, n); }
std::string_view rest(std::string_view statement, int n) { return rest_from_word(statement, n); }

// A text into its field, cut to what the field keeps; under --diagnostics a cut is noted.
template <size_t N>
void store_text(AreaDefinition& def, std::array<uint8_t, N>& field, std::string_view text,
                size_t max, std::string_view statement) {
  note_cut_text(def.state, "the text of '" + std::string(word(statement, 1)) + "'", text, max);
  set_field_text(field, text, max);
}

// Attribute statements change every class's word, or the one a class word selected.
void change_attribs(AreaDefinition& def, uint16_t set, uint16_t clear) {
  auto change = [&](uint16_t& w) { w = static_cast<uint16_t>((w & ~clear) | set); };
  if (def.selected_class) {
    change(def.record.class_attribs[*def.selected_class]);
  } else {
    for (uint16_t& w : def.record.class_attribs) change(w);
  }
}

void unknown(AreaDefinition& def, std::string_view w) {
  report_unknown_statement(def.state, line_number(def.state), w);
}

// A directory as "download" takes it: trailing backslash, qualified with the system path.
// Nothing given stays empty.
std::string dir_path(AreaDefinition& def, std::string_view text) {
  std::string path(text);
  drop_trailing_blanks(path);
  if (!path.empty()) check_dir_path(def.state, path, false);
  return path;
}

std::string file_path(AreaDefinition& def, std::string_view text) {
  std::string path(text);
  drop_trailing_blanks(path);
  if (!path.empty()) qualify_path(def.state, path);
  return path;
}

struct Access {
  PrivLevel priv;
  uint32_t lock;
};

Access access_of(AreaDefinition& def, std::string_view w) {
  PrivLevel priv = priv_level_from_name(def.state, w);
  return {priv, lock_mask_from_text(def.state, w)};
}

void access(AreaDefinition& def, std::string_view s) {
  Access a = access_of(def, word(s, 2));
  def.record.msg_priv = def.record.file_priv = a.priv;
  def.record.msg_lock = def.record.file_lock = a.lock;
}

void msg_access(AreaDefinition& def, std::string_view s) {
  Access a = access_of(def, word(s, 2));
  def.record.msg_priv = a.priv;
  def.record.msg_lock = a.lock;
}

void file_access(AreaDefinition& def, std::string_view s) {
  Access a = access_of(def, word(s, 2));
  def.record.file_priv = a.priv;
  def.record.file_lock = a.lock;
}

void download(AreaDefinition& def, std::string_view s) {
  store_text(def, def.record.download_path, dir_path(def, rest(s, 2)), AREA_TEXT_MAX, s);
  def.file_dirs_given = true;
}

void upload(AreaDefinition& def, std::string_view s) {
  store_text(def, def.record.upload_path, dir_path(def, rest(s, 2)), AREA_TEXT_MAX, s);
  def.file_dirs_given = true;
}

void barricade(AreaDefinition& def, std::string_view s) {
  std::string path = file_path(def, rest(s, 2));
  store_text(def, def.record.msg_barricade, path, AREA_TEXT_MAX, s);
  set_field_text(def.record.file_barricade, path, AREA_TEXT_MAX);
}

// The decimal number at the start of a text, saturated so that no run of digits wraps.
uint32_t leading_number(std::string_view text) {
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), 1000000);
  }
  return value;
}

constexpr uint32_t ORIGIN_AKA_COUNT = 15;

void origin(AreaDefinition& def, std::string_view s) {
  std::string_view number = rest(s, 2);
  uint32_t aka = leading_number(number);
  if (number.empty() || number[0] < '0' || number[0] > '9' || aka >= ORIGIN_AKA_COUNT) {
    warn(def.state, cformat("\n\aInvalid matrix address number on line %d of control\nfile.  "
                            "Valid addresses are from 0 through 14.  See docs\nfor details on "
                            "`Origin' statement.\n",
                            line_number(def.state)));
    aka = 0;
  }
  def.record.origin_aka = static_cast<int16_t>(aka);
  std::string_view text = rest(s, 3);
  if (!text.empty()) store_text(def, def.record.origin_text, text, AREA_ORIGIN_TEXT_MAX, s);
}

void renum(AreaDefinition& def, std::string_view s) {
  def.renum_given = true;
  std::string_view what = word(s, 2);
  int16_t value = parse_number(rest(s, 3));
  if (same_word(what, "days")) {
    def.record.renum_days = value;
  } else if (same_word(what, "max")) {
    def.record.renum_msgs = value;
  } else {
    unknown(def, what);
    return;
  }
  def.msg_area_given = true;
}

void set_msg_path(AreaDefinition& def, const std::string& path) {
  set_field_text(def.record.msg_path, path, AREA_TEXT_MAX);
}

void type(AreaDefinition& def, std::string_view s) {
  std::string_view w = word(s, 2);
  std::string path = field_text(def.record.msg_path);
  if (same_word(w, "*.msg")) {
    def.record.msg_type = MSG_TYPE_DIR;
    add_trailing_char(path, '\\');
    set_msg_path(def, path);
  } else if (same_word(w, "plexa") || same_word(w, "plexamail")) {
    def.record.msg_type = MSG_TYPE_PLEXA;
    drop_trailing_char(path, '\\');
    set_msg_path(def, path);
  } else if (!w.empty() && w[0] >= '0' && w[0] <= '9') {
    def.record.msg_type = parse_number(w);
  } else {
    unknown(def, w);
  }
}

// The message-path statements: the area's message base, and what kind of area it is.
void msg_path(AreaDefinition& def, std::string_view s, uint16_t kind_bit) {
  std::string path = dir_path(def, rest(s, 2));
  def.msg_area_given = true;
  if (def.record.msg_type & MSG_TYPE_PLEXA_BIT) drop_trailing_char(path, '\\');
  note_cut_text(def.state, "the text of '" + std::string(word(s, 1)) + "'", path, AREA_TEXT_MAX);
  set_msg_path(def, path);
  def.msg_path_at = current_place(def.state, s, word(s, 2));
  constexpr uint16_t KINDS = ATTR_MATRIX | ATTR_ECHOMAIL | ATTR_CONFERENCE;
  change_attribs(def, kind_bit, KINDS & ~kind_bit);
}

// "public only", "private only", and "... and" for both kinds of message.
void public_private(AreaDefinition& def, std::string_view s, uint16_t only, uint16_t other) {
  std::string_view w = word(s, 2);
  if (same_word(w, "only")) {
    change_attribs(def, only, other);
  } else if (same_word(w, "and")) {
    change_attribs(def, 0, only | other);
  } else {
    unknown(def, w);
  }
}

void add_override(AreaDefinition& def, std::string_view s,
                  std::array<AreaOverride, AREA_OVERRIDE_COUNT>& table, size_t& count,
                  const char* too_many) {
  if (count == AREA_OVERRIDE_COUNT) {
    warn(def.state, cformat(too_many, line_number(def.state)));
    return;
  }
  std::string_view key = word(s, 2);
  Access a = access_of(def, word(s, 3));
  char k = key.empty() ? '\0' : ascii_upper(key[0]);
  table[count++] = AreaOverride{a.priv, a.lock, static_cast<uint8_t>(k), 0};
}

void class_prefix(AreaDefinition& def, std::string_view s) {
  std::string_view class_word = word(s, 1);
  PrivLevel level = priv_level_from_name(def.state, class_word);
  const PrmRecord& prm = def.state.prm;
  std::optional<size_t> found;
  for (size_t i = 0; i < prm.classes_in_use && !found; ++i)
    if (prm.class_table[i].priv == level) found = i;
  if (!found) {
    fatal(def.state, cformat("\a\nError!  Can't find priv class for `%s' on line %d of\nCTL file!\n",
                             std::string(class_word).c_str(), line_number(def.state)));
  }
  def.selected_class = found;
  handle_area_statement(def, rest(s, 2));
}

void ignored(AreaDefinition&, std::string_view) {}

constexpr AreaStatement AREA_STATEMENTS[] = {
    {"access", access},
    {"msgaccess", msg_access},
    {"fileaccess", file_access},
    {"msginfo", [](AreaDefinition& d, std::string_view s) {
       store_text(d, d.record.msg_info, rest(s, 2), AREA_TEXT_MAX, s);
     }},
    {"fileinfo", [](AreaDefinition& d, std::string_view s) {
       store_text(d, d.record.file_info, rest(s, 2), AREA_TEXT_MAX, s);
     }},
    {"msgname", [](AreaDefinition& d, std::string_view s) {
       store_text(d, d.record.msg_name, word(s, 2), AREA_MSG_NAME_MAX, s);
     }},
    {"msgmenuname", [](AreaDefinition& d, std::string_view s) {
       store_text(d, d.record.msg_menu_name, rest(s, 2), AREA_MENU_NAME_MAX, s);
     }},
    {"filemenuname", [](AreaDefinition& d, std::string_view s) {
       store_text(d, d.record.file_menu_name, rest(s, 2), AREA_MENU_NAME_MAX, s);
     }},
    {"menupath", ignored},
    {"download", download},
    {"upload", upload},
    {"filelist", [](AreaDefinition& d, std::string_view s) {
       store_text(d, d.record.file_list, file_path(d, rest(s, 2)), AREA_TEXT_MAX, s);
     }},
    {"barricade", barricade},
    {"msgbarricade", [](AreaDefinition& d, std::string_view s) {
       store_text(d, d.record.msg_barricade, file_path(d, rest(s, 2)), AREA_TEXT_MAX, s);
     }},
    {"filebarricade", [](AreaDefinition& d, std::string_view s) {
       store_text(d, d.record.file_barricade, file_path(d, rest(s, 2)), AREA_TEXT_MAX, s);
     }},
    {"origin", origin},
    {"renum", renum},
    {"type", type},
    {"local", [](AreaDefinition& d, std::string_view s) { msg_path(d, s, 0); }},
    {"matrix", [](AreaDefinition& d, std::string_view s) { msg_path(d, s, ATTR_MATRIX); }},
    {"netmail", [](AreaDefinition& d, std::string_view s) { msg_path(d, s, ATTR_MATRIX); }},
    {"echomail", [](AreaDefinition& d, std::string_view s) { msg_path(d, s, ATTR_ECHOMAIL); }},
    {"conference", [](AreaDefinition& d, std::string_view s) { msg_path(d, s, ATTR_CONFERENCE); }},
    {"conf", [](AreaDefinition& d, std::string_view s) { msg_path(d, s, ATTR_CONFERENCE); }},
    {"public", [](AreaDefinition& d, std::string_view s) {
       public_private(d, s, ATTR_PUBLIC_ONLY, ATTR_PRIVATE_ONLY);
     }},
    {"private", [](AreaDefinition& d, std::string_view s) {
       public_private(d, s, ATTR_PRIVATE_ONLY, ATTR_PUBLIC_ONLY);
     }},
    {"read-only", [](AreaDefinition& d, std::string_view) {
       change_attribs(d, ATTR_PRIVATE_ONLY | ATTR_PUBLIC_ONLY, 0);
     }},
    {"read", [](AreaDefinition& d, std::string_view) {
       change_attribs(d, ATTR_PRIVATE_ONLY | ATTR_PUBLIC_ONLY, 0);
     }},
    {"anonymous", [](AreaDefinition& d, std::string_view) { change_attribs(d, ATTR_ANONYMOUS, 0); }},
    {"high", [](AreaDefinition& d, std::string_view) { change_attribs(d, ATTR_HIGH_BIT, 0); }},
    {"no", [](AreaDefinition& d, std::string_view) { change_attribs(d, ATTR_NO, 0); }},
    {"use", [](AreaDefinition& d, std::string_view s) {
       std::string_view w = word(s, 2);
       if (same_word(w, "realname") || same_word(w, "real")) {
         change_attribs(d, ATTR_REAL_NAME, 0);
       } else {
         unknown(d, w);
       }
     }},
    {"alias", [](AreaDefinition& d, std::string_view) { change_attribs(d, ATTR_ALIAS, 0); }},
    {"msgoverride", [](AreaDefinition& d, std::string_view s) {
       add_override(d, s, d.record.msg_overrides, d.msg_override_count,
                    "\n\aError on line %d of .CTL file!  Too many message\n"
                    "override privs specified!\n");
     }},
    {"fileoverride", [](AreaDefinition& d, std::string_view s) {
       add_override(d, s, d.record.file_overrides, d.file_override_count,
                    "\n\aError on line %d of .CTL file!  Too many file override\n"
                    "privs specified!\n");
     }},
    {"twit", class_prefix},
    {"disgrace", class_prefix},
    {"limited", class_prefix},
    {"normal", class_prefix},
    {"worthy", class_prefix},
    {"privil", class_prefix},
    {"privel", class_prefix},
    {"favored", class_prefix},
    {"extra", class_prefix},
    {"clerk", class_prefix},
    {"asstsysop", class_prefix},
    {"sysop", class_prefix},
    {"app", ignored},
    {"application", ignored},
};

// The places of the statements that the cross-reference checks and the checks at the
// definition's end name.
void note_statement_place(AreaDefinition& def, const AreaStatement& s, std::string_view statement) {
  StatementPlace* place = nullptr;
  if (s.keyword == "msgmenuname") {
    place = &def.msg_menu_at;
  } else if (s.keyword == "filemenuname") {
    place = &def.file_menu_at;
  } else if (s.keyword == "origin") {
    place = &def.origin_at;
  } else if (s.keyword == "download") {
    place = &def.download_at;
  } else if (s.keyword == "upload") {
    place = &def.upload_at;
  }
  if (place != nullptr) *place = current_place(def.state, statement, word(statement, 2));
}

}  // namespace

void handle_area_statement(AreaDefinition& def, std::string_view statement) {
  std::string_view first = word(statement, 1);
  if (first.empty()) return;
  for (const AreaStatement& s : AREA_STATEMENTS) {
    if (same_word(first, s.keyword)) {
      s.handle(def, statement);
      note_statement_place(def, s, statement);
      return;
    }
  }
  unknown(def, first);
}
