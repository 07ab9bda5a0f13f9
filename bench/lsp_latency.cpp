// The language server's latency on a large board: a completion, and the diagnostics of every
// file published after a change, each timed in-process from the moment the server is handed
// the message to the moment it has written its answer and waits again.
#include "bench/lsp_latency.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>

#include "bench/timed_command.h"
#include "lsp/language_server.h"
#include "run/editor_check.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A JSON string of a text.
std::string json_text(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

namespace bench {

LspLatency measure_lsp_latency(const fs::path& board, int runs) {
  const std::string root = fs::absolute(board).string();
  const std::string uri = "file://" + root + "/areas.ctl";
  const std::string areas = read_file(board / "areas.ctl");
  // The completion: after "MsgMenuName " on a line of its own at the end of the first area.
  size_t end_line = 0;
  {
    size_t end = areas.find("\nend");
    for (size_t i = 0; i < end && i < areas.size(); ++i) end_line += areas[i] == '\n';
    ++end_line;
  }
  std::string with_statement = areas;
  with_statement.insert(with_statement.find("\nend") + 1, "  MsgMenuName \n");
  // The change: the first area's MsgName statement misspelt, then mended, in turn.
  const std::string misspelt = [&] {
    std::string t = with_statement;
    size_t at = t.find("MsgName");
    if (at != std::string::npos) t.replace(at, 7, "MsgNme");
    return t;
  }();

  std::deque<std::string> chunks;
  chunks.push_back(frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":)" +
                         json_text("file://" + root) +
                         R"(,"initializationOptions":{"controlFile":"board.ctl"}}})") +
                   frame(R"({"jsonrpc":"2.0","method":"initialized","params":{}})") +
                   frame(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":)" +
                         json_text(uri) + R"(,"languageId":"kelp","version":1,"text":)" +
                         json_text(with_statement) + "}}}"));
  enum class Kind { setup, change, completion };
  std::deque<Kind> kinds = {Kind::setup};
  for (int r = 0; r < runs; ++r) {
    std::string text = r % 2 == 0 ? misspelt : with_statement;
    chunks.push_back(frame(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":)" +
                           json_text(uri) + R"(,"version":)" + std::to_string(r + 2) +
                           R"(},"contentChanges":[{"text":)" + json_text(text) + "}]}}"));
    kinds.push_back(Kind::change);
    chunks.push_back(frame(R"({"jsonrpc":"2.0","id":)" + std::to_string(100 + r) +
                           R"(,"method":"textDocument/completion","params":{"textDocument":{"uri":)" +
                           json_text(uri) + R"(},"position":{"line":)" + std::to_string(end_line) +
                           R"(,"character":14}}})"));
    kinds.push_back(Kind::completion);
  }
  chunks.push_back(frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
                   frame(R"({"jsonrpc":"2.0","method":"exit"})"));
  kinds.push_back(Kind::setup);

  LspLatency out;
  Clock::time_point handed{};
  Kind current = Kind::setup;
  size_t publishes = 0, items_seen = 0;
  MessageChannel channel;
  channel.read = [&](bool wait) -> std::optional<std::string> {
    if (!wait) return chunks.empty() ? std::nullopt : std::optional<std::string>("");
    // The server waits again: what it was handed last is answered whole.
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - handed).count();
    if (current == Kind::change) out.diagnostics_ms.push_back(ms);
    if (current == Kind::completion) out.completion_ms.push_back(ms);
    if (chunks.empty()) return std::nullopt;
    std::string next = std::move(chunks.front());
    chunks.pop_front();
    current = kinds.front();
    kinds.pop_front();
    handed = Clock::now();
    return next;
  };
  channel.write = [&](std::string_view bytes) {
    if (current == Kind::change && bytes.find("publishDiagnostics") != std::string_view::npos)
      ++publishes;
    if (current == Kind::completion) items_seen += bytes.find("MENU") != std::string_view::npos;
  };
  serve_language_server(channel, check_for_editor);
  out.publishes_per_change = runs > 0 ? publishes / static_cast<size_t>(runs) : 0;
  out.completions_with_menus = items_seen;
  out.check_run_ms = 1000 * timed_run({KELP_BINARY, "board", "-u", "--check"}, board);
  return out;
}

void print_lsp_latency(const LspLatency& l) {
  double completion = median(l.completion_ms), diagnostics = median(l.diagnostics_ms);
  std::printf("language server, medians of %zu changes: completion %.2f ms (limit 50 ms), "
              "diagnostics of every file after a change %.1f ms (limit 200 ms), %zu files "
              "published a change\n",
              l.diagnostics_ms.size(), completion, diagnostics, l.publishes_per_change);
  std::printf("language server / kelp board -u --check (%.1f ms, a process):  completion "
              "%.4fx, diagnostics %.2fx\n",
              l.check_run_ms, completion / l.check_run_ms, diagnostics / l.check_run_ms);
  if (l.completions_with_menus != l.completion_ms.size())
    std::printf("(only %zu of the completions offered the board's menus)\n", l.completions_with_menus);
}

}  // namespace bench
