// The statements of an Area definition as the rows of the section's table, the hand-written
// parse and print of those whose value fits no form, and the loop that runs a line's row.
#include <string>

#include "areas/area_definition.h"
#include "core/area_statements.h"
#include "core/ascii.h"
#include "core/control_file_reader.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/statement_tables.h"
#include "core/text_ops.h"
#include "core/value_parsers.h"

namespace {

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
  // Clearing comes before setting, so a bit present in both masks ends up set.
  auto change = [&](uint16_t& w) { w = static_cast<uint16_t>((w & ~clear) | set); };
  if (def.selected_class) {
    // With a class selected, the other classes keep their words untouched.
    change(def.record.class_attribs[*def.selected_class]);
  } else {
    for (uint16_t& w : def.record.class_attribs) change(w);
  }
}

void unknown(AreaDefinition& def, std::string_view w) {
  report_unknown_statement(def.state, line_number(def.state), w);
}

// ---- Access: both parts' levels at once, or one part's ----

struct Access {
  PrivLevel priv;
  uint32_t lock;
};

// The same word is read twice, once for its level and once for its locks, so both must be written
// without a blank between them.
Access access_of(AreaDefinition& def, std::string_view w) {
  PrivLevel priv = priv_level_from_name(def.state, w);
  return {priv, lock_mask_from_text(def.state, w)};
}

void access(AreaDefinition& def, std::string& s) {
  Access a = access_of(def, word(s, 2));
  def.record.msg_priv = def.record.file_priv = a.priv;
  def.record.msg_lock = def.record.file_lock = a.lock;
}

void msg_access(AreaDefinition& def, std::string& s) {
  Access a = access_of(def, word(s, 2));
  def.record.msg_priv = a.priv;
  def.record.msg_lock = a.lock;
}

void file_access(AreaDefinition& def, std::string& s) {
  Access a = access_of(def, word(s, 2));
  def.record.file_priv = a.priv;
  def.record.file_lock = a.lock;
}

// One "Access" when both parts have the same level and keys, else one statement a part.
void print_access(AreaStatementOut& out) {
  const AreaRecord& r = out.record();
  auto words = [&](std::string_view field, int16_t priv, uint32_t lock) {
    std::optional<std::string> w = out.access_words(priv, lock);
    if (!w) out.keep(field, std::to_string(priv), "no privilege name gives this level");
    return w;
  };
  bool msg_default = r.msg_priv == PRIV_HIDDEN && r.msg_lock == 0;
  bool file_default = r.file_priv == PRIV_HIDDEN && r.file_lock == 0;
  if (r.msg_priv == r.file_priv && r.msg_lock == r.file_lock) {
    if (msg_default) return;
    if (auto w = words("msg_priv", r.msg_priv, r.msg_lock)) out.statement("msg_priv", "Access " + *w);
    return;
  }
  if (!msg_default)
    if (auto w = words("msg_priv", r.msg_priv, r.msg_lock))
      out.statement("msg_priv", "MsgAccess " + *w);
  if (!file_default)
    if (auto w = words("file_priv", r.file_priv, r.file_lock))
      out.statement("file_priv", "FileAccess " + *w);
}

// ---- Barricade: both parts' barricade file at once ----

void barricade(AreaDefinition& def, std::string& s) {
  std::string path = record_text_value(def.state, TextForm::Qualified, s, 2);
  store_text(def, def.record.msg_barricade, path, AREA_TEXT_MAX, s);
  set_field_text(def.record.file_barricade, path, AREA_TEXT_MAX);
}

void print_barricades(AreaStatementOut& out) {
  std::string msg = field_text(out.record().msg_barricade);
  std::string file = field_text(out.record().file_barricade);
  if (msg == file) {
    out.text("msg_barricade", msg, "Barricade", TextForm::Qualified);
    return;
  }
  out.text("msg_barricade", msg, "MsgBarricade", TextForm::Qualified);
  out.text("file_barricade", file, "FileBarricade", TextForm::Qualified);
}

// ---- Origin: the address number, then the origin line's text ----

// The decimal number at the start of a text, saturated so that no run of digits wraps.
uint32_t leading_number(std::string_view text) {
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // The cap keeps the next step at 10000009 or less, far inside 32 bits. A long number therefore
    // stays large and fails the caller's range check instead of wrapping to a small valid one.
    value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(c - '0'), 1000000);
  }
  return value;
}

// One more than the highest address number accepted, 14.
constexpr uint32_t ORIGIN_AKA_COUNT = 15;

void origin(AreaDefinition& def, std::string& s) {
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
  def.origin_at = current_place(def.state, s, word(s, 2));
}

void print_origin(AreaStatementOut& out) {
  const AreaRecord& r = out.record();
  std::string text = field_text(r.origin_text);
  if (r.origin_aka == 0 && text.empty()) return;
  if (r.origin_aka < 0 || r.origin_aka >= static_cast<int16_t>(ORIGIN_AKA_COUNT)) {
    out.keep("origin_aka", std::to_string(r.origin_aka), "\"Origin\" takes addresses 0 to 14");
    return;
  }
  std::string words = "Origin " + std::to_string(r.origin_aka);
  if (!text.empty()) {
    std::string why;
    std::optional<std::string> w = out.text_words(text, TextForm::RestBlanks, why);
    if (!w) {
      out.keep("origin_text", out.quoted(text), why);
      return;
    }
    words += " " + *w;
  }
  out.statement("origin_aka", words);
}

// ---- Renum: the purge limits, which also make the definition's message base ready ----

constexpr std::string_view RENUM_WORDS[] = {"days", "max"};
constexpr WordPlace RENUM_PLACE[] = {{2, RENUM_WORDS}};

void renum(AreaDefinition& def, std::string& s) {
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

void print_renum(AreaStatementOut& out) {
  out.number("renum_days", out.record().renum_days, 0, "Renum Days");
  out.number("renum_msgs", out.record().renum_msgs, 0, "Renum Max");
}

// ---- Type: the message base's format, which decides the path's trailing backslash ----

// The formats by name; a number is stored as it stands.
constexpr ValueName MSG_TYPE_WORDS[] = {
    {MSG_TYPE_DIR, "*.msg"}, {MSG_TYPE_PLEXA, "plexa"}, {MSG_TYPE_PLEXA, "plexamail"}};

void set_msg_path(AreaDefinition& def, const std::string& path) {
  set_field_text(def.record.msg_path, path, AREA_TEXT_MAX);
}

void type(AreaDefinition& def, std::string& s) {
  std::string_view w = word(s, 2);
  std::string path = field_text(def.record.msg_path);
  if (const ValueName* named = find_value_name(MSG_TYPE_WORDS, w)) {
    def.record.msg_type = static_cast<int16_t>(named->value);
    if (named->value == MSG_TYPE_DIR)
      add_trailing_char(path, '\\');
    else
      drop_trailing_char(path, '\\');
    set_msg_path(def, path);
  } else if (!w.empty() && w[0] >= '0' && w[0] <= '9') {
    def.record.msg_type = parse_number(w);
  } else {
    unknown(def, w);
  }
}

void print_type(AreaStatementOut& out) {
  int16_t type = out.record().msg_type;
  if (type == MSG_TYPE_DIR) return;
  if (type == MSG_TYPE_PLEXA)
    out.statement("msg_type", "Type Plexa");
  else if (type >= 0)
    out.statement("msg_type", "Type " + std::to_string(type));
  else
    out.keep("msg_type", std::to_string(type), "\"Type\" takes a number without a sign");
}

// ---- The message-path statements: the area's message base, and the kind of area, whose
// bits the row's masks set and clear ----

constexpr uint16_t KIND_BITS = ATTR_MATRIX | ATTR_ECHOMAIL | ATTR_CONFERENCE;

void message_path(AreaDefinition& def, std::string& s) {
  std::string path = record_text_value(def.state, TextForm::RecordDir, s, 2);
  def.msg_area_given = true;
  if (def.record.msg_type & MSG_TYPE_PLEXA_BIT) drop_trailing_char(path, '\\');
  note_cut_text(def.state, "the text of '" + std::string(word(s, 1)) + "'", path, AREA_TEXT_MAX);
  set_msg_path(def, path);
  def.msg_path_at = current_place(def.state, s, word(s, 2));
}

// The message-path statement that gives a word's kind of area (the first row of the kind's
// masks), or nothing for a mix of kinds.
const AreaStatement* kind_row(uint16_t word) {
  for (const AreaStatement& row : area_statements())
    if (row.parse == message_path && (word & KIND_BITS) == row.bit) return &row;
  return nullptr;
}

// " <path>" as a message-path statement gives it back; "" for none. Nothing when no
// statement gives the path, which is then kept.
std::optional<std::string> msg_path_words(AreaStatementOut& out) {
  const AreaRecord& r = out.record();
  std::string path = field_text(r.msg_path);
  if (path.empty()) return std::string();
  // Making the message area takes the path's backslash off, and the end of the definition
  // puts it back for a type with the *.MSG bit.
  bool ends_in_backslash = (r.msg_type & MSG_TYPE_DIR_BIT) != 0;
  bool with_backslash = path.back() == '\\';
  std::string why;
  if (with_backslash != ends_in_backslash && path.size() != 3)
    why = ends_in_backslash ? "a *.MSG area's path ends with a backslash"
                            : "the path of an area of this type ends without a backslash";
  if (proper_cased(path) != path) why = "the message area's path is stored proper-cased";
  std::string render_why;
  std::optional<std::string> words = out.text_words(path, TextForm::RecordDir, render_why);
  if (why.empty() && !words) why = render_why;
  if (!why.empty()) {
    out.keep("msg_path", out.quoted(path), why);
    return std::nullopt;
  }
  return " " + *words;
}

// The path with the kind of every class: the kind most classes share first, then a class
// word's statement for each class of another kind.
void print_message_areas(AreaStatementOut& out) {
  const AreaRecord& r = out.record();
  std::optional<std::string> path_words = msg_path_words(out);
  if (!path_words) return;
  const uint16_t base = out.base_word();
  bool any_kind_differs = false;
  for (uint16_t w : r.class_attribs) any_kind_differs |= (w & KIND_BITS) != (base & KIND_BITS);
  if (const AreaStatement* kind = kind_row(base)) {
    if (!path_words->empty() || (base & KIND_BITS) != 0 || any_kind_differs)
      out.statement("msg_path", std::string(kind->words) + *path_words);
  } else {
    out.keep("class_attribs[0]", cformat("0x%04X", base), "one statement gives one kind of area");
  }
  for (size_t j = 0; j < AREA_CLASS_COUNT; ++j) {
    uint16_t w = r.class_attribs[j];
    if ((w & KIND_BITS) == (base & KIND_BITS)) continue;
    std::optional<std::string> class_word = out.class_word(j);
    if (!class_word) continue;  // kept with the class's other bits
    std::string field = "class_attribs[" + std::to_string(j) + "]";
    if (const AreaStatement* kind = kind_row(w))
      out.statement(field, *class_word + " " + std::string(kind->words) + *path_words);
    else
      out.keep(field, cformat("0x%04X", w), "one statement gives one kind of area");
  }
}

// ---- Overrides: a command key's level in this area, at most sixteen a definition ----

void add_override(AreaDefinition& def, std::string_view s,
                  std::array<AreaOverride, AREA_OVERRIDE_COUNT>& table, size_t& count,
                  const char* too_many) {
  // Tested before the words are read, so a surplus override leaves the table unchanged and costs
  // just the warning. The count starts at 0 for each definition, so a repeated area's overrides
  // are written from the first slot on.
  if (count == AREA_OVERRIDE_COUNT) {
    warn(def.state, cformat(too_many, line_number(def.state)));
    return;
  }
  std::string_view key = word(s, 2);
  Access a = access_of(def, word(s, 3));
  // Only the first letter of word 2 is kept, in upper case: "kill" is stored as 'K'. A missing
  // word gives 0.
  char k = key.empty() ? '\0' : ascii_upper(key[0]);
  table[count++] = AreaOverride{a.priv, a.lock, static_cast<uint8_t>(k), 0};
}

void msg_override(AreaDefinition& def, std::string& s) {
  add_override(def, s, def.record.msg_overrides, def.msg_override_count,
               "\n\aError on line %d of .CTL file!  Too many message\n"
               "override privs specified!\n");
}

void file_override(AreaDefinition& def, std::string& s) {
  add_override(def, s, def.record.file_overrides, def.file_override_count,
               "\n\aError on line %d of .CTL file!  Too many file override\n"
               "privs specified!\n");
}

void print_overrides(AreaStatementOut& out, std::string_view field,
                     const std::array<AreaOverride, AREA_OVERRIDE_COUNT>& table,
                     std::string_view prefix) {
  size_t count = 0;
  for (size_t i = 0; i < table.size(); ++i)
    if (encode_record(table[i]) != encode_record(AreaOverride{})) count = i + 1;
  for (size_t i = 0; i < count; ++i) {
    const AreaOverride& o = table[i];
    std::string name = std::string(field) + "[" + std::to_string(i) + "]";
    char key = static_cast<char>(o.key);
    std::optional<std::string> level = out.access_words(o.priv, o.lock);
    if (key == 0 || key == ' ' || key == '\t' || ascii_upper(key) != key || !level) {
      out.keep(name,
               cformat("key 0x%02X priv %d lock %s", o.key, o.priv, out.key_letters(o.lock).c_str()),
               "no override statement gives it");
      continue;
    }
    out.statement(name, std::string(prefix) + " " + std::string(1, key) + " " + *level);
  }
}

void print_msg_overrides(AreaStatementOut& out) {
  print_overrides(out, "msg_overrides", out.record().msg_overrides, "MsgOverride");
}

void print_file_overrides(AreaStatementOut& out) {
  print_overrides(out, "file_overrides", out.record().file_overrides, "FileOverride");
}

// Rows are written back in their order: "Type" before the message path, whose trailing
// backslash a number type leaves as the path statement made it.
constexpr AreaStatement AREA_STATEMENTS[] = {
    {.words = "Type",
     .form = ValueForm::Choice,
     .summary = "the message base's format: *.MSG, Plexa (or PlexaMail) or a number",
     .choices = MSG_TYPE_WORDS,
     .parse = type,
     .print = print_type},
    {.words = "Access",
     .summary = "the level and keys needed to use the area, its messages and its files",
     .parse = access,
     .print = print_access},
    {.words = "MsgAccess",
     .summary = "the level and keys needed for the area's messages",
     .parse = msg_access,
     .print = printed_by_another_row},
    {.words = "FileAccess",
     .summary = "the level and keys needed for the area's files",
     .parse = file_access,
     .print = printed_by_another_row},
    {.words = "MsgName",
     .form = ValueForm::Text,
     .field = {.named = "msg_name"},
     .summary = "the message area's name (its echo tag), one word",
     .text = TextForm::Word,
     .cut = AREA_MSG_NAME_MAX},
    {.words = "MsgInfo",
     .form = ValueForm::Text,
     .field = {.named = "msg_info"},
     .summary = "the description of the message area",
     .text = TextForm::RestBlanks,
     .cut = AREA_TEXT_MAX},
    {.words = "Local",
     .summary = "the message base of a local area",
     .clear = KIND_BITS,
     .parse = message_path,
     .print = print_message_areas},
    {.words = "Matrix",
     .summary = "the message base of a netmail area",
     .bit = ATTR_MATRIX,
     .clear = KIND_BITS & ~ATTR_MATRIX,
     .parse = message_path,
     .print = printed_by_another_row},
    {.words = "Netmail",
     .summary = "the same as Matrix",
     .bit = ATTR_MATRIX,
     .clear = KIND_BITS & ~ATTR_MATRIX,
     .parse = message_path,
     .print = printed_by_another_row},
    {.words = "EchoMail",
     .summary = "the message base of an echomail area",
     .bit = ATTR_ECHOMAIL,
     .clear = KIND_BITS & ~ATTR_ECHOMAIL,
     .parse = message_path,
     .print = printed_by_another_row},
    {.words = "Conference",
     .summary = "the message base of a conference area",
     .bit = ATTR_CONFERENCE,
     .clear = KIND_BITS & ~ATTR_CONFERENCE,
     .parse = message_path,
     .print = printed_by_another_row},
    {.words = "Conf",
     .summary = "the same as Conference",
     .bit = ATTR_CONFERENCE,
     .clear = KIND_BITS & ~ATTR_CONFERENCE,
     .parse = message_path,
     .print = printed_by_another_row},
    {.words = "Public Only",
     .form = ValueForm::Flag,
     .summary = "only public messages may be written",
     .bit = ATTR_PUBLIC_ONLY,
     .clear = ATTR_PRIVATE_ONLY},
    {.words = "Private Only",
     .form = ValueForm::Flag,
     .summary = "only private messages may be written",
     .bit = ATTR_PRIVATE_ONLY,
     .clear = ATTR_PUBLIC_ONLY},
    {.words = "Read-Only",
     .form = ValueForm::Flag,
     .summary = "no messages may be written",
     .bit = ATTR_PRIVATE_ONLY | ATTR_PUBLIC_ONLY},
    {.words = "Read",
     .form = ValueForm::Flag,
     .summary = "the same as Read-Only",
     .bit = ATTR_PRIVATE_ONLY | ATTR_PUBLIC_ONLY},
    {.words = "Public And",
     .form = ValueForm::Flag,
     .summary = "public and private messages may be written",
     .clear = ATTR_PRIVATE_ONLY | ATTR_PUBLIC_ONLY},
    {.words = "Private And",
     .form = ValueForm::Flag,
     .summary = "the same as Public And",
     .clear = ATTR_PRIVATE_ONLY | ATTR_PUBLIC_ONLY},
    {.words = "Anonymous",
     .form = ValueForm::Flag,
     .summary = "anonymous messages are allowed",
     .bit = ATTR_ANONYMOUS},
    {.words = "High Bit",
     .form = ValueForm::Flag,
     .summary = "characters 0x7F and above are allowed, in messages and the origin line",
     .fillers = 1,
     .bit = ATTR_HIGH_BIT},
    {.words = "No",
     .form = ValueForm::Flag,
     .summary = "the \"no\" bit, which the compiler gives no further meaning",
     .bit = ATTR_NO},
    {.words = "Use RealName",
     .form = ValueForm::Flag,
     .summary = "messages are signed with the user's real name",
     .bit = ATTR_REAL_NAME},
    {.words = "Use Real",
     .form = ValueForm::Flag,
     .summary = "the same as Use RealName",
     .bit = ATTR_REAL_NAME},
    {.words = "Alias",
     .form = ValueForm::Flag,
     .summary = "messages carry the user's alias",
     .bit = ATTR_ALIAS},
    {.words = "Download",
     .form = ValueForm::Text,
     .field = {.named = "download_path"},
     .summary = "the file area's download directory",
     .text = TextForm::RecordDir,
     .cut = AREA_TEXT_MAX},
    {.words = "Upload",
     .form = ValueForm::Text,
     .field = {.named = "upload_path"},
     .summary = "the file area's upload directory",
     .text = TextForm::RecordDir,
     .cut = AREA_TEXT_MAX},
    {.words = "FileInfo",
     .form = ValueForm::Text,
     .field = {.named = "file_info"},
     .summary = "the description of the file area",
     .text = TextForm::RestBlanks,
     .cut = AREA_TEXT_MAX},
    {.words = "FileList",
     .form = ValueForm::Text,
     .field = {.named = "file_list"},
     .summary = "the file area's own file list, used instead of FILES.BBS",
     .text = TextForm::Qualified,
     .cut = AREA_TEXT_MAX},
    {.words = "Barricade",
     .summary = "the barricade file of the messages and the files",
     .parse = barricade,
     .print = print_barricades},
    {.words = "MsgBarricade",
     .form = ValueForm::Text,
     .field = {.named = "msg_barricade"},
     .summary = "the barricade file of the messages",
     .text = TextForm::Qualified,
     .cut = AREA_TEXT_MAX,
     .print = printed_by_another_row},
    {.words = "FileBarricade",
     .form = ValueForm::Text,
     .field = {.named = "file_barricade"},
     .summary = "the barricade file of the files",
     .text = TextForm::Qualified,
     .cut = AREA_TEXT_MAX,
     .print = printed_by_another_row},
    {.words = "MsgMenuName",
     .form = ValueForm::Text,
     .field = {.named = "msg_menu_name"},
     .summary = "the menu used inside the message area",
     .text = TextForm::ProperCased,
     .cut = AREA_MENU_NAME_MAX},
    {.words = "FileMenuName",
     .form = ValueForm::Text,
     .field = {.named = "file_menu_name"},
     .summary = "the menu used inside the file area",
     .text = TextForm::ProperCased,
     .cut = AREA_MENU_NAME_MAX},
    {.words = "Origin",
     .summary = "the matrix address (0 to 14) of the origin line, then its text",
     .parse = origin,
     .print = print_origin},
    {.words = "Renum",
     .summary = "the message base's purge limits: Renum Days n, Renum Max n",
     .parse = renum,
     .print = print_renum,
     .words_taken = RENUM_PLACE},
    {.words = "MsgOverride",
     .summary = "the level and keys a message command's key needs in this area (16 at most)",
     .parse = msg_override,
     .print = print_msg_overrides},
    {.words = "FileOverride",
     .summary = "the level and keys a file command's key needs in this area (16 at most)",
     .parse = file_override,
     .print = print_file_overrides},
    {.words = "MenuPath", .form = ValueForm::Ignored, .summary = "accepted, no effect"},
    {.words = "App", .form = ValueForm::Ignored, .summary = "a line for another program"},
    {.words = "Application", .form = ValueForm::Ignored, .summary = "a line for another program"},
};

// The places of the statements that the cross-reference checks and the checks at the
// definition's end name, beyond what the row stores.
struct StatementTrace {
  std::string_view words;
  StatementPlace AreaDefinition::*place;
  bool AreaDefinition::*given = nullptr;
};
constexpr StatementTrace TRACES[] = {
    {"MsgMenuName", &AreaDefinition::msg_menu_at},
    {"FileMenuName", &AreaDefinition::file_menu_at},
    {"Download", &AreaDefinition::download_at, &AreaDefinition::file_dirs_given},
    {"Upload", &AreaDefinition::upload_at, &AreaDefinition::file_dirs_given},
};

void trace(AreaDefinition& def, const AreaStatement& row, std::string_view statement) {
  for (const StatementTrace& t : TRACES) {
    if (t.words != row.words) continue;
    def.*t.place = current_place(def.state, statement, word(statement, 2));
    if (t.given != nullptr) def.*t.given = true;
  }
}

const RowsByFirstLetter<AreaStatement>& area_rows() {
  static const RowsByFirstLetter<AreaStatement> rows{
      std::span<const AreaStatement>(AREA_STATEMENTS)};
  return rows;
}

void class_prefix(AreaDefinition& def, std::string& s) {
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
  std::string statement(rest(s, 2));
  handle_area_statement(def, statement);
}

}  // namespace

std::span<const AreaStatement> area_statements() {
  return AREA_STATEMENTS;
}

std::span<const std::string_view> area_class_words() {
  // Every privilege name but "hidden", which has no class of its own to select.
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> out;
    for (const PrivName& p : PRIV_NAMES)
      if (p.level != PRIV_HIDDEN) out.push_back(p.name);
    return out;
  }();
  return words;
}

void handle_area_statement(AreaDefinition& def, std::string& line) {
  std::string_view first = word(line, 1);
  if (first.empty()) return;
  int deepest = 0;
  const AreaStatement* row = area_rows().find(line, deepest);
  if (deepest == 0) {
    // No statement begins with a class word.
    if (is_one_of(first, area_class_words()))
      class_prefix(def, line);
    else
      unknown(def, first);
    return;
  }
  if (row == nullptr) {
    report_unknown_row_word(def.state, line, deepest + 1);
    return;
  }
  // A row's masks are bits of the attribute words the line selects.
  if (row->bit != 0 || row->clear != 0) change_attribs(def, row->bit, row->clear);
  if (row->form != ValueForm::Flag) run_statement_row(*row, def.state, def.record, def, line);
  trace(def, *row, line);
}
