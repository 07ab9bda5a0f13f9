// The language server's protocol, in-process over scripted input: malformed messages are
// answered with the protocol's errors and the server goes on, cancellation reaches a request
// still waiting, answers keep the order of the requests, and the exit code follows shutdown.
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "core/area_statements.h"
#include "core/menu_rows.h"
#include "core/statement_tables.h"
#include "lsp/json.h"
#include "lsp/language_server.h"
#include "run/editor_check.h"
#include "test_support.h"

namespace {

std::string frame(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string request(int id, std::string_view method, std::string_view params = "{}") {
  return frame("{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":\"" +
               std::string(method) + "\",\"params\":" + std::string(params) + "}");
}

std::string notification(std::string_view method, std::string_view params = "{}") {
  return frame("{\"jsonrpc\":\"2.0\",\"method\":\"" + std::string(method) +
               "\",\"params\":" + std::string(params) + "}");
}

const std::string INITIALIZE = request(1, "initialize") + notification("initialized");
const std::string SHUTDOWN_AND_EXIT = request(99, "shutdown") + notification("exit");

EditorCheck no_check(const std::string&, const host::EditorTexts&) { return {}; }

struct Session {
  std::vector<Json> messages;  // what the server sent, in order
  int exit_code = -1;
};

// Runs the server over the chunks of input, each handed over whole when the server waits.
Session serve(std::vector<std::string> chunks, BoardCheck check = no_check) {
  Session session;
  std::deque<std::string> input(chunks.begin(), chunks.end());
  std::string output;
  MessageChannel channel;
  channel.read = [&](bool wait) -> std::optional<std::string> {
    if (!wait) return input.empty() ? std::nullopt : std::optional<std::string>("");
    if (input.empty()) return std::nullopt;
    std::string next = std::move(input.front());
    input.pop_front();
    return next;
  };
  channel.write = [&](std::string_view bytes) { output += bytes; };
  session.exit_code = serve_language_server(channel, check);
  // The server's own framing, read back.
  size_t pos = 0;
  while (pos < output.size()) {
    size_t end = output.find("\r\n\r\n", pos);
    EXPECT_NE(end, std::string::npos);
    if (end == std::string::npos) break;
    size_t length = std::stoul(output.substr(pos + 16, end - pos - 16));
    std::optional<Json> m = parse_json(output.substr(end + 4, length));
    EXPECT_TRUE(m.has_value()) << output.substr(end + 4, length);
    if (m) session.messages.push_back(*m);
    pos = end + 4 + length;
  }
  return session;
}

// The error code of the answer to `id` (null: an answer to no id), or 0 for a result.
std::optional<int> answer_code(const Session& s, const Json& id) {
  for (const Json& m : s.messages) {
    const Json* mid = m.get("id");
    if (mid == nullptr || write_json(*mid) != write_json(id)) continue;
    const Json* error = m.get("error");
    return error == nullptr ? 0 : error->integer("code").value_or(1);
  }
  return std::nullopt;
}

TEST(LanguageServerProtocol, MalformedMessagesAreAnsweredAndTheServerGoesOn) {
  struct Case {
    const char* what;
    std::string bytes;
    Json id;  // of the error answer
    int code;
  };
  std::string deep(100000, '[');
  const Case cases[] = {
      {"a body that is no JSON", frame("{\"jsonrpc\":"), nullptr, -32700},
      {"nesting deeper than any message", frame(deep), nullptr, -32700},
      {"a header without Content-Length", "Content-Type: x\r\n\r\n{}", nullptr, -32700},
      {"a length that is no number", "Content-Length: 1x\r\n\r\n{}", nullptr, -32700},
      {"a message that is no object", frame("[1,2]"), nullptr, -32600},
      {"a request without a method", frame("{\"jsonrpc\":\"2.0\",\"id\":7}"), 7, -32600},
      {"an id that is an object", frame("{\"id\":{},\"method\":\"shutdown\"}"), nullptr, -32600},
      {"a method no row serves", request(8, "textDocument/rename"), 8, -32601},
      {"params that are no object", frame("{\"id\":9,\"method\":\"textDocument/hover\",\"params\":3}"),
       9, -32602},
      {"a position that is missing",
       request(10, "textDocument/hover", "{\"textDocument\":{\"uri\":\"file:///x.ctl\"}}"), 10,
       -32602},
      {"a document that is no file", request(11, "textDocument/documentSymbol",
                                             "{\"textDocument\":{\"uri\":\"untitled:1\"}}"),
       11, -32602},
      {"text that is not UTF-8", frame("{\"id\":12,\"method\":\"\xff\xfe\"}"), 12, -32601},
  };
  for (const Case& c : cases) {
    Session s = serve({INITIALIZE, c.bytes, request(50, "shutdown"), notification("exit")});
    EXPECT_EQ(answer_code(s, c.id), c.code) << c.what;
    EXPECT_EQ(answer_code(s, 50), 0) << c.what << ": the server went on";
    EXPECT_EQ(s.exit_code, 0) << c.what;
  }
}

TEST(LanguageServerProtocol, ARequestBeforeInitializeOrAfterShutdownIsRefused) {
  Session s = serve({request(2, "textDocument/completion") + INITIALIZE + request(3, "shutdown") +
                     request(4, "textDocument/documentSymbol") + notification("exit")});
  EXPECT_EQ(answer_code(s, 2), -32002);
  EXPECT_EQ(answer_code(s, 1), 0);
  EXPECT_EQ(answer_code(s, 3), 0);
  EXPECT_EQ(answer_code(s, 4), -32600);
  EXPECT_EQ(s.exit_code, 0);
}

TEST(LanguageServerProtocol, ExitWithoutShutdownOrTheEndOfInputEndsWithCodeOne) {
  EXPECT_EQ(serve({INITIALIZE + notification("exit")}).exit_code, 1);
  EXPECT_EQ(serve({INITIALIZE}).exit_code, 1);
  // A frame cut off by the end of the input is not waited for.
  EXPECT_EQ(serve({INITIALIZE + "Content-Length: 100\r\n\r\n{"}).exit_code, 1);
}

TEST(LanguageServerProtocol, ACancelledRequestStillWaitingIsAnsweredAsCancelled) {
  std::string symbols = "{\"textDocument\":{\"uri\":\"file:///nowhere/x.ctl\"}}";
  // Request 5 and its cancellation arrive together: 5 has not been answered yet.
  Session s = serve({INITIALIZE,
                     request(5, "textDocument/documentSymbol", symbols) +
                         request(6, "shutdown") +
                         notification("$/cancelRequest", "{\"id\":5}"),
                     // A cancellation of a request already answered changes nothing.
                     notification("$/cancelRequest", "{\"id\":6}") + notification("exit")});
  EXPECT_EQ(answer_code(s, 5), -32800);
  EXPECT_EQ(answer_code(s, 6), 0);
  EXPECT_EQ(s.exit_code, 0);
  // The answers keep the order of the requests.
  std::vector<std::string> ids;
  for (const Json& m : s.messages)
    if (const Json* id = m.get("id")) ids.push_back(write_json(*id));
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "5", "6"}));
}

TEST(LanguageServerProtocol, MangledMessagesNeverStopTheServer) {
  // The body of a real request with bytes changed at random (its frame kept: a changed
  // length takes what follows as its body, as the framing must): each is answered or
  // dropped, and the shutdown after it is still answered.
  std::string body =
      "{\"jsonrpc\":\"2.0\",\"id\":20,\"method\":\"textDocument/hover\",\"params\":"
      "{\"textDocument\":{\"uri\":\"file:///a.ctl\"},\"position\":{\"line\":0,\"character\":3}}}";
  std::mt19937 random(27);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = body;
    for (int k = 0; k < 4; ++k) bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
    Session s = serve({INITIALIZE, frame(bytes), request(50, "shutdown"), notification("exit")});
    ASSERT_EQ(answer_code(s, 50), 0) << "round " << round;
  }
}

TEST(LanguageServerProtocol, JsonTextsComeBackAsValidUtf8) {
  std::optional<Json> v = parse_json(R"({"a":"\u00e9\ud83d\ude00\ud800x","b":[1.5,-2,true,null]})");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->text("a"), "\xc3\xa9\xf0\x9f\x98\x80\xef\xbf\xbdx");
  EXPECT_EQ(write_json(*v), "{\"a\":\"\xc3\xa9\xf0\x9f\x98\x80\xef\xbf\xbdx\",\"b\":[1.5,-2,true,null]}");
  // A byte that is not UTF-8 (code page 437 text) goes out as U+FFFD, never raw.
  EXPECT_EQ(write_json(Json(std::string("a\x82\x01"))), "\"a\\ufffd\\u0001\"");
  for (const char* bad : {"", "{", "[1,]", "01x", "\"\\x\"", "nul", "{\"a\" 1}", "1 2", "1e999"})
    EXPECT_FALSE(parse_json(bad).has_value()) << bad;
}

// The diagnostics of a compile over unsaved text: published for the file, and cleared once
// the text is mended, with nothing on the disk changed.
TEST(LanguageServerProtocol, UnsavedTextIsCompiledAndItsDiagnosticsClearedWhenMended) {
  kelp_test::ScratchDir dir;
  std::string board = (dir.path() / "board.ctl").string();
  dir.write("board.ctl", "system\n  name Test\nend\n");
  std::string uri = "file://" + board;
  auto open = [&](std::string_view text) {
    return notification("textDocument/didOpen",
                        "{\"textDocument\":{\"uri\":\"" + uri +
                            "\",\"languageId\":\"kelp\",\"version\":1,\"text\":\"" +
                            std::string(text) + "\"}}");
  };
  auto change = [&](std::string_view text) {
    return notification("textDocument/didChange",
                        "{\"textDocument\":{\"uri\":\"" + uri + "\",\"version\":2},"
                        "\"contentChanges\":[{\"text\":\"" + std::string(text) + "\"}]}");
  };
  Session s = serve({INITIALIZE, open("systen\\n"), change("% nothing\\n"), SHUTDOWN_AND_EXIT},
                    check_for_editor);
  std::vector<const Json*> published;
  for (const Json& m : s.messages)
    if (m.text("method") == "textDocument/publishDiagnostics") published.push_back(m.get("params"));
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[0]->text("uri"), uri);
  // The board is no whole board: its other errors stand at the main file's first line too.
  auto about_systen = [](const Json* params) -> const Json* {
    for (const Json& d : *params->get("diagnostics")->array())
      if (d.text("message").find("'systen'") != std::string::npos) return &d;
    return nullptr;
  };
  const Json* d = about_systen(published[0]);
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d->text("message").find("did you mean 'system'?"), std::string::npos);
  EXPECT_EQ(write_json(*d->get("range")),
            R"({"start":{"line":0,"character":0},"end":{"line":0,"character":6}})");
  EXPECT_EQ(about_systen(published[1]), nullptr);
  EXPECT_EQ(dir.read("board.ctl"), "system\n  name Test\nend\n");
}

// Hover on a line of an Area section or a menu option line gives what the compile stored for
// it: the area record's field the statement sets, the record's changed fields for a statement
// of no single field, and the option as the menu file holds it.
TEST(LanguageServerProtocol, HoverGivesWhatTheCompileStoredForAreaAndOptionLines) {
  kelp_test::ScratchDir dir;
  std::string board = (dir.path() / "board.ctl").string();
  const std::string text =
      "System\n"
      "  Path System C:\\Bbs\\\n"
      "end\n"
      "Equipment\n"
      "end\n"
      "Matrix\n"
      "end\n"
      "Session\n"
      "  Area Data Area.Dat\n"
      "  Area Index Area.Idx\n"
      "end\n"
      "Area 1\n"
      "  MsgInfo Local chatter\n"
      "  Local Msg\\Local\n"
      "  Access Worthy\n"
      "end\n"
      "Menu MAIN\n"
      "  Display_File Misc\\Bulletin Twit/AB \"Bulletins\" \"B\"\n"
      "end\n";
  dir.write("board.ctl", text);
  std::string uri = "file://" + board;
  std::string open = notification(
      "textDocument/didOpen", "{\"textDocument\":{\"uri\":\"" + uri +
                                  "\",\"languageId\":\"kelp\",\"version\":1,\"text\":" +
                                  write_json(Json(text)) + "}}");
  auto hover_at = [&](int id, int line, int character) {
    return request(id, "textDocument/hover",
                   "{\"textDocument\":{\"uri\":\"" + uri + "\"},\"position\":{\"line\":" +
                       std::to_string(line) + ",\"character\":" + std::to_string(character) + "}}");
  };
  // The area's "Area" line, below the sections it needs.
  const int area = 11;
  Session s = serve({INITIALIZE, open, hover_at(2, area + 1, 3), hover_at(3, area + 2, 3),
                     hover_at(4, area + 3, 3), hover_at(5, area + 6, 4), hover_at(6, area + 4, 1),
                     SHUTDOWN_AND_EXIT},
                    check_for_editor);
  auto hover_text = [&](int id) -> std::string {
    for (const Json& m : s.messages) {
      const Json* mid = m.get("id");
      if (mid == nullptr || write_json(*mid) != std::to_string(id)) continue;
      const Json* result = m.get("result");
      const Json* contents = result == nullptr ? nullptr : result->get("contents");
      return contents == nullptr ? "" : contents->text("value");
    }
    return "";
  };
  struct Case {
    int id;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {2, {"Field: `msg_info` · stored by the last compile: `Local chatter`"}},
      // The message path as the record holds it: below the system path, with its backslash.
      {3, {"Field: `msg_path` · stored by the last compile: `C:\\Bbs\\Msg\\Local\\`"}},
      {4, {"stored by the last compile: ", "name `1`", "msg_priv worthy (3)", "file_priv worthy (3)"}},
      {5, {"stored by the last compile: command 102 · priv twit (-2) · keys `AB` · flags none · "
           "description `Bulletins` · second text `B` · argument `C:\\Bbs\\Misc\\Bulletin`"}},
  };
  for (const Case& c : cases)
    for (const std::string& shown : c.shown)
      EXPECT_NE(hover_text(c.id).find(shown), std::string::npos) << shown << "\n" << hover_text(c.id);
  EXPECT_EQ(hover_text(6).find("stored by the last compile"), std::string::npos) << hover_text(6);
  EXPECT_EQ(dir.read("board.ctl"), text);
}

}  // namespace

// Every section's statements have rows with summaries, and the hover and the completion give
// them: a protocol's, a colour's, an area's, a menu header statement's and a modifier's.
TEST(LanguageServerProtocol, HoverAndCompletionGiveTheRowSummaryOfEverySection) {
  const std::string text =
      "Protocol Zmodem\n"
      "  DownloadCmd dsz sz\n"
      "end\n"
      "Colours\n"
      "  Menu Name Yellow\n"
      "end\n"
      "Area 1\n"
      "  Download Files\\\n"
      "end\n"
      "Menu MAIN\n"
      "  MenuHeader None\n"
      "  NoCls Goodbye Twit \"Goodbye\"\n"
      "end\n";
  std::string uri = "file:///board.ctl";
  std::string open = notification(
      "textDocument/didOpen", "{\"textDocument\":{\"uri\":\"" + uri +
                                  "\",\"languageId\":\"kelp\",\"version\":1,\"text\":" +
                                  write_json(Json(text)) + "}}");
  auto at = [&](int id, std::string_view method, int line, int character) {
    return request(id, method,
                   "{\"textDocument\":{\"uri\":\"" + uri + "\"},\"position\":{\"line\":" +
                       std::to_string(line) + ",\"character\":" + std::to_string(character) + "}}");
  };
  Session s = serve({INITIALIZE, open, at(2, "textDocument/hover", 1, 4),
                     at(3, "textDocument/hover", 4, 3), at(4, "textDocument/hover", 7, 4),
                     at(5, "textDocument/hover", 10, 4), at(6, "textDocument/hover", 11, 3),
                     at(7, "textDocument/completion", 7, 2), SHUTDOWN_AND_EXIT});
  auto result_of = [&](int id) -> const Json* {
    for (const Json& m : s.messages) {
      const Json* mid = m.get("id");
      if (mid != nullptr && write_json(*mid) == std::to_string(id)) return m.get("result");
    }
    return nullptr;
  };
  auto hover_text = [&](int id) -> std::string {
    const Json* result = result_of(id);
    const Json* contents = result == nullptr ? nullptr : result->get("contents");
    return contents == nullptr ? "" : contents->text("value");
  };
  auto summary = [](const auto& rows, std::string_view words) {
    for (const auto& row : rows)
      if (row.words == words) return std::string(row.summary);
    return std::string("no row ") + std::string(words);
  };
  std::string nocls;
  for (const OptionModifier& m : option_modifiers())
    if (m.word == "nocls") nocls = m.summary;
  const std::pair<int, std::string> cases[] = {
      {2, "**DownloadCmd**: " + summary(protocol_statements(), "DownloadCmd")},
      {3, "**menu name**: " + summary(colour_statements(), "menu name")},
      {4, "**Download**: " + summary(area_statements(), "Download")},
      {5, "**MenuHeader**: " + summary(menu_statements(), "MenuHeader")},
      {6, "**nocls**: " + nocls},
  };
  for (const auto& [id, shown] : cases) {
    EXPECT_FALSE(shown.ends_with(": ")) << shown;
    EXPECT_NE(hover_text(id).find(shown), std::string::npos) << shown << "\n" << hover_text(id);
  }
  const Json* items = result_of(7);
  ASSERT_TRUE(items != nullptr && items->array() != nullptr);
  std::string download_detail;
  for (const Json& item : *items->array())
    if (item.text("label") == "download") download_detail = item.text("detail");
  EXPECT_EQ(download_detail, summary(area_statements(), "Download"));
}
