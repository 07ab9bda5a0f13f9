// Content-Length framing of the language server's messages, and its standard streams.
#include "lsp/message_channel.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "core/ascii.h"

namespace {

// A header block longer than this is no header; a body longer than this is refused (the
// largest control file an editor sends is far below it).
constexpr size_t HEADER_MAX = 8192;
constexpr size_t BODY_MAX = size_t{64} << 20;

constexpr std::string_view LENGTH_FIELD = "content-length:";

size_t find_ignoring_case(std::string_view text, std::string_view word, size_t from) {
  for (size_t i = from; i + word.size() <= text.size(); ++i) {
    bool same = true;
    for (size_t k = 0; k < word.size() && same; ++k)
      same = ascii_lower(text[i + k]) == word[k];
    if (same) return i;
  }
  return std::string_view::npos;
}

// The Content-Length of a header block, or nothing when it has none that is valid.
std::optional<size_t> content_length(std::string_view header) {
  std::optional<size_t> length;
  while (!header.empty()) {
    size_t end = header.find("\r\n");
    std::string_view field = header.substr(0, end);
    header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 2);
    if (find_ignoring_case(field, LENGTH_FIELD, 0) != 0) continue;
    std::string_view value = field.substr(LENGTH_FIELD.size());
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    size_t n = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || ptr != value.data() + value.size() || value.empty()) return std::nullopt;
    length = n;
  }
  return length;
}

}  // namespace

std::optional<Frame> FrameReader::next() {
  size_t end = buffer_.find("\r\n\r\n");
  if (end == std::string::npos) {
    if (buffer_.size() <= HEADER_MAX) return std::nullopt;
    end = buffer_.size();
  }
  std::optional<size_t> length;
  if (end <= HEADER_MAX) length = content_length(std::string_view(buffer_).substr(0, end));
  if (!length || *length > BODY_MAX) {
    // No frame here: the bytes up to the next header that may begin one are dropped.
    size_t resume = find_ignoring_case(buffer_, LENGTH_FIELD, 1);
    buffer_.erase(0, resume == std::string::npos ? buffer_.size() : resume);
    return Frame{{}, true};
  }
  size_t body_start = end + 4;
  if (buffer_.size() - body_start < *length) return std::nullopt;
  Frame frame{buffer_.substr(body_start, *length), false};
  buffer_.erase(0, body_start + *length);
  return frame;
}

std::string framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

MessageChannel standard_channel() {
  MessageChannel c;
  c.read = [](bool wait) -> std::optional<std::string> {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&p, 1, wait ? -1 : 0);
    if (ready < 0) {
      if (errno == EINTR) return std::string();
      return std::nullopt;
    }
    if (ready == 0) return std::string();
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      return std::string(buffer, static_cast<size_t>(n));
    }
  };
  c.write = [](std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  };
  return c;
}
