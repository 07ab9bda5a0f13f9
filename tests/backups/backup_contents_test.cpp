// A backup set's CONTENTS: any name survives the trip through it, and a CONTENTS cut short at
// any byte, or changed anywhere, is never read as a whole one.
#include "backups/backup_contents.h"

#include <gtest/gtest.h>

namespace {

BackupContents odd_contents() {
  // Every byte a reader of text would change: CR, Ctrl-Z, NUL, tab, newline, and %.
  const std::string odd = std::string(
      "a\rb\x1a"
      "c\0d\te\nf%25",
      14);
  return {"2026-12-20 18:06:27",
          "restore of 20261220-180627",
          {{"001-" + odd, "C:\\Bbs\\" + odd, "./" + odd + "/board.Prm", 2049, 7, "0badc0de"},
           {"", "C:\\NEW.MNU", "C:/Bbs/NEW.MNU", std::nullopt, 0, ""}}};
}

}  // namespace

TEST(BackupContents, AnyNameComesBackAsItWasWritten) {
  const BackupContents written = odd_contents();
  const std::string text = format_backup_contents(written);
  EXPECT_EQ(text.find_first_of(std::string("\r\x1a\0", 3)), std::string::npos) << text;
  std::string damage;
  std::optional<BackupContents> read = parse_backup_contents(text, damage);
  ASSERT_TRUE(read) << damage;
  EXPECT_EQ(read->made, written.made);
  EXPECT_EQ(read->made_by, written.made_by);
  ASSERT_EQ(read->entries.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read->entries[i].stored, written.entries[i].stored);
    EXPECT_EQ(read->entries[i].shown_name, written.entries[i].shown_name);
    EXPECT_EQ(read->entries[i].place, written.entries[i].place);
    EXPECT_EQ(read->entries[i].device, written.entries[i].device);
    EXPECT_EQ(read->entries[i].size, written.entries[i].size);
    EXPECT_EQ(read->entries[i].crc, written.entries[i].crc);
  }
}

TEST(BackupContents, OneCutShortOrChangedIsDamaged) {
  const std::string text = format_backup_contents(odd_contents());
  std::string damage;
  for (size_t size = 0; size < text.size(); ++size)
    EXPECT_FALSE(parse_backup_contents(text.substr(0, size), damage)) << size;
  for (size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    EXPECT_FALSE(parse_backup_contents(changed, damage)) << at;
  }
  struct Case {
    std::string text;
    const char* damage;
  };
  const size_t sum = text.rfind("sum\t");
  const Case cases[] = {
      {text.substr(0, text.size() - 3), "its CONTENTS is cut short"},
      {text.substr(0, sum),
       "its CONTENTS ends without its checksum (cut short, or written by an "
       "older kelp)"},
      {text.substr(0, sum) + "x\n" + text.substr(sum),
       "its CONTENTS does not match its checksum (it was changed)"},
      {"kelp backup set\nmade 2026-01-01 00:00:00\nby compile\nfile\t001-A\tA\t/b/A\n",
       "its CONTENTS ends without its checksum (cut short, or written by an older kelp)"},
      {"kelp backup set\r\nmade\t2026\n", "line 1 of its CONTENTS is not in the set's form"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(parse_backup_contents(c.text, damage)) << c.text;
    EXPECT_EQ(damage, c.damage) << c.text;
  }
}
