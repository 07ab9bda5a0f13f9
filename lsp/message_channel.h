#pragma once
// The language server's transport: messages framed by a Content-Length header, over bytes
// read from the client and written back to it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct MessageChannel {
  // Bytes from the client: with `wait`, blocks until some come; without, returns what is
  // there now (maybe none). Nothing at the end of the input.
  std::function<std::optional<std::string>(bool wait)> read;
  std::function<void(std::string_view)> write;
};

// Standard input and output of the process.
MessageChannel standard_channel();

// One frame taken from the input: a message body, or a stretch of bytes that was no frame.
struct Frame {
  std::string body;
  bool malformed = false;
};

// Splits the client's bytes into frames as they arrive.
class FrameReader {
 public:
  void add(std::string_view bytes) { buffer_ += bytes; }
  // The next whole frame, or nothing until more bytes come.
  std::optional<Frame> next();

 private:
  std::string buffer_;
};

// The bytes that carry one message body to the client.
std::string framed(std::string_view body);
