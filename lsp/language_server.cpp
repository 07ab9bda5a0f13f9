// The language server's message loop: framing, the dispatch table of the protocol's methods,
// the lifecycle, the open documents, cancellation and the published diagnostics.
#include "lsp/language_server.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <regex>

#include "core/kelp_version.h"
#include "core/text_ops.h"
#include "host/editor_texts.h"
#include "host/working_directory.h"
#include "lsp/language_features.h"
#include "lsp/text_positions.h"

namespace {

struct Outbox {
  const MessageChannel& channel;
  void send(const Json& message) const { channel.write(framed(write_json(message))); }
  void respond(const Json& id, Json result) const {
    send(object({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}));
  }
  void fail(const Json& id, int code, std::string_view message) const {
    send(object({{"jsonrpc", "2.0"},
                 {"id", id},
                 {"error", object({{"code", code}, {"message", message}})}}));
  }
  void notify(std::string_view method, Json params) const {
    send(object({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}));
  }
};

// ---- documents and the board ----

std::string main_control_file(const ServerState& state) {
  return state.control_file.empty() ? state.last_document_path : state.control_file;
}

const std::string* board_text(const ServerState& state, const std::string& path) {
  for (const BoardFile& f : state.board_files)
    if (f.path == path) return &f.text;
  return nullptr;
}

// The first word a message quotes ('word' or `word'), which is the word it is about.
std::string quoted_word(const std::string& text) {
  static const std::regex quoted("['`]([^'`]+)'");
  std::smatch m;
  return std::regex_search(text, m, quoted) ? m[1].str() : std::string();
}

// Where a line holds the word: as a word of its own first, else inside one.
size_t find_ignoring_case(std::string_view line, std::string_view word) {
  for (const LineWord& w : line_words(line))
    if (same_word(w.text, word)) return w.start;
  for (size_t i = 0; i + word.size() <= line.size(); ++i)
    if (same_word(line.substr(i, word.size()), word)) return i;
  return std::string_view::npos;
}

Json diagnostic_of(const DiagnosticEntry& e, std::string_view line_text, int line) {
  std::string word = e.word.empty() ? quoted_word(e.text) : e.word;
  size_t start = word.empty() ? std::string_view::npos : find_ignoring_case(line_text, word);
  size_t end = start == std::string_view::npos ? 0 : start + word.size();
  if (start == std::string_view::npos) {
    // The whole statement, without its blanks around it.
    size_t first = line_text.find_first_not_of(" \t");
    size_t last = line_text.find_last_not_of(" \t");
    start = first == std::string_view::npos ? 0 : first;
    end = last == std::string_view::npos ? 0 : last + 1;
  }
  return object({{"range", line_range(line_text, line, start, end)},
                 // What ties the board together comes as notes of a run; to the editor
                 // they are warnings, as the statement does not do what it says.
                 {"severity", e.severity == Severity::error ? 1 : 2},
                 {"source", "kelp"},
                 {"message", e.text}});
}

// Compiles the board over the open texts and publishes what it found, for every file of the
// board (an empty list clears a file's earlier diagnostics).
void check_and_publish(ServerState& state, const Outbox& out) {
  state.check_due = false;
  std::string main = main_control_file(state);
  if (main.empty()) return;
  host::EditorTexts texts;
  for (const auto& [uri, doc] : state.documents) texts[doc.path] = doc.text;
  state.last_check = state.check(main, texts);
  state.board_files.clear();
  for (const host::TextRead& f : state.last_check.files)
    state.board_files.push_back({f.path, f.text, outline_of(f.text)});

  std::map<std::string, JsonArray> by_path;
  for (const BoardFile& f : state.board_files) by_path[f.path];
  // The lines of each file a message stands in, split once.
  std::map<std::string, std::vector<std::string_view>> lines_of;
  for (const DiagnosticEntry& e : state.last_check.messages) {
    std::string path = e.host_path.empty() ? main : host::absolute_host_path(e.host_path);
    int line = std::max(e.line, 1) - 1;
    auto [known, fresh] = lines_of.try_emplace(path);
    if (fresh) {
      if (const std::string* text = text_of(state, path)) known->second = text_lines(*text);
    }
    const std::vector<std::string_view>& lines = known->second;
    std::string_view line_text = static_cast<size_t>(line) < lines.size()
                                     ? lines[static_cast<size_t>(line)]
                                     : std::string_view{};
    by_path[path].push_back(diagnostic_of(e, line_text, line));
  }
  std::set<std::string> published;
  for (auto& [path, list] : by_path) {
    std::string uri = uri_of_path(path);
    published.insert(uri);
    JsonObject params{{"uri", uri}, {"diagnostics", Json(std::move(list))}};
    for (const auto& [open_uri, doc] : state.documents)
      if (doc.path == path) params.emplace_back("version", doc.version);
    out.notify("textDocument/publishDiagnostics", Json(std::move(params)));
  }
  for (const std::string& uri : state.published)
    if (!published.count(uri))
      out.notify("textDocument/publishDiagnostics",
                 object({{"uri", uri}, {"diagnostics", Json(JsonArray{})}}));
  state.published = std::move(published);
}

// ---- the methods ----

// A method's handler: a request's gives its result (or throws RequestError); a
// notification's result is dropped.
using Handler = Json (*)(ServerState& state, const Json& params, const Outbox& out);

Json initialize(ServerState& state, const Json& params, const Outbox&) {
  if (state.initialized) throw RequestError{INVALID_REQUEST, "initialize was sent already"};
  std::string root;
  if (std::optional<std::string> p = path_of_uri(params.text("rootUri"))) root = *p;
  if (root.empty()) root = params.text("rootPath");
  if (const Json* folders = params.get("workspaceFolders"); root.empty() && folders != nullptr &&
                                                            folders->array() != nullptr &&
                                                            !folders->array()->empty()) {
    if (std::optional<std::string> p = path_of_uri(folders->array()->front().text("uri")))
      root = *p;
  }
  // The board's relative paths and unmapped drives start where a compile of it would run:
  // in its folder.
  if (!root.empty() && host::enter_directory(root)) state.root = host::absolute_host_path(root);
  if (const Json* options = params.get("initializationOptions")) {
    std::string control = options->text("controlFile");
    if (!control.empty()) state.control_file = host::absolute_host_path(control);
  }
  state.initialized = true;
  Json sync = object({{"openClose", true}, {"change", 1}, {"save", object({{"includeText", false}})}});
  Json capabilities = object({{"textDocumentSync", sync},
                              {"completionProvider", object({{"resolveProvider", false}})},
                              {"hoverProvider", true},
                              {"definitionProvider", true},
                              {"documentSymbolProvider", true},
                              {"codeActionProvider", true}});
  return object({{"capabilities", capabilities},
                 {"serverInfo", object({{"name", "kelp"}, {"version", KELP_VERSION}})}});
}

Json shutdown(ServerState& state, const Json&, const Outbox&) {
  state.shutdown_requested = true;
  return Json(nullptr);
}

Json ignore(ServerState&, const Json&, const Outbox&) { return Json(nullptr); }

void open_text(ServerState& state, const std::string& uri, std::string text, int version) {
  std::optional<std::string> path = path_of_uri(uri);
  if (!path) return;  // a document that is no file has no place on the board
  OpenDocument& doc = state.documents[uri];
  doc.uri = uri;
  doc.path = host::absolute_host_path(*path);
  doc.text = std::move(text);
  doc.version = version;
  state.last_document_path = doc.path;
  state.check_due = true;
}

Json did_open(ServerState& state, const Json& params, const Outbox&) {
  const Json* doc = params.get("textDocument");
  if (doc == nullptr) return Json(nullptr);
  open_text(state, doc->text("uri"), doc->text("text"), doc->integer("version").value_or(0));
  return Json(nullptr);
}

Json did_change(ServerState& state, const Json& params, const Outbox&) {
  const Json* doc = params.get("textDocument");
  const Json* changes = params.get("contentChanges");
  if (doc == nullptr || changes == nullptr || changes->array() == nullptr) return Json(nullptr);
  auto it = state.documents.find(doc->text("uri"));
  if (it == state.documents.end()) return Json(nullptr);
  // The server asks for whole texts: the last change is the text.
  for (const Json& change : *changes->array())
    if (change.get("range") == nullptr && change.get("text") != nullptr)
      it->second.text = change.text("text");
  it->second.version = doc->integer("version").value_or(it->second.version);
  state.last_document_path = it->second.path;
  state.check_due = true;
  return Json(nullptr);
}

Json did_save(ServerState& state, const Json&, const Outbox&) {
  state.check_due = true;
  return Json(nullptr);
}

Json did_close(ServerState& state, const Json& params, const Outbox&) {
  const Json* doc = params.get("textDocument");
  if (doc != nullptr) state.documents.erase(doc->text("uri"));
  state.check_due = true;
  return Json(nullptr);
}

template <Json (*feature)(const ServerState&, const Json&)>
Json request(ServerState& state, const Json& params, const Outbox&) {
  return feature(state, params);
}

struct Method {
  std::string_view name;
  bool is_request;
  Handler handle;
};

constexpr Method METHODS[] = {
    {"initialize", true, initialize},
    {"initialized", false, ignore},
    {"shutdown", true, shutdown},
    {"textDocument/didOpen", false, did_open},
    {"textDocument/didChange", false, did_change},
    {"textDocument/didSave", false, did_save},
    {"textDocument/didClose", false, did_close},
    {"textDocument/completion", true, request<completion>},
    {"textDocument/hover", true, request<hover>},
    {"textDocument/definition", true, request<definition>},
    {"textDocument/documentSymbol", true, request<document_symbols>},
    {"textDocument/codeAction", true, request<code_actions>},
    {"workspace/didChangeConfiguration", false, ignore},
    {"$/setTrace", false, ignore},
};

const Method* method_named(std::string_view name) {
  for (const Method& m : METHODS)
    if (m.name == name) return &m;
  return nullptr;
}

// An id is a text or a whole number (the protocol's integer).
bool valid_id(const Json& id) {
  if (id.string() != nullptr) return true;
  const double* n = id.number();
  return n != nullptr && *n == std::floor(*n) && std::fabs(*n) <= 9007199254740992.0;
}

// A message taken from the input, read or not.
struct Incoming {
  std::optional<Json> message;  // nothing: the frame or its body was no JSON
};

// Whether a cancellation of request `id` waits in the queue; it is taken out.
bool take_cancellation(std::deque<Incoming>& queue, const Json& id) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!it->message || it->message->text("method") != "$/cancelRequest") continue;
    const Json* params = it->message->get("params");
    const Json* cancelled = params == nullptr ? nullptr : params->get("id");
    if (cancelled != nullptr && write_json(*cancelled) == write_json(id)) {
      queue.erase(it);
      return true;
    }
  }
  return false;
}

struct Loop {
  ServerState state;
  const Outbox out;
  std::deque<Incoming> queue;
  std::optional<int> exit_code;

  // One message, in the order it came.
  void handle(const Incoming& in) {
    if (!in.message) {
      out.fail(Json(nullptr), PARSE_ERROR, "the message is not JSON");
      return;
    }
    const Json& m = *in.message;
    const Json* id = m.get("id");
    const std::string* method = m.get("method") == nullptr ? nullptr : m.get("method")->string();
    if (!m.is_object() || method == nullptr || (id != nullptr && !valid_id(*id))) {
      // A response from the client (to nothing the server asked) is no request either.
      bool response = m.is_object() && id != nullptr && method == nullptr &&
                      (m.get("result") != nullptr || m.get("error") != nullptr);
      if (!response)
        out.fail(id != nullptr && valid_id(*id) ? *id : Json(nullptr), INVALID_REQUEST,
                 "the message is no request or notification");
      return;
    }
    if (*method == "exit") {
      exit_code = state.shutdown_requested ? 0 : 1;
      return;
    }
    if (*method == "$/cancelRequest") return;  // its request was answered already
    const Method* row = method_named(*method);
    static const Json no_params = Json(JsonObject{});
    const Json* params = m.get("params");
    if (params == nullptr) params = &no_params;
    if (id == nullptr) {
      // A notification that no row serves is dropped, as the protocol asks.
      if (row == nullptr || row->is_request || !state.initialized || state.shutdown_requested) return;
      run(*row, *params, nullptr);
      return;
    }
    if (take_cancellation(queue, *id)) {
      out.fail(*id, REQUEST_CANCELLED, "the request was cancelled");
      return;
    }
    if (row == nullptr || !row->is_request) {
      out.fail(*id, METHOD_NOT_FOUND, "no such method: " + *method);
      return;
    }
    if (!state.initialized && row->handle != initialize) {
      out.fail(*id, SERVER_NOT_INITIALIZED, "the server is not initialized");
      return;
    }
    if (state.shutdown_requested) {
      out.fail(*id, INVALID_REQUEST, "the server is shutting down");
      return;
    }
    if (!params->is_object() && params->array() == nullptr) {
      out.fail(*id, INVALID_PARAMS, "params must be an object");
      return;
    }
    run(*row, *params, id);
  }

  void run(const Method& row, const Json& params, const Json* id) {
    try {
      Json result = row.handle(state, params, out);
      if (id != nullptr) out.respond(*id, std::move(result));
    } catch (const RequestError& e) {
      if (id != nullptr) out.fail(*id, e.code, e.message);
    } catch (const std::exception& e) {
      if (id != nullptr) out.fail(*id, INTERNAL_ERROR, e.what());
    }
  }
};

}  // namespace

const std::string* text_of(const ServerState& state, const std::string& path) {
  for (const auto& [uri, doc] : state.documents)
    if (doc.path == path) return &doc.text;
  return board_text(state, path);
}

std::string document_path(const Json& params) {
  const Json* doc = params.get("textDocument");
  std::optional<std::string> path = path_of_uri(doc == nullptr ? "" : doc->text("uri"));
  if (!path) throw RequestError{INVALID_PARAMS, "textDocument.uri must be a file: URI"};
  return host::absolute_host_path(*path);
}

TextPlace place_in(const Json& params, const std::string& text) {
  const Json* position = params.get("position");
  std::optional<int> line = position == nullptr ? std::nullopt : position->integer("line");
  std::optional<int> character = position == nullptr ? std::nullopt : position->integer("character");
  if (!line || !character || *line < 0 || *character < 0)
    throw RequestError{INVALID_PARAMS, "position must give a line and a character"};
  std::vector<std::string_view> lines = text_lines(text);
  int last = static_cast<int>(lines.size()) - 1;
  int l = std::min(*line, last);
  return {l, byte_offset(lines[static_cast<size_t>(l)], *character)};
}

int serve_language_server(const MessageChannel& channel, BoardCheck check) {
  Loop loop{{}, Outbox{channel}, {}, {}};
  loop.state.check = check;
  FrameReader frames;
  bool input_ended = false;
  auto take_frames = [&] {
    while (std::optional<Frame> f = frames.next())
      loop.queue.push_back({f->malformed ? std::nullopt : parse_json(f->body)});
  };
  while (!loop.exit_code) {
    // Everything the client has sent so far is queued first: a cancellation can then reach
    // its request, and a run of changes costs one compile.
    while (!input_ended) {
      std::optional<std::string> bytes = channel.read(false);
      if (!bytes) input_ended = true;
      if (!bytes || bytes->empty()) break;
      frames.add(*bytes);
    }
    take_frames();
    if (!loop.queue.empty()) {
      Incoming in = std::move(loop.queue.front());
      loop.queue.pop_front();
      loop.handle(in);
      continue;
    }
    if (loop.state.check_due) {
      try {
        check_and_publish(loop.state, loop.out);
      } catch (const std::exception&) {
        loop.state.check_due = false;
      }
      continue;
    }
    if (input_ended) break;
    std::optional<std::string> bytes = channel.read(true);
    if (!bytes) {
      input_ended = true;
      continue;
    }
    frames.add(*bytes);
  }
  return loop.exit_code.value_or(1);
}
