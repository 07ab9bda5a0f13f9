#include "board_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "core/area_statements.h"
#include "core/menu_rows.h"
#include "core/statement_tables.h"
#include "core/verb_table.h"
#include "formats/colour_table.h"

namespace recover_test {

namespace {

// A small generator of its own, so that a seed gives the same board with every library.
class Rng {
 public:
  // The arithmetic wraps at 32 bits. The odd multiplier spreads neighbouring seeds apart, and
  // adding 1 keeps seed 0 from giving a zero state, which the shifts and xors in below() could not
  // leave again.
  explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  // Advances the state by one xorshift step and reduces it to the range 0 to n - 1. The step is
  // taken even when n is 0, where the test avoids a division by zero. For seed 0 the state goes
  // from 1 to 8193 and then to 270369, so below(100) gives 69.
  uint32_t below(uint32_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return n == 0 ? 0 : state_ % n;
  }
  // A draw of 0 to 99 is compared with percent, so 0 is never true and 100 is always true. A draw
  // of 69 passes chance(70) but not chance(69).
  bool chance(uint32_t percent) { return below(100) < percent; }
  // Both ends are included, and low may be negative: between(-5, 40000) draws from 40006 values
  // and adds -5. The count high - low + 1 has to fit an int.
  int between(int low, int high) {
    return low + static_cast<int>(below(static_cast<uint32_t>(high - low + 1)));
  }
  template <class T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<uint32_t>(N))];
  }
  // The returned view outlives the list because the callers pass string literals. A view of a
  // temporary string would dangle once the caller's statement ends.
  std::string_view word(std::initializer_list<std::string_view> words) {
    return words.begin()[below(static_cast<uint32_t>(words.size()))];
  }

 private:
  uint32_t state_;
};

constexpr std::string_view WORDS[] = {"Kelp",  "Harbour", "Tide",  "Gull", "Skerry", "Haar",
                                      "Firth", "Brae",    "Croft", "Voe",  "Selkie", "Machair"};
// Privilege words as a sysop writes them, in any letter case.
constexpr std::string_view PRIVS[] = {"Twit",      "disgrace", "Limited", "NORMAL", "worthy",
                                      "Privil",    "privel",   "Favored", "Extra",  "Clerk",
                                      "AsstSysop", "Sysop",    "Hidden"};
constexpr std::string_view LANGUAGES[] = {"English", "Deutsch", "Francais", "Svenska", "Norsk"};

struct Gen {
  Rng rng;
  std::string ctl;
  // Companion files by path, with forward slashes. language() adds to it while the sections run,
  // and generate_board adds the control file at the end.
  BoardInputs files;
  std::vector<std::string> classes;  // class words defined, for the areas' class prefixes
  // Filled by session() with one to four names. menu_definitions() writes a definition for each,
  // and option() picks targets from it, so both must run after session().
  std::vector<std::string> menus;

  explicit Gen(uint32_t seed) : rng(seed) {}

  void line(const std::string& text) {
    ctl += text;
    if (rng.chance(10)) ctl += "  ";  // trailing blanks, which texts of the heap drop
    ctl += "\n";
  }
  // The text is built by the caller before the chance is drawn, so its own draws are spent, and
  // its indexing must be valid, even when the line is then left out.
  void maybe(uint32_t percent, const std::string& text) {
    if (rng.chance(percent)) line(text);
  }
  std::string number(int low, int high) { return std::to_string(rng.between(low, high)); }
  std::string word() { return std::string(rng.pick(WORDS)); }
  // Gives one to most_words words, so most_words must be at least 1. The separators include a
  // double blank, a comma and a tab, and some texts end in a percent code, a bar or a byte outside
  // ASCII, which a reader of the file must carry through unchanged.
  std::string text(int most_words = 4) {
    std::string t = word();
    for (int n = rng.between(0, most_words - 1); n > 0; --n) {
      t += rng.word({" ", "  ", ", ", " - ", "\t"});
      t += word();
    }
    if (rng.chance(15)) t += rng.word({"!", "%d", "|", "\x82", "'s"});
    return t;
  }
  std::string priv() { return std::string(rng.pick(PRIVS)); }
  // One to three characters, each a digit from 1 to 8 or a letter from A to X. The same key can
  // come twice.
  std::string keys() {
    std::string k;
    for (int n = rng.between(1, 3); n > 0; --n)
      k += rng.chance(50) ? static_cast<char>('1' + rng.below(8))
                          : static_cast<char>('A' + rng.below(24));
    return k;
  }
  // Gives a form such as Sysop, or Sysop/1A when keys are added.
  std::string priv_keys() { return priv() + (rng.chance(30) ? "/" + keys() : ""); }
  // A file name relative to the system directory or absolute.
  std::string file() {
    return rng.chance(70)
               ? std::string(rng.word({"Misc\\", "Logs\\", ""})) + word()
               : "C:\\Bbs\\" + word() + "." + std::string(rng.word({"Log", "Bbs", "Ctl"}));
  }
  // Gives the same directory in three spellings: Misc, C:\Bbs\Misc and C:\Bbs\Misc\. The relative
  // one relies on the system path having been given before it.
  std::string dir(std::string_view name) {
    return rng.chance(60) ? std::string(name)
                          : "C:\\Bbs\\" + std::string(name) + (rng.chance(50) ? "\\" : "");
  }

  // A statement's words as a sysop may write them: as the reference does, or in one case.
  std::string words_of(std::string_view words) {
    std::string w(words);
    uint32_t how = rng.below(4);
    for (char& c : w)
      c = how == 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
          : how == 2 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                     : c;
    return w;
  }

  // A value of the row's form that its statement stores as given.
  template <class Row>
  std::string value_of(const Row& row) {
    switch (row.form) {
      case ValueForm::Number:
        return row.field.u8 ? number(0, 255) : row.field.u16 ? number(1, 65535) : number(0, 32767);
      case ValueForm::Priv:
        return priv();
      case ValueForm::Choice:
        return words_of(row.choices[rng.below(static_cast<uint32_t>(row.choices.size()))].name);
      case ValueForm::Text:
        switch (row.text) {
          case TextForm::Rest:
          case TextForm::RestBlanks:
            return text(row.cut != 0 ? 2 : 4);
          case TextForm::Unquoted:
            return rng.chance(30) ? text(3)
                                  : "\"" + word() + (rng.chance(30) ? " \"\"x\"\"" : "") + "\"";
          case TextForm::Word:
          case TextForm::UpperWord:
            return word();
          case TextForm::Dir:
          case TextForm::DirWord:
          case TextForm::RecordDir:
            return dir(word());
          case TextForm::ProperCased:  // a menu's name, in any letter case
            return std::string(rng.word({"MSGMENU", "files", "Area Menu"}));
          default:
            return file();
        }
      case ValueForm::Colour: {
        std::string value = colour();
        if (rng.chance(60)) value += " on " + colour();
        if (rng.chance(20)) value += rng.chance(50) ? " blink" : " Blinking";
        return value;
      }
      case ValueForm::Ignored:
        return "anything";
      case ValueForm::Flag:
      case ValueForm::Special:
        break;
    }
    return "";
  }

  // Each row of a section now and then, drawn from its form; a row of a value of its own is
  // made by `special`, which returns false for a row it does not know.
  template <class Rows, class Special>
  void section_rows(const Rows& rows, Special special) {
    for (const auto& row : rows) {
      if (special(row)) continue;
      if (row.form == ValueForm::Special) {
        ADD_FAILURE() << "no generator for \"" << row.words << "\"";
        continue;
      }
      if (!rng.chance(45)) continue;
      std::string value = value_of(row);
      // Words a statement takes in a list after its value: a few of them, or none.
      for (const WordPlace& place : row.words_taken)
        for (int n = place.position == ANY_WORD_PLACE ? rng.between(0, 2) : 0; n > 0; --n)
          value += " " + words_of(place.words[rng.below(static_cast<uint32_t>(place.words.size()))]);
      line("  " + words_of(row.words) + (value.empty() ? "" : " " + value));
    }
  }

  bool is(const PrmStatement& row, std::string_view words) { return row.words == words; }

  void system() {
    line("System");
    // A directory given before the system path is stored as written, unqualified.
    maybe(15, "  Path Misc Misc" + word());
    line("  Path System C:\\Bbs" + std::string(rng.chance(50) ? "\\" : ""));
    section_rows(system_statements(), [&](const PrmStatement& row) {
      if (is(row, "Path System")) return true;
      if (is(row, "Path Language")) {
        line("  Path Language " + dir("Lang"));
        return true;
      }
      if (is(row, "Video IBM/Snow")) {
        maybe(10, "  Video " + words_of("IBM/Snow"));
        return true;
      }
      if (is(row, "Log Mode") || is(row, "Log Level")) {
        maybe(20, "  " + words_of(row.words) + " " +
                      std::string(rng.chance(50) ? rng.word({"terse", "Verbose", "trace"})
                                                 : number(0, 255)));
        return true;
      }
      return is(row, "Uses") || is(row, "File");  // another kind is reported
    });
    line("end");
  }

  void equipment() {
    line("Equipment");
    section_rows(equipment_statements(), [&](const PrmStatement& row) {
      if (is(row, "Output")) {
        maybe(40, "  Output Com" + number(1, 16));
      } else if (is(row, "Baud Maximum")) {
        maybe(50, "  Baud Maximum " + number(300, 65535));
      } else if (is(row, "Mask Carrier")) {
        maybe(40, "  Mask Carrier " + number(1, 255));
      } else if (is(row, "No")) {
        maybe(20, "  No critical");
      } else {
        return false;
      }
      return true;
    });
    line("end");
  }

  void matrix() {
    line("Matrix");
    section_rows(matrix_statements(), [&](const PrmStatement& row) {
      if (is(row, "Address")) {
        for (int n = rng.between(0, 16); n > 0; --n) {
          int forms = rng.between(0, 3);
          std::string a = forms == 0 ? number(1, 7) + ":" + number(0, 999) + "/" +
                                           number(0, 999) + "." + number(0, 9)
                          : forms == 1 ? number(1, 999) + "/" + number(0, 999)
                          : forms == 2 ? number(1, 7) + ":" + number(1, 999)
                                       : number(0, 99);
          line("  Address " + a);
        }
      } else if (is(row, "Message Send Unlisted")) {
        maybe(30, "  Message Send Unlisted " + priv() + " " + number(0, 500));
      } else if (is(row, "Message Edit Ask") || is(row, "Message Edit Assume")) {
        for (int n = rng.between(0, 2); n > 0; --n)
          line("  " + words_of(row.words) + " " +
               std::string(rng.word({"Private", "crash", "FileAttach", "KillSent", "Hold",
                                     "FileRequest", "UpdateRequest", "FromFile"})) +
               " " + priv());
      } else {
        return false;
      }
      return true;
    });
    line("end");
  }

  void define_classes() {
    for (int n = rng.between(0, 8); n > 0; --n) {
      std::string level = priv();
      int kind = rng.between(0, 5);
      static constexpr std::string_view KINDS[] = {"Time",       "Cume",      "File Limit",
                                                   "File Ratio", "File Baud", "Logon Baud"};
      line("  Define " + level + " " + std::string(KINDS[kind]) + " " +
           number(kind == 2 ? -5 : 0, kind == 2 ? 40000 : 2000));
      std::string lower = level;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](char c) { return static_cast<char>(std::tolower(c)); });
      if (lower != "hidden") classes.push_back(level);
    }
  }

  void session() {
    line("Session");
    // Menus are named once they exist; the first and the editor's menu name two of them.
    int count = rng.between(1, 4);
    for (int n = 0; n < count; ++n)
      menus.push_back(std::string(rng.word({"MAIN", "Msg", "FILES", "chg", "Door", "Sysop"})) +
                      std::to_string(n));
    section_rows(session_statements(), [&](const PrmStatement& row) {
      std::string_view w = row.words;
      if (w == "Define") {
        define_classes();
      } else if (w == "Logon Preregistered") {
        maybe(10, "  Logon Preregistered");
      } else if (w == "Upload Check Dupes" || w == "Upload Check Dupe") {
        maybe(20, "  " + words_of(w) + (rng.chance(50) ? " Extension" : ""));
      } else if (w == "Upload Reward") {
        maybe(30, "  Upload Reward " + number(0, 100) + "%");
      } else if (w == "Upload Space Free") {
        maybe(30, "  Upload Space Free " + number(0, 2000000000));
      } else if (w == "Yell") {
        maybe(20, "  Yell Off");
      } else if (w == "Charset") {
        maybe(20, "  Charset " + std::string(rng.word({"Swedish", "Chinese"})));
      } else if (w == "Save Directories") {
        maybe(20, "  Save Directories " + std::string(rng.word({"C", "CDE", "az", "XYZ"})));
      } else if (w.starts_with("File Date ") && row.form != ValueForm::Ignored) {
        maybe(15, "  " + words_of(w) +
                      std::string(rng.word({"", " mm-dd-yy", " dd-mm-yy", " yy-mm-dd", " yymmdd"})));
      } else if (w == "First Menu") {
        maybe(80, "  First Menu " + menus[0]);
      } else if (w == "Edit Menu") {
        maybe(40, "  Edit Menu " + menus[rng.below(static_cast<uint32_t>(menus.size()))]);
      } else if (w == "Area Data") {  // outputs, in folders that exist
        line("  Area Data " + std::string(rng.word({"Area.Dat", "C:\\Bbs\\Areas.Dat"})));
      } else if (w == "Area Index") {
        line("  Area Index " + std::string(rng.word({"Area.Idx", "C:\\Bbs\\Areas.Idx"})));
      } else if (w == "ProtocolCtl") {
        maybe(20, "  ProtocolCtl " + std::string(rng.word({"Proto.Ctl", "C:\\Bbs\\Protocol.Orv"})));
      } else if (w == "Menu Path") {
        line("  Menu Path " + dir("Menus"));
      } else {
        return w == "Uses" || w == "File";  // another kind is reported
      }
      return true;
    });
    line("end");
  }

  void language() {
    line("Language");
    std::vector<std::string_view> names(std::begin(LANGUAGES), std::end(LANGUAGES));
    for (int n = rng.between(1, 3); n > 0; --n) {
      // Names are drawn with replacement, so a language can be listed twice. Its file is then
      // written again and the later contents stand.
      std::string_view name = names[rng.below(static_cast<uint32_t>(names.size()))];
      line("  Language " + std::string(name));
      std::string head(58, '\0');
      // The block is 58 zero bytes with a value from 0 to 199 at six offsets. The byte after each
      // of them stays zero, so a pair read low byte first is below 200 as well.
      for (size_t at : {34, 36, 44, 46, 54, 56}) head[at] = static_cast<char>(rng.below(200));
      files["Bbs/Lang/" + std::string(name) + ".LTF"] = head;
    }
    line("end");
  }

  std::string colour() {
    return words_of(rng.pick(COLOUR_NAMES).name);
  }

  void colours() {
    line(std::string(rng.word({"Colours", "Colors", "COLOUR", "color"})));
    std::span<const ColourStatement> rows = colour_statements();
    for (int n = rng.between(0, 10); n > 0; --n) {
      const ColourStatement& row = rows[rng.below(static_cast<uint32_t>(rows.size()))];
      line("  " + words_of(row.words) + " " + value_of(row));
    }
    line("end");
  }

  void reader() {
    line("Reader");
    section_rows(reader_statements(), [](const PrmStatement&) { return false; });
    line("end");
  }

  // A statement of an area, drawn from the section's rows; a row of a value of its own is
  // made here. Now and then a class word stands in front of it.
  std::string area_statement() {
    std::span<const AreaStatement> rows = area_statements();
    const AreaStatement& row = rows[rng.below(static_cast<uint32_t>(rows.size()))];
    // The type is given first, so that the message path's backslash is the type's.
    if (row.words == "Type") return area_statement();
    std::string prefix;
    if (!classes.empty() && rng.chance(12))
      prefix = classes[rng.below(static_cast<uint32_t>(classes.size()))] + " ";
    std::string words = prefix + words_of(row.words);
    constexpr uint16_t KINDS = ATTR_MATRIX | ATTR_ECHOMAIL | ATTR_CONFERENCE;
    if (row.form != ValueForm::Special) {
      std::string value = value_of(row);
      return words + (value.empty() ? "" : " " + value);
    }
    if ((row.bit | row.clear) & KINDS) return words + " " + area_path;  // a message path
    if (row.words == "Access" || row.words == "MsgAccess" || row.words == "FileAccess")
      return words + " " + priv_keys();
    if (row.words == "Barricade") return words + " " + file();
    if (row.words == "Origin")
      return words + " " + number(0, 14) + (rng.chance(80) ? " " + text(5) : "");
    if (row.words == "Renum")
      return words + " " + std::string(rng.word({"Days ", "Max "})) + number(1, 999);
    if (row.words == "MsgOverride" || row.words == "FileOverride")
      return words + " " + std::string(1, "aBc1!E"[rng.below(6)]) + " " + priv_keys();
    ADD_FAILURE() << "no generator for \"" << row.words << "\"";
    return words;
  }

  // One message area a definition: every message-path statement of it names the same path.
  std::string area_path;

  void areas() {
    std::vector<std::string> names;
    for (int n = rng.between(0, 5); n > 0; --n) {
      std::string name =
          rng.chance(40) ? std::string(rng.word({"", "0", "00"})) + number(0, 120)
                         : std::string(rng.word({"General", "sysop", "NET", "Echo", "Files", "x"}));
      // Now and then an area defined before comes again, in another letter case, and changes
      // what leaves no file of its own behind (a message base, Opus files, origin files).
      auto key = [](std::string n) {
        n.erase(0, std::min(n.find_first_not_of('0'), n.size() - 1));
        std::transform(n.begin(), n.end(), n.begin(),
                       [](char c) { return static_cast<char>(std::toupper(c)); });
        return n;
      };
      bool again = std::any_of(names.begin(), names.end(),
                               [&](const std::string& n) { return key(n) == key(name); });
      if (again || (!names.empty() && rng.chance(20))) {
        if (!again) name = names[rng.below(static_cast<uint32_t>(names.size()))];
        if (rng.chance(50))
          std::transform(name.begin(), name.end(), name.begin(),
                         [](char c) { return static_cast<char>(std::toupper(c)); });
        line("Area " + name);
        for (int s = rng.between(0, 2); s > 0; --s)
          line(rng.chance(25)
                   ? "  Access " + priv_keys()
                   : "  " + std::string(rng.word({"MsgInfo ", "FileInfo ", "MsgName "})) + word());
        line("end");
        continue;
      }
      names.push_back(name);
      line("Area " + name);
      bool plexa = rng.chance(40);
      area_path = "Msg\\" + std::string(plexa ? "Px" : "") + name + word();
      if (plexa)
        line("  Type " + std::string(rng.word({"Plexa", "PlexaMail"})));
      else if (rng.chance(20))
        line("  Type *.MSG");
      else if (rng.chance(10))
        line("  Type " + number(0, 5));  // a number is stored as it stands
      for (int s = rng.between(0, 10); s > 0; --s) line("  " + area_statement());
      line("end");
    }
  }

  void protocols() {
    for (int n = rng.between(0, 3); n > 0; --n) {
      line("Protocol " + word() + (rng.chance(30) ? " " + word() : ""));
      section_rows(protocol_statements(), [](const ProtocolStatement&) { return false; });
      line("end");
    }
  }

  std::string option() {
    const VerbTable verbs = unsorted_verb_table();
    const Verb& verb = verbs.verbs[rng.below(VERB_COUNT)];
    std::string l;
    std::span<const OptionModifier> modifiers = option_modifiers();
    for (int m = rng.between(0, 2); m > 0; --m)
      l += words_of(modifiers[rng.below(static_cast<uint32_t>(modifiers.size()))].word) + " ";
    l += std::string(verb.name);
    if (verb_takes_argument(verb.number)) {
      if (verb.number == 101)
        l +=
            " " + (rng.chance(80) ? menus[rng.below(static_cast<uint32_t>(menus.size()))] : word());
      else if (verb.number == VERB_DISPLAY_FILE)
        l += " Misc\\" + word();
      else
        l += " " + word();
    }
    l += " " + priv_keys();
    if (rng.chance(90)) {
      std::string description = text(3).substr(0, rng.chance(80) ? 18 : 30);
      l += "  \"" + description + "\"";
      if (rng.chance(70))
        l += " \"" + std::string(1, static_cast<char>('A' + rng.below(26))) + "\"";
    }
    return l;
  }

  void menu_definitions() {
    for (const std::string& name : menus) {
      line("Menu " + name + (rng.chance(15) ? " " + name + "X" : ""));
      section_rows(menu_statements(), [](const MenuStatement&) { return false; });
      for (int n = rng.between(0, 10); n > 0; --n) line("  " + option());
      line("end");
    }
  }
};

}  // namespace

BoardInputs generate_board(uint32_t seed) {
  Gen g(seed);
  // Puts the seed in the first line of the control file, so a saved board shows how to generate it
  // again.
  g.line("% A generated board, seed " + std::to_string(seed) + ".");
  if (g.rng.chance(30)) g.line("version14 Opus14.Prm");
  if (g.rng.chance(30)) g.line("version17 Opus17.Prm");
  g.system();
  // Equipment, Matrix and Session in any order after System, whose system path the file
  // statements need.
  void (Gen::*main_sections[])() = {&Gen::equipment, &Gen::matrix, &Gen::session};
  // Two equal draws leave the order as it is. Session may move within these three but still comes
  // before the sections in rest, which use its classes and menus.
  std::swap(main_sections[g.rng.below(3)], main_sections[g.rng.below(3)]);
  for (auto section : main_sections) (g.*section)();
  // The rest in any order.
  void (Gen::*rest[])() = {&Gen::language, &Gen::colours,   &Gen::reader,
                           &Gen::areas,    &Gen::protocols, &Gen::menu_definitions};
  // Goes from the last place down and swaps it with one of the places not yet settled, itself
  // included: first one of six, then one of five, and so on.
  for (size_t i = std::size(rest); i > 1; --i)
    std::swap(rest[i - 1], rest[g.rng.below(static_cast<uint32_t>(i))]);
  for (auto part : rest) {
    // Reader is the one section that may be missing altogether.
    if (part == &Gen::reader && g.rng.chance(50)) continue;
    (g.*part)();
  }
  // Stored only now, because the text keeps growing until the last section has run.
  g.files["board.ctl"] = g.ctl;
  return g.files;
}

}  // namespace recover_test
