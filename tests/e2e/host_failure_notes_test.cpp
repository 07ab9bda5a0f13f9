// A failure of the host under the system's own message is followed by a note that names the
// file on the host and gives the host's reason, once per file and reason, and --diagnostics
// puts the reason in the message's line.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "e2e/board_runs.h"
#include "test_support.h"

using namespace kelp_test;

namespace {

namespace fs = std::filesystem;

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(HostFailureNotes, TheHostsReasonFollowsTheSystemsMessage) {
  struct Case {
    const char* name;
    std::optional<Injection> injection;  // else a folder in the way of COLOURS.DAT
    const char* reason;
    bool fatal;  // the failure ends the run; otherwise the run goes on without that output
  };
  const Case cases[] = {
      {"a folder in the way", std::nullopt, "Is a directory", true},
      {"a full disk", Injection{"write", 1, ENOSPC}, "No space left on device", true},
      {"a rename the host refuses", Injection{"rename", 1, EACCES}, "Permission denied", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    fs::copy(fs::path(KELP_SOURCE_DIR) / "examples/board", dir.path(),
             fs::copy_options::recursive);
    KelpRun run;
    if (c.injection) {
      run = run_kelp_on(dir.path(), {"-x", "-u", "--diagnostics"}, c.injection);
    } else {
      fs::create_directory(dir.path() / "Bbs/COLOURS.DAT");
      ProcessResult r = run_program(KELP_BINARY, {"board", "-x", "-u", "--diagnostics"});
      run.exit_code = r.exit_code;
      run.output = r.output;
      const std::string note = "\nNote: C:\\Bbs\\COLOURS.DAT is " +
                               (dir.path() / "Bbs/COLOURS.DAT").string() +
                               " on the host: Is a directory.\n";
      EXPECT_NE(run.output.find("Can't open colour data file (`C:\\Bbs\\COLOURS.DAT')!  "
                                "Aborting...\n" + note),
                std::string::npos)
          << run.output;
    }
    EXPECT_EQ(run.exit_code, 1) << run.output;
    // The note, once, with the file's host path below the board; the stderr line gives the
    // same reason.
    const std::string on_host = std::string(" on the host: ") + c.reason + ".\n";
    EXPECT_EQ(count(run.output, on_host), 1u) << run.output;
    size_t at = run.output.find(on_host);
    ASSERT_NE(at, std::string::npos);
    size_t is = run.output.rfind(" is " + dir.path().string() + "/", at);
    EXPECT_NE(is, std::string::npos) << run.output;
    EXPECT_NE(run.output.find(": " + std::string(c.reason) + ")\n"), std::string::npos)
        << run.output;
    if (c.fatal) {
      EXPECT_TRUE(run.output.ends_with(on_host)) << run.output;  // its last words
    }
  }
}
