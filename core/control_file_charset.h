#pragma once
// The character set of a control file. The board reads its texts in code page 437, so a file
// written in a UTF-8 editor is converted, whole, before any statement sees a line: lengths,
// cuts and heap sharing then work on the bytes the board will read. Each file (main file or
// include) is judged on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// KELP_CHARSET: auto (the default) takes a file as UTF-8 when it is valid UTF-8 and holds at
// least one non-ASCII character, else as code page 437; utf-8 and cp437 force the choice.
enum class CtlCharset { auto_detect, utf8, cp437 };

// The setting's value (any letter case, "utf8" too), or nothing when it names no choice.
// An empty or missing value is auto.
std::optional<CtlCharset> parse_ctl_charset(std::string_view value);

// A character that code page 437 has no place for, or a byte that is not UTF-8 in a file
// forced to be read as UTF-8; it is stored as `?`.
struct UnstorableChar {
  int line;           // counted as the reader counts lines (a piece of 254 characters is one)
  char32_t c;         // the character, when `byte` is not set
  std::optional<uint8_t> byte;
};

struct BoardText {
  std::string text;  // in code page 437
  bool from_utf8 = false;
  std::vector<UnstorableChar> unstorable;
};

// A control file's text (as DOS text mode reads it) in the board's character set.
BoardText to_board_text(std::string text, CtlCharset charset);
