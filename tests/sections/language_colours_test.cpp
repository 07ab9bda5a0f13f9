// The Language section with its language-file heads, and the Colours section with COLOURS.DAT.
#include <gtest/gtest.h>

#include "params/prm_test_support.h"

using namespace kelp_test;

namespace {

// System block with the language directory: lines 1 to 4; "language" is line 5.
std::string languages(const std::string& lines) {
  return system_with("path language Lang") + section("language", lines);
}

// There is no System block here, so COLOURS.DAT lands in the scratch folder itself and not in Bbs.
std::string colours(const std::string& lines) {
  return section("colours", lines);
}

// One attribute byte for each of the 52 screen elements; the slot numbers in the tests below are
// indexes into this table.
std::vector<uint8_t> colour_defaults() {
  return {0x0E, 0x0E, 0x07, 0x0E, 0x05, 0x02, 0x03, 0x0E, 0x04, 0x82, 0x03, 0x03, 0x03,
          0x0E, 0x0E, 0x0E, 0x0A, 0x0A, 0x03, 0x02, 0x03, 0x07, 0x0D, 0x70, 0x7C, 0x77,
          0x70, 0xF0, 0x70, 0x1C, 0x1E, 0x1E, 0x1E, 0x1F, 0x1E, 0x1F, 0x1B, 0x1F, 0x1E,
          0x1E, 0x70, 0x47, 0x1F, 0x1E, 0x17, 0x1A, 0x1E, 0x1F, 0x1F, 0x1B, 0x0E, 0x0F};
}

}  // namespace

// The words at 34, 36, 44 and 46 give the largest value over all languages, the one at 44 doubled
// into bytes. Those at 54 and 56 come from the first language alone, whatever the later ones hold.
TEST(LanguageSection, LargestValuesOverAllAndFirstLanguageSizes) {
  ScratchDir dir;
  dir.write("Bbs/Lang/ENGLISH.LTF",
            language_head({{34, 100}, {36, 7}, {44, 10}, {46, 5}, {54, 20}, {56, 30}}));
  dir.write("Bbs/Lang/Svenska.ltf",
            language_head({{34, 300}, {36, 2}, {44, 0x8005}, {46, 9}, {54, 99}, {56, 99}}));
  // Bytes outside the six words are ignored.
  std::string noisy = language_head({{34, 1}}, 80);
  // Several of these offsets lie right beside the words that are read. A read that strayed onto
  // one would find at least 127, more than the 7, 20 and 9 expected below.
  for (size_t i : {0, 20, 38, 42, 48, 52, 58, 70}) noisy[i] = '\x7F';
  dir.write("Bbs/Lang/Noisy.Ltf", noisy);

  // Swapping the first two languages must leave the largest values alone and change only the
  // first-language ones. Noisy stays third, so it never supplies those.
  for (const std::string order :
       {"language English\nlanguage Svenska", "language Svenska\nlanguage English"}) {
    Compiled r = compile(languages(order + "\nlanguage Noisy"));
    SCOPED_TRACE(order);
    EXPECT_EQ(r.exit_code, 1) << r.output;  // no parameter file without the other sections
    EXPECT_EQ(r.field("lang_count"), 3);
    EXPECT_EQ(r.field("lang_largest_a"), 300);
    EXPECT_EQ(r.field("lang_largest_b"), 7);
    // 2 x 0x8005 keeps its low 16 bits (10), so 2 x 10 is the larger.
    EXPECT_EQ(r.field("lang_largest_c_bytes"), 20);
    EXPECT_EQ(r.field("lang_largest_d"), 9);
    bool english_first = order.starts_with("language English");
    // The word at 54 is doubled into bytes: 2 x 20 = 40 for English, 2 x 99 = 198 for Svenska.
    EXPECT_EQ(r.field("lang_first_e_bytes"), english_first ? 40 : 198);
    EXPECT_EQ(r.field("lang_first_f"), english_first ? 30 : 99);
    EXPECT_EQ(r.text("lang_name[0]"), english_first ? "English" : "Svenska");
    EXPECT_EQ(r.text("lang_name[2]"), "Noisy");
    // The slot after the last language stays zero.
    EXPECT_EQ(r.field("lang_name[3]"), 0);
  }
}

TEST(LanguageSection, LaterSectionsAddLanguagesAndShortFilesCountZero) {
  ScratchDir dir;
  dir.write("Bbs/Lang/English.Ltf", language_head({{34, 5}, {54, 3}}));
  // Cut at 40 bytes, the file still holds the word at 34 but ends before the one at 46, so 900
  // counts and 4 does not.
  dir.write("Bbs/Lang/Short.Ltf", language_head({{34, 900}, {46, 4}}, 40));
  Compiled r = compile(languages("language English") + section("language", "language Short"));
  EXPECT_EQ(r.field("lang_count"), 2);
  EXPECT_EQ(r.text("lang_name[1]"), "Short");
  EXPECT_EQ(r.field("lang_largest_a"), 900);
  EXPECT_EQ(r.field("lang_largest_d"), 0);
  // Still 2 x 3 from English: a second Language section continues the list and does not start a
  // new first language.
  EXPECT_EQ(r.field("lang_first_e_bytes"), 6);
}

TEST(LanguageSection, NinthLanguageIsReportedAndIgnored) {
  ScratchDir dir;
  std::string lines;
  for (int i = 1; i <= 8; ++i) {
    dir.write("Bbs/Lang/L" + std::to_string(i) + ".LTF", language_head({{34, 1}}));
    lines += "language L" + std::to_string(i) + "\n";
  }
  // The ninth has no file: it must not be looked for.
  Compiled r = compile(languages(lines + "language Missing\napp x\nbogus"));
  EXPECT_EQ(r.exit_code, 1) << r.output;  // no parameter file without the other sections
  EXPECT_EQ(r.field("lang_count"), 8);
  EXPECT_EQ(r.text("lang_name[7]"), "L8");
  EXPECT_NE(r.output.find("\n\aToo many languages on line 14 of CTL file!\nCompiling Section: "
                          "Language"),
            std::string::npos)
      << r.output;
  // A language file that is looked for and not found ends the run with a message naming it, as the
  // next test shows. Here the name must not appear, and the lines after it must still be read.
  EXPECT_EQ(r.output.find("Missing"), std::string::npos);
  EXPECT_NE(r.output.find("Unknown statement in line 16 of `Board.Ctl':  `bogus'?"),
            std::string::npos);
}

TEST(LanguageSection, MissingLanguageFileIsFatal) {
  ScratchDir dir;
  dir.write("Bbs/Lang/.keep", "");
  // A folder bearing the language file's name must fail in the same way as a file that is not
  // there.
  dir.write("Bbs/Lang/Dir.LTF/.keep", "");
  for (const char* name : {"Klingon", "Dir"}) {
    Compiled r = compile(languages(std::string("language ") + name));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find(std::string("\nFatal error opening language file `C:\\Bbs\\Lang\\") +
                            name + ".LTF'!\n"),
              std::string::npos)
        << r.output;
  }
}

TEST(ColoursSection, ValuesEvaluateLeftToRight) {
  struct Case {
    const char* line;
    size_t slot;
    uint8_t attribute;
    const char* message;  // an invalid colour named, or none
  };
  // The foreground is the low four bits, the background the next three, and blink adds 0x80:
  // lightgreen on blue blink is 0x0A + 0x10 + 0x80 = 0x9A. A later colour replaces an earlier one
  // of its kind. A bright background loses its top bit, so white on yellow is 0x6F and does not
  // blink. An element without a colour becomes 0 and does not keep its default, and after `on' the
  // word blink is no colour.
  const Case cases[] = {
      {"Menu Name Yellow", 0, 0x0E, nullptr},
      {"MENU    NAME\tYELLOW", 0, 0x0E, nullptr},
      {"file new lightgreen on blue blink", 9, 0x9A, nullptr},
      {"file new blink on blue lightgreen", 9, 0x9A, nullptr},
      {"popup text white on yellow", 37, 0x6F, nullptr},
      {"status bar red white", 26, 0x0F, nullptr},
      {"menu text", 2, 0x00, nullptr},
      {"menu text on", 2, 0x00, nullptr},
      {"menu name blink", 0, 0x80, nullptr},
      {"wfc line blinking gray on darkgray", 51, 0x87, nullptr},
      {"message kludge on red on green", 22, 0x20, nullptr},
      {"menu name yellow on blink", 0, 0x0E, "blink"},
      {"menu name pink", 0, 0x00, "pink"},
      {"wfc activitybor lightcyan on blue", 49, 0x1B, nullptr},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    Compiled r = compile(colours(c.line), {"-p"});
    std::vector<uint8_t> expected = colour_defaults();
    // The whole table is compared, so a line that also touched another element would fail.
    expected[c.slot] = c.attribute;
    EXPECT_EQ(dir.read_bytes("COLOURS.DAT"), expected) << c.line;
    std::string invalid = c.message ? std::string("\n\aInvalid colour `") + c.message +
                                          "'\nCompiling Section: Colours"
                                    : "Invalid colour";
    // Checked both ways: a bad colour must give the full message with the section heading
    // repeated, and a good line must not give "Invalid colour" at all.
    EXPECT_EQ(r.output.find(invalid) != std::string::npos, c.message != nullptr)
        << c.line << r.output;
  }
}

TEST(ColoursSection, UnknownElementsNameTwoWordsAndKeepLineNumbers) {
  ScratchDir dir;
  Compiled r = compile(
      "colours\nmenu name white\nmenu\nmenu colour red\nend\nbogus\ncolours\napp menu name\nend\n",
      {"-p"});
  EXPECT_NE(r.output.find("Unknown statement in line 3 of `Board.Ctl':  `menu '?"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("Unknown statement in line 4 of `Board.Ctl':  `menu colour'?"),
            std::string::npos);
  EXPECT_NE(r.output.find("Unknown statement in line 6 of `Board.Ctl':  `bogus'?"),
            std::string::npos);
  // No word of a line is taken for a statement of its own here: an unknown first word is
  // named with the second.
  EXPECT_NE(r.output.find("Unknown statement in line 8 of `Board.Ctl':  `app menu'?"),
            std::string::npos);
  EXPECT_EQ(dir.read_bytes("COLOURS.DAT")[0], 0x0F);
}

TEST(ColourFile, WrittenOnlyWithTheParameterFileIntoTheSystemDirectory) {
  ScratchDir dir;
  dir.write("Bbs/.keep", "");
  // Without a Colours section (and without the other sections) the defaults are written.
  compile(system_with(""), {"-p"});
  EXPECT_EQ(dir.read_bytes("Bbs/COLOURS.DAT"), colour_defaults());

  ScratchDir other;
  compile(colours("menu name white"), {"-a"});
  // Only -a was asked for. With no System block the file would be in the scratch folder itself, so
  // that is where its absence is checked.
  EXPECT_FALSE(other.exists("COLOURS.DAT"));
  // Several Colours sections change one table.
  compile(colours("menu name white") + colours("menu text red"), {"-p"});
  std::vector<uint8_t> bytes = other.read_bytes("COLOURS.DAT");
  // The second section leaves alone what the first one set and does not go back to the defaults.
  EXPECT_EQ(bytes[0], 0x0F);
  EXPECT_EQ(bytes[2], 0x04);
}

TEST(ColourFile, UncreatableFileIsFatal) {
  ScratchDir dir;
  // A folder with the file's name makes creating the file fail.
  dir.write("COLOURS.DAT/.keep", "");
  Compiled r = compile(colours(""), {"-p"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("Can't open colour data file (`COLOURS.DAT')!  Aborting...\n"),
            std::string::npos)
      << r.output;
}
