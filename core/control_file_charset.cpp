// A control file's character set: told from its bytes or KELP_CHARSET, and UTF-8 lines turned
// into the code page 437 bytes the board reads.
#include "core/control_file_charset.h"

#include "core/control_file_reader.h"
#include "core/cp437.h"
#include "core/text_ops.h"

namespace {

bool has_non_ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<uint8_t>(c) >= 0x80) return true;
  return false;
}

// Counts lines as ControlFile::read_line cuts them: at each newline, and after every
// CTL_LINE_MAX characters of a longer line.
class LineCounter {
 public:
  // Called before each stored byte; the line the byte lands on.
  int before(char stored) {
    if (column_ == CTL_LINE_MAX) {
      ++line_;
      column_ = 0;
    }
    int at = line_;
    ++column_;
    if (stored == '\n') {
      ++line_;
      column_ = 0;
    }
    return at;
  }

 private:
  int line_ = 1;
  size_t column_ = 0;
};

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

BoardText from_utf8(std::string_view text) {
  BoardText out;
  out.from_utf8 = true;
  out.text.reserve(text.size());
  // An editor's byte order mark says only that the file is UTF-8; it is no character.
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
  LineCounter lines;
  for (size_t i = 0; i < text.size();) {
    if (static_cast<uint8_t>(text[i]) < 0x80) {  // most of any file: the byte is its character
      lines.before(text[i]);
      out.text.push_back(text[i++]);
      continue;
    }
    std::optional<Utf8Char> u = decode_utf8(text.substr(i));
    char stored;
    std::optional<UnstorableChar> lost;
    if (!u) {
      stored = '?';
      lost = UnstorableChar{0, 0, static_cast<uint8_t>(text[i])};
      i += 1;
    } else {
      i += u->length;
      // Below 0x80 the character is its byte. The screen glyphs of the control bytes and of
      // DEL are not taken: those bytes would change the file's lines and words.
      std::optional<uint8_t> byte =
          u->c < 0x80 ? std::optional<uint8_t>(static_cast<uint8_t>(u->c)) : cp437_byte(u->c);
      stored = byte ? static_cast<char>(*byte) : '?';
      if (!byte) lost = UnstorableChar{0, u->c, std::nullopt};
    }
    int line = lines.before(stored);
    if (lost) {
      lost->line = line;
      out.unstorable.push_back(*lost);
    }
    out.text.push_back(stored);
  }
  return out;
}

}  // namespace

std::optional<CtlCharset> parse_ctl_charset(std::string_view value) {
  if (value.empty() || same_word(value, "auto")) return CtlCharset::auto_detect;
  if (same_word(value, "utf-8") || same_word(value, "utf8")) return CtlCharset::utf8;
  if (same_word(value, "cp437")) return CtlCharset::cp437;
  return std::nullopt;
}

BoardText to_board_text(std::string text, CtlCharset charset) {
  if (charset == CtlCharset::utf8) return from_utf8(text);
  if (charset == CtlCharset::auto_detect && has_non_ascii(text)) {
    BoardText converted = from_utf8(text);
    bool valid = true;
    for (const UnstorableChar& u : converted.unstorable) valid = valid && !u.byte;
    if (valid) return converted;
  }
  BoardText out;
  out.text = std::move(text);
  return out;
}
