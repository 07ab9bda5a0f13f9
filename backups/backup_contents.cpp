// A backup set's CONTENTS: its writer and its one reader, with the checksum that tells one cut
// short or changed.
#include "backups/backup_contents.h"

#include "core/console.h"
#include "core/text_fields.h"

namespace {

constexpr std::string_view HEADER = "kelp backup set";

bool all_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<uint64_t> number(const std::string& text) {
  if (!all_digits(text) || text.size() > 19) return std::nullopt;
  return std::stoull(text);
}

bool is_crc(const std::string& text) {
  return text.size() == 8 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::string format_backup_contents(const BackupContents& contents) {
  std::string text = field_line({HEADER});
  text += field_line({"made", contents.made});
  text += field_line({"by", contents.made_by});
  for (const BackupEntry& e : contents.entries) {
    std::string device = e.device ? std::to_string(*e.device) : "";
    if (e.stored.empty())
      text += field_line({"absent", "", e.shown_name, e.place, device, "", ""});
    else
      text += field_line({e.base_header ? "header" : "file", e.stored, e.shown_name, e.place,
                          device, std::to_string(e.size), e.crc});
  }
  return text + field_line({"sum", crc32_hex(text)});
}

std::optional<BackupContents> parse_backup_contents(std::string_view text, std::string& damage) {
  FieldLines read = read_field_lines(text);
  if (read.bad_line != 0) {
    damage = cformat("line %zu of its CONTENTS is not in the set's form", read.bad_line);
    return std::nullopt;
  }
  if (read.cut) {
    damage = "its CONTENTS is cut short";
    return std::nullopt;
  }
  if (read.lines.empty() || read.lines[0] != std::vector<std::string>{std::string(HEADER)}) {
    damage = "its CONTENTS does not begin with `kelp backup set'";
    return std::nullopt;
  }
  const std::vector<std::string>& last = read.lines.back();
  if (last.size() != 2 || last[0] != "sum" || !is_crc(last[1])) {
    damage = "its CONTENTS ends without its checksum (cut short, or written by an older kelp)";
    return std::nullopt;
  }
  // The sum line is the last one, as written: no escape in it.
  const std::string sum_line = "sum\t" + last[1] + "\n";
  if (!text.ends_with(sum_line)) {
    damage = cformat("line %zu of its CONTENTS is not in the set's form", read.lines.size());
    return std::nullopt;
  }
  std::string_view summed = text.substr(0, text.size() - sum_line.size());
  if (crc32_hex(summed) != last[1]) {
    damage = "its CONTENTS does not match its checksum (it was changed)";
    return std::nullopt;
  }
  if (read.lines.size() < 4 || read.lines[1].size() != 2 || read.lines[1][0] != "made" ||
      read.lines[2].size() != 2 || read.lines[2][0] != "by") {
    damage = "its CONTENTS lacks its `made' or `by' line";
    return std::nullopt;
  }
  BackupContents contents{read.lines[1][1], read.lines[2][1], {}};
  for (size_t i = 3; i + 1 < read.lines.size(); ++i) {
    const std::vector<std::string>& f = read.lines[i];
    auto bad = [&]() {
      damage = cformat("line %zu of its CONTENTS is not in the set's form", i + 1);
      return std::nullopt;
    };
    if (f.size() != 7) return bad();
    BackupEntry e;
    e.shown_name = f[2];
    e.place = f[3];
    if (!f[4].empty()) {
      e.device = number(f[4]);
      if (!e.device) return bad();
    }
    if (f[0] == "file" || f[0] == "header") {
      std::optional<uint64_t> size = number(f[5]);
      if (!is_kept_file_name(f[1]) || f[1] == CONTENTS_NAME || f[1] == CONTENTS_BEING_WRITTEN ||
          !size || !is_crc(f[6]) || !e.device)
        return bad();
      e.stored = f[1];
      e.size = *size;
      e.crc = f[6];
      e.base_header = f[0] == "header";
    } else if (f[0] != "absent" || !f[1].empty() || !f[5].empty() || !f[6].empty()) {
      return bad();
    }
    contents.entries.push_back(std::move(e));
  }
  return contents;
}

bool is_set_name(std::string_view name) {
  if (name.size() < 15 || !all_digits(name.substr(0, 8)) || name[8] != '-' ||
      !all_digits(name.substr(9, 6)))
    return false;
  if (name.size() == 15) return true;
  return name[15] == '-' && name.size() >= 18 && all_digits(name.substr(16));
}

bool is_kept_file_name(std::string_view name) {
  if (name == CONTENTS_NAME || name == CONTENTS_BEING_WRITTEN) return true;
  size_t dash = name.find('-');
  return dash != std::string_view::npos && dash >= 3 && all_digits(name.substr(0, dash)) &&
         dash + 1 < name.size() && name.find('/') == std::string_view::npos;
}
