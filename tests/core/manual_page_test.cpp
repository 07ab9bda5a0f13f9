// The control language's manual page against the compiler: every word the statements accept
// is on the page in the part of its section, the page names no word they do not accept, and
// the real man renders it without a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/control_language.h"
#include "test_support.h"

namespace {

using WordSet = std::set<std::string>;

// The file is read whole and in binary, so its line ends arrive unchanged. A file that is missing
// or empty records a failure and still returns an empty string, because the fatal assertions of
// gtest cannot be used in a function that returns a value.
std::string read_source(const std::string& relative) {
  std::ifstream in(std::string(KELP_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_FALSE(ss.str().empty()) << relative;
  return ss.str();
}

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The words of all slots and the prefixes go into one set: their positions are lost and a word
// listed twice counts once.
WordSet group_words(const LanguageGroup& group) {
  WordSet out;
  for (const WordSlot& slot : group.slots)
    for (std::string_view w : slot.words) out.insert(std::string(w));
  for (std::string_view w : group.prefixes) out.insert(std::string(w));
  return out;
}

// The words set in bold in each subsection of the page, by subsection title.
std::map<std::string, WordSet> bold_words_by_subsection(const std::string& page) {
  std::map<std::string, WordSet> out;
  std::string title;
  std::istringstream lines(page);
  std::string line;
  // The match is not greedy, so a line with two bold runs gives two matches, each ending at its
  // own change back to roman, italic or the previous font.
  const std::regex inline_bold(R"(\\fB(.*?)\\f[RIP])");
  while (std::getline(lines, line)) {
    // A new section ends the subsection before it. Bold words met before the next .SS line are
    // filed under the empty title instead of the last subsection.
    if (line.starts_with(".SH")) title.clear();
    // The title is the rest of the line as it stands, so it must equal a group's name to the
    // letter to be found by the test below.
    if (line.starts_with(".SS ")) title = line.substr(4);
    std::string bold;
    for (std::sregex_iterator m(line.begin(), line.end(), inline_bold), end; m != end; ++m)
      bold += " " + (*m)[1].str();
    // On these macro lines the whole remainder counts, the roman arguments of .BR included.
    if (line.starts_with(".B ") || line.starts_with(".BR "))
      bold += " " + line.substr(line.find(' '));
    // The roff escapes are undone before the split into words: \- becomes a plain hyphen, then \&
    // and double quotes vanish, so "a\-b" in quotes is compared as a-b.
    bold = std::regex_replace(bold, std::regex(R"(\\-)"), "-");
    bold = std::regex_replace(bold, std::regex(R"(\\&|")"), "");
    std::istringstream words(bold);
    // The title's entry is made by its first bold word, so a subsection without one is absent from
    // the map.
    for (std::string w; words >> w;) out[title].insert(lowered(w));
  }
  return out;
}

std::string listed(const WordSet& words) {
  std::string out;
  for (const std::string& w : words) out += " " + w;
  return out;
}

}  // namespace

TEST(ManualPage, NamesEveryWordOfEachSectionAndNoOther) {
  std::map<std::string, WordSet> page = bold_words_by_subsection(read_source("man/kelp-ctl.5"));
  for (const LanguageGroup& group : control_language()) {
    auto found = page.find(std::string(group.name));
    // This has to be fatal, since the lines below go through the iterator.
    ASSERT_NE(found, page.end()) << "no subsection " << group.name;
    WordSet expected = group_words(group);
    WordSet missing, unknown;
    // The difference is taken in both directions. It needs sorted input, which the sets provide.
    std::ranges::set_difference(expected, found->second, std::inserter(missing, missing.end()));
    std::ranges::set_difference(found->second, expected, std::inserter(unknown, unknown.end()));
    EXPECT_TRUE(missing.empty()) << group.name << " lacks:" << listed(missing);
    EXPECT_TRUE(unknown.empty()) << group.name
                                 << " names words the compiler lacks:" << listed(unknown);
  }
}

TEST(ManualPage, EveryPageRendersWithoutWarnings) {
  for (const char* name : {"kelp-ctl.5", "kelp.1", "kelpdump.1"}) {
    std::string page = std::string(KELP_SOURCE_DIR) + "/man/" + name;
    // The order of the redirections matters: the error stream is first joined to the captured
    // output, and only then is the page text thrown away. What remains is the warnings and the
    // status line, so a single warning breaks the exact comparison.
    auto r = kelp_test::run_program("/bin/sh", {"-c", "MANWIDTH=80 man --warnings -l '" + page +
                                                          "' 2>&1 >/dev/null; echo status=$?"});
    EXPECT_EQ(r.output, "status=0\n") << name;
  }
  std::string page = std::string(KELP_SOURCE_DIR) + "/man/kelp-ctl.5";
  // The first run discards the text, so a second one checks that the page really produced some.
  auto text = kelp_test::run_program("/bin/sh", {"-c", "MANWIDTH=80 man -l '" + page + "'"});
  EXPECT_NE(text.output.find("Colours section"), std::string::npos) << text.output;
}
