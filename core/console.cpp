// The console sink and the input source of a run, replaceable in tests.
#include "core/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

void write_all_stdout(std::string_view text) {
  const char* data = text.data();
  size_t size = text.size();
  while (size > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// What standard output has gathered and not yet written. A run prints a few thousand small
// pieces (a progress line moves a character at a time); a file or a pipe takes them a line
// at a time instead of one system call each.
struct PendingOutput {
  std::string text;
  ~PendingOutput() { write_all_stdout(text); }
};
PendingOutput pending;

bool stdout_is_terminal() {
  static const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  return terminal;
}

void write_stdout(std::string_view text) {
  if (stdout_is_terminal()) {
    write_all_stdout(text);
    return;
  }
  pending.text.append(text);
  if (text.find('\n') != std::string_view::npos) flush_standard_output();
}

std::optional<std::string> read_stdin_line() {
  flush_standard_output();
  std::string line;
  char c;
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (line.empty()) return std::nullopt;
      return line;
    }
    if (c == '\n') return line;
    line.push_back(c);
  }
}

}  // namespace

Console standard_console() { return Console{write_stdout, read_stdin_line}; }

void flush_standard_output() {
  write_all_stdout(pending.text);
  pending.text.clear();
}

std::string cformat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Formatting uses up an argument list, so the first pass takes the copy and `args` stays fresh
  // for a second. 1023 characters fit the first buffer; 1024 need the second, because of the NUL.
  va_list copy;
  va_copy(copy, args);
  // Most texts fit the first buffer, so they are formatted once, not measured first.
  char first[1024];
  int n = std::vsnprintf(first, sizeof first, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0 && static_cast<size_t>(n) < sizeof first) {
    out.assign(first, static_cast<size_t>(n));
  } else if (n > 0) {
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    out.assign(buffer.data(), static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}
