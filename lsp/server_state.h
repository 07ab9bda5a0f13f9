#pragma once
// What the language server knows between messages, all of it values: the client's open
// texts, the board, and what the last compile of the board found.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "lsp/board_outline.h"
#include "lsp/json.h"
#include "lsp/board_check.h"

struct OpenDocument {
  std::string uri;
  std::string path;  // absolute host path
  std::string text;
  int version = 0;
};

// A file of the board as the last compile read it, with its outline.
struct BoardFile {
  std::string path;
  std::string text;
  FileOutline outline;
};

struct ServerState {
  // The compile behind the answers.
  BoardCheck check = nullptr;
  bool initialized = false;
  bool shutdown_requested = false;
  // The client's folder, and the board's main control file when the client named one.
  std::string root;
  std::string control_file;
  std::map<std::string, OpenDocument> documents;  // by URI
  // The main control file of the last document opened or changed, when none is named.
  std::string last_document_path;

  // The board as the last compile read it: the files, main file first.
  std::vector<BoardFile> board_files;
  EditorCheck last_check;
  // URIs that have diagnostics published, so that a file without them any more is cleared.
  std::set<std::string> published;
  // A compile is owed once the messages waiting now are handled.
  bool check_due = false;
};

// A request's failure as the protocol's error object.
struct RequestError {
  int code;
  std::string message;
};

// The protocol's error codes.
inline constexpr int PARSE_ERROR = -32700;
inline constexpr int INVALID_REQUEST = -32600;
inline constexpr int METHOD_NOT_FOUND = -32601;
inline constexpr int INVALID_PARAMS = -32602;
inline constexpr int INTERNAL_ERROR = -32603;
inline constexpr int SERVER_NOT_INITIALIZED = -32002;
inline constexpr int REQUEST_CANCELLED = -32800;

// The text of a document: the client's when it is open, else the board's as last read.
const std::string* text_of(const ServerState& state, const std::string& path);
// The path of a request's textDocument.uri; a RequestError when it has none that is a file.
std::string document_path(const Json& params);
// A request's position: its line and its byte offset in that line of `text`.
struct TextPlace {
  int line;
  size_t byte;
};
TextPlace place_in(const Json& params, const std::string& text);
