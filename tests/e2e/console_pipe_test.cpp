// The console when standard output is a pipe, not a terminal: what kelp prints is gathered a
// line at a time, yet a question is on the pipe before kelp waits for its answer, and the
// bytes are those of a run that answers nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;
using kelp_test::ScratchDir;

namespace {

struct Dialogue {
  std::string before_answer;  // what was on the pipe when the question was seen
  std::string output;         // all of it
  int exit_code = -1;
};

// Runs kelp on board.ctl, answers `answer` once `question` has come through its standard
// output (within ten seconds; a question that never comes gives no answer; no question, at
// once), and reads on to the end.
Dialogue converse(const fs::path& board, const std::string& question, const std::string& answer) {
  int to_kelp[2], from_kelp[2];
  if (::pipe(to_kelp) != 0 || ::pipe(from_kelp) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(to_kelp[0], 0);
    ::dup2(from_kelp[1], 1);
    ::dup2(from_kelp[1], 2);
    ::close(to_kelp[1]);
    ::close(from_kelp[0]);
    if (::chdir(board.c_str()) != 0) ::_exit(127);
    ::setenv("KELP_DRIVE_C", board.c_str(), 1);
    ::execl(KELP_BINARY, KELP_BINARY, "board", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(to_kelp[0]);
  ::close(from_kelp[1]);
  Dialogue d;
  bool answered = question.empty();
  if (answered) ::close(to_kelp[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    pollfd p{from_kelp[0], POLLIN, 0};
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (!answered && left <= 0) {
      ::close(to_kelp[1]);  // no question came: end of input is the answer
      answered = true;
    }
    if (::poll(&p, 1, answered ? 10000 : std::max(left, 0)) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(from_kelp[0], buffer, sizeof buffer);
    if (n <= 0) break;
    d.output.append(buffer, static_cast<size_t>(n));
    if (!answered && d.output.find(question) != std::string::npos) {
      d.before_answer = d.output;
      (void)!::write(to_kelp[1], answer.data(), answer.size());
      ::close(to_kelp[1]);
      answered = true;
    }
  }
  if (!answered) ::close(to_kelp[1]);
  ::close(from_kelp[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  d.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return d;
}

}  // namespace

TEST(ConsolePipe, AQuestionIsOnThePipeBeforeKelpWaitsForItsAnswer) {
  ScratchDir dir;
  fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", dir.path() / "board",
           fs::copy_options::recursive);
  const fs::path board = dir.path() / "board";
  fs::remove_all(board / "Bbs/Files");
  fs::copy(board, dir.path() / "unanswered", fs::copy_options::recursive);

  const std::string question = "[Y,n]? ";
  Dialogue d = converse(board, question, "y\ny\ny\ny\ny\ny\ny\ny\n");
  ASSERT_NE(d.before_answer.find(question), std::string::npos) << d.output;
  EXPECT_TRUE(d.before_answer.ends_with("\rCreate dir `C:\\Bbs\\Msg\\' [Y,n]? ")) << d.before_answer;

  // With no answers at all the run prints the same bytes: an empty answer is a yes.
  Dialogue none = converse(dir.path() / "unanswered", "", "");
  EXPECT_EQ(d.exit_code, none.exit_code);
  EXPECT_EQ(d.output, none.output);
}
