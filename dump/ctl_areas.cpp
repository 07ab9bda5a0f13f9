// The Area definitions from AREA.DAT, one for every name of MSGALIAS.DAT.
#include <set>

#include "core/ascii.h"
#include "core/text_ops.h"
#include "dump/ctl_prm_lines.h"

namespace {

// A word with none of these bits is a Local area; more than one of them has no statement.
constexpr uint16_t KIND_BITS = ATTR_MATRIX | ATTR_ECHOMAIL | ATTR_CONFERENCE;
// Both bits together are a setting of their own, Read-Only, so they are compared as a pair and not
// one by one.
constexpr uint16_t ONLY_BITS = ATTR_PRIVATE_ONLY | ATTR_PUBLIC_ONLY;

struct AttributeStatement {
  uint16_t bit;
  std::string_view words;
};
// The attribute bits that statements only ever set.
constexpr AttributeStatement SET_ONLY[] = {{ATTR_ANONYMOUS, "Anonymous"},
                                           {ATTR_HIGH_BIT, "High Bit"},
                                           {ATTR_NO, "No"},
                                           {ATTR_REAL_NAME, "Use RealName"},
                                           {ATTR_ALIAS, "Alias"}};
// Whatever lies outside this mask is kept with a reason by message_area, so a new attribute
// statement needs its bit added here as well as its row in SET_ONLY.
constexpr uint16_t KNOWN_BITS =
    KIND_BITS | ONLY_BITS | ATTR_ANONYMOUS | ATTR_HIGH_BIT | ATTR_NO | ATTR_REAL_NAME | ATTR_ALIAS;

// The message-path statement of an area kind, or nothing for a mix of kinds.
std::optional<std::string_view> kind_statement(uint16_t word) {
  switch (word & KIND_BITS) {
    case 0:
      return "Local";
    case ATTR_MATRIX:
      return "Matrix";
    case ATTR_ECHOMAIL:
      return "EchoMail";
    case ATTR_CONFERENCE:
      return "Conference";
  }
  return std::nullopt;
}

// With neither bit set the result is `Public And`. message_area writes that only for a class that
// lacks a bit the base word has; for the base itself it is left out.
std::string_view only_statement(uint16_t word) {
  switch (word & ONLY_BITS) {
    case ATTR_PRIVATE_ONLY:
      return "Private Only";
    case ATTR_PUBLIC_ONLY:
      return "Public Only";
    case ONLY_BITS:
      return "Read-Only";
  }
  return "Public And";
}

// Writes the statements of one area's definition, between the `Area` line and the `end` that
// write_areas_part supplies. A field at its default is left out, one that a statement can give
// becomes a line, and one that no statement can give is kept with the reason. Board, part and
// record are held by reference and must outlive the object.
class AreaLines {
 public:
  AreaLines(const BoardFiles& board, CtlPart& part, const AreaRecord& r, size_t index)
      : board_(board), part_(part), r_(r), prefix_("areas[" + std::to_string(index) + "].") {}

  void write() {
    type();
    access();
    text("msg_name", field_text(r_.msg_name), "MsgName", TextForm::Word);
    text("msg_info", field_text(r_.msg_info), "MsgInfo", TextForm::RestBlanks);
    message_area();
    text("download_path", field_text(r_.download_path), "Download", TextForm::RecordDir);
    text("upload_path", field_text(r_.upload_path), "Upload", TextForm::RecordDir);
    text("file_info", field_text(r_.file_info), "FileInfo", TextForm::RestBlanks);
    text("file_list", field_text(r_.file_list), "FileList", TextForm::Qualified);
    barricades();
    menu_name("msg_menu_name", field_text(r_.msg_menu_name), "MsgMenuName");
    menu_name("file_menu_name", field_text(r_.file_menu_name), "FileMenuName");
    origin();
    if (r_.renum_days != 0) statement("renum_days", "Renum Days " + std::to_string(r_.renum_days));
    if (r_.renum_msgs != 0) statement("renum_msgs", "Renum Max " + std::to_string(r_.renum_msgs));
    overrides("msg_overrides", r_.msg_overrides, "MsgOverride");
    overrides("file_overrides", r_.file_overrides, "FileOverride");
    std::string name = field_text(r_.name);
    // The key has no statement of its own, so it is mentioned only when it differs from the one
    // the name would give.
    if (r_.area_key != area_key_of(name))
      keep("area_key", cformat("0x%04X", r_.area_key), "the key is made from the area name");
    ReservedBytes reserved(part_, prefix_);
    AreaRecord::describe(r_, reserved);
  }

 private:
  void statement(std::string_view field, std::string_view words) {
    part_.statement(prefix_ + std::string(field), words);
  }
  void keep(std::string_view field, std::string_view value, std::string_view why) {
    part_.keep(prefix_ + std::string(field), value, why);
  }

  // An empty value writes nothing. Otherwise render_text either gives the words to put after the
  // prefix or leaves them unset with a reason, and the value is then kept under that reason.
  void text(std::string_view field, const std::string& value, std::string_view prefix,
            TextForm form) {
    if (value.empty()) return;
    Rendered r = render_text(value, form, board_.sys_path);
    if (r.words)
      statement(field, std::string(prefix) + " " + *r.words);
    else
      keep(field, quoted(value), r.why);
  }

  // MSG_TYPE_DIR is the default and gets no line. Plexa is tested ahead of the plain numbers so
  // that it is written by name.
  void type() {
    if (r_.msg_type == MSG_TYPE_DIR) return;
    if (r_.msg_type == MSG_TYPE_PLEXA)
      statement("msg_type", "Type Plexa");
    else if (r_.msg_type >= 0)
      statement("msg_type", "Type " + std::to_string(r_.msg_type));
    else
      keep("msg_type", std::to_string(r_.msg_type), "\"Type\" takes a number without a sign");
  }

  void access() {
    // Gives the words for a level and lock. When there are none it has already kept the field, so
    // the callers just write no line.
    auto words = [&](std::string_view field, int16_t priv, uint32_t lock) {
      std::optional<std::string> w = priv_words(priv, lock);
      if (!w) keep(field, std::to_string(priv), "no privilege name gives this level");
      return w;
    };
    bool msg_default = r_.msg_priv == PRIV_HIDDEN && r_.msg_lock == 0;
    bool file_default = r_.file_priv == PRIV_HIDDEN && r_.file_lock == 0;
    // Equal levels and locks need one `Access` line for both sides. The test of the message side
    // alone is enough here, as the file side has the same values.
    if (r_.msg_priv == r_.file_priv && r_.msg_lock == r_.file_lock) {
      if (msg_default) return;
      if (auto w = words("msg_priv", r_.msg_priv, r_.msg_lock))
        statement("msg_priv", "Access " + *w);
      return;
    }
    // The sides differ, so each gets its own line unless it is at the default: a file side that is
    // hidden without a lock leaves just `MsgAccess`.
    if (!msg_default)
      if (auto w = words("msg_priv", r_.msg_priv, r_.msg_lock))
        statement("msg_priv", "MsgAccess " + *w);
    if (!file_default)
      if (auto w = words("file_priv", r_.file_priv, r_.file_lock))
        statement("file_priv", "FileAccess " + *w);
  }

  // The message path of the area's kind, and the attribute words: what every class has in
  // common first, then what a class word gives one class alone.
  void message_area() {
    // The word the classes are measured against: what it holds is written once, and further down a
    // class gets lines only for its differences.
    const uint16_t base = area_base_word(r_);
    std::string path = field_text(r_.msg_path);
    std::optional<std::string> path_words = msg_path_words(path);
    if (!path_words) return;
    auto kind = kind_statement(base);
    // A Local area without a path normally needs no line. If some class is of another kind,
    // `Local` is still written, ahead of that class's own statement.
    bool any_kind_differs = false;
    for (uint16_t w : r_.class_attribs) any_kind_differs |= (w & KIND_BITS) != (base & KIND_BITS);
    if (!kind) {
      keep("class_attribs[0]", cformat("0x%04X", base), "one statement gives one kind of area");
    } else if (!path.empty() || (base & KIND_BITS) != 0 || any_kind_differs) {
      statement("msg_path", std::string(*kind) + *path_words);
    }
    if (base & ONLY_BITS) statement("class_attribs", std::string(only_statement(base)));
    for (const AttributeStatement& a : SET_ONLY)
      if (base & a.bit) statement("class_attribs", std::string(a.words));
    for (size_t j = 0; j < AREA_CLASS_COUNT; ++j) {
      uint16_t w = r_.class_attribs[j];
      std::string field = "class_attribs[" + std::to_string(j) + "]";
      // Stands before the comparison with the base word, so that unknown bits are reported even
      // for a class that equals it.
      if (w & ~KNOWN_BITS)
        keep(field, cformat("0x%04X", w & ~KNOWN_BITS), "bits no statement sets");
      if (w == base) continue;
      std::optional<std::string> class_word = class_word_of(j);
      if (!class_word) {
        keep(field, cformat("0x%04X", w), "no class word selects this class alone");
        continue;
      }
      // The path is repeated with the class's kind: a Matrix base with one EchoMail class gives
      // the `Matrix` line and then the class word, `EchoMail` and the same path.
      if ((w & KIND_BITS) != (base & KIND_BITS)) {
        if (auto k = kind_statement(w))
          statement(field, *class_word + " " + std::string(*k) + *path_words);
        else
          keep(field, cformat("0x%04X", w), "one statement gives one kind of area");
      }
      // Works in both directions, as `Public And` stands for the cleared pair. A `Private Only`
      // base with a class that has neither bit gives the class word and `Public And`.
      if ((w & ONLY_BITS) != (base & ONLY_BITS))
        statement(field, *class_word + " " + std::string(only_statement(w)));
      // These statements can only add a bit, so a line is written just for bits the class has
      // beyond the base word.
      for (const AttributeStatement& a : SET_ONLY)
        if ((w & a.bit) && !(base & a.bit))
          statement(field, *class_word + " " + std::string(a.words));
    }
  }

  // " <path>" as a message-path statement gives it back; "" for none. Nothing when no
  // statement gives the path (which is then kept).
  std::optional<std::string> msg_path_words(const std::string& path) {
    // An empty string, not nullopt: the caller can still write the kind alone, while nullopt makes
    // it stop.
    if (path.empty()) return std::string();
    // Making the message area takes the path's backslash off, and the end of the definition
    // puts it back for a type with the *.MSG bit.
    bool ends_in_backslash = (r_.msg_type & MSG_TYPE_DIR_BIT) != 0;
    bool with_backslash = path.back() == '\\';
    std::string why;
    // A path of three characters, such as `C:\`, is let through whatever the type. For a type
    // without the *.MSG bit, `C:\MSG` passes and `C:\MSG\` is kept.
    if (with_backslash != ends_in_backslash && path.size() != 3)
      why = ends_in_backslash ? "a *.MSG area's path ends with a backslash"
                              : "the path of an area of this type ends without a backslash";
    // The casing reason replaces a backslash reason, and the one from render_text counts only when
    // both tests passed, so the path is kept once with one reason.
    if (proper_cased(path) != path) why = "the message area's path is stored proper-cased";
    Rendered r = render_text(path, TextForm::RecordDir, board_.sys_path);
    if (why.empty() && !r.words) why = r.why;
    if (!why.empty()) {
      keep("msg_path", quoted(path), why);
      return std::nullopt;
    }
    return " " + *r.words;
  }

  // The class word that selects class j: the first class of its level, one of the twelve
  // words ("hidden" is not among them).
  std::optional<std::string> class_word_of(size_t j) {
    int16_t level = board_.prm.class_table[j].priv;
    // With levels 20, 30, 30 the second class gets the word for 30 and the third gets nothing,
    // because that word would already select the second.
    for (size_t i = 0; i < j; ++i)
      if (board_.prm.class_table[i].priv == level) return std::nullopt;
    if (level == PRIV_HIDDEN) return std::nullopt;
    return priv_words(level);
  }

  void barricades() {
    std::string msg = field_text(r_.msg_barricade);
    std::string file = field_text(r_.file_barricade);
    // Equal values share one line, and when both are empty text writes none. If they differ, an
    // empty one is skipped and the other is written under its own word.
    if (msg == file) {
      text("msg_barricade", msg, "Barricade", TextForm::Qualified);
      return;
    }
    text("msg_barricade", msg, "MsgBarricade", TextForm::Qualified);
    text("file_barricade", file, "FileBarricade", TextForm::Qualified);
  }

  // A name that proper-casing would alter could not come back from a statement as it is stored, so
  // it is kept. An empty name goes on to text, which writes nothing.
  void menu_name(std::string_view field, const std::string& name, std::string_view prefix) {
    if (!name.empty() && proper_cased(name) != name)
      keep(field, quoted(name), "the area stores its menu names proper-cased");
    else
      text(field, name, prefix, TextForm::RestBlanks);
  }

  void origin() {
    std::string text = field_text(r_.origin_text);
    // Address 0 without a text is the default. Address 3 alone gives `Origin 3`, and address 0
    // with a text is still written, since the text comes after a number.
    if (r_.origin_aka == 0 && text.empty()) return;
    if (r_.origin_aka < 0 || r_.origin_aka > 14) {
      keep("origin_aka", std::to_string(r_.origin_aka), "\"Origin\" takes addresses 0 to 14");
      return;
    }
    std::string words = "Origin " + std::to_string(r_.origin_aka);
    if (!text.empty()) {
      Rendered r = render_text(text, TextForm::RestBlanks, board_.sys_path);
      if (!r.words) {
        keep("origin_text", quoted(text), r.why);
        return;
      }
      words += " " + *r.words;
    }
    statement("origin_aka", words);
  }

  void overrides(std::string_view field, const std::array<AreaOverride, AREA_OVERRIDE_COUNT>& table,
                 std::string_view prefix) {
    size_t count = 0;
    // Ends with the position after the last entry that differs from a default one. Entries 0 and 2
    // set give a count of 3, so the default entry between them is looked at too, while those at
    // the tail are left out.
    for (size_t i = 0; i < table.size(); ++i)
      if (encode_record(table[i]) != encode_record(AreaOverride{})) count = i + 1;
    for (size_t i = 0; i < count; ++i) {
      const AreaOverride& o = table[i];
      std::string name = std::string(field) + "[" + std::to_string(i) + "]";
      char key = static_cast<char>(o.key);
      std::optional<std::string> level = priv_words(o.priv, o.lock);
      // The key stands as a single character between blanks, so NUL, a blank or a tab cannot be
      // written there. A lower-case letter is kept as well: `A` gives a line, `a` does not.
      if (key == 0 || key == ' ' || key == '\t' || ascii_upper(key) != key || !level) {
        keep(name,
             cformat("key 0x%02X priv %d lock %s", o.key, o.priv, key_letters(o.lock).c_str()),
             "no override statement gives it");
        continue;
      }
      statement(name, std::string(prefix) + " " + std::string(1, key) + " " + *level);
    }
  }

  const BoardFiles& board_;
  CtlPart& part_;
  const AreaRecord& r_;
  std::string prefix_;
};

std::string record_name(const AreaRecord& r) {
  return field_text(r.name);
}

}  // namespace

// Works in two passes: the names in alias order first, then the records that no name led to. The
// set of written indexes joins the two, so a record's fields are written out once.
void write_areas_part(const BoardFiles& board, CtlPart& part) {
  if (board.areas.empty() && !board.alias_names) return;
  if (board.area_index_unsorted)
    part.note("The area index keeps the areas in definition order: compile with -y.");
  // One definition for each name of the alias file, in its order; the first of each area
  // carries its record, the later ones (an area defined again) change nothing.
  std::vector<std::string> names;
  if (board.alias_names) {
    names = *board.alias_names;
  } else {
    part.note("MSGALIAS.DAT could not be read: the areas are named as AREA.DAT names them.");
    for (const AreaRecord& r : board.areas) names.push_back(record_name(r));
  }
  std::set<size_t> written;
  auto define = [&](const std::string& name, std::optional<size_t> index) {
    // If the opening is refused, nothing follows it, not even `end`, and the record is not marked
    // as written.
    if (!part.opening("area name", "Area " + name)) return;
    if (index && written.insert(*index).second)
      AreaLines(board, part, board.areas[*index], *index).write();
    part.line("end");
    part.blank();
  };
  for (const std::string& name : names) {
    std::optional<size_t> index;
    // The first matching record wins. The alias name is upper-cased for the comparison, so `Net`
    // finds the record `NET`, while the definition keeps the spelling `Net`.
    for (size_t i = 0; i < board.areas.size() && !index; ++i)
      if (record_name(board.areas[i]) == upper_cased(name)) index = i;
    if (!index) {
      part.keep("MSGALIAS.DAT", quoted(name), "a name with no record in the area data file");
      continue;
    }
    // Tested after the lookup, so a name with a blank and no record is reported as lacking a
    // record. One that has a record is kept here, and its record is looked at again in the second
    // pass.
    if (name.empty() || name.find_first_of(" \t") != std::string::npos) {
      part.keep("MSGALIAS.DAT", quoted(name), "an area name is one word");
      continue;
    }
    define(name, index);
  }
  // Also picks up a record that shares its name with an earlier one, which the lookup above can
  // never reach because it stops at the first match.
  for (size_t i = 0; i < board.areas.size(); ++i) {
    if (written.count(i)) continue;
    std::string name = record_name(board.areas[i]);
    if (name.empty() || name.find_first_of(" \t") != std::string::npos) {
      part.keep("areas[" + std::to_string(i) + "].name", quoted(name), "an area name is one word");
      continue;
    }
    define(name, i);
  }
}
