#pragma once
// The one console sink and the one input source of a run. Both are plain functions so that
// tests can capture what a compile prints and feed the operator's answers.
#include <cstdarg>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/cp437.h"

struct Console {
  std::function<void(std::string_view)> write;
  // One line from standard input without its newline, or nothing at end of input.
  std::function<std::optional<std::string>()> read_line;

  // Set while a control file written in UTF-8 is read: the texts it gave, stored in code page
  // 437, are shown again as the file had them.
  bool echo_utf8 = false;

  void print(std::string_view text) const {
    if (echo_utf8) {
      write(cp437_to_utf8(text));
    } else {
      write(text);
    }
  }
};

// The process's own standard output and standard input. Output to a terminal is written as
// it comes; to anything else (a file, a pipe) it is gathered and written a line at a time, the
// same bytes in the same order. Whatever is gathered is written before each read of standard
// input and each write to standard error.
Console standard_console();
// Writes what standard output has gathered; main calls it before the process ends.
void flush_standard_output();

// printf-style formatting into a string, for the system's C-format messages.
std::string cformat(const char* format, ...) __attribute__((format(printf, 1, 2)));
