// kelpdump on files that are not what they look like: --diff of large files, of files cut
// short or of no kind, and of folders holding symbolic links; a parameter file whose heap is
// cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run/prm_writer.h"
#include "test_support.h"

using kelp_test::CapturedRun;
using kelp_test::run_program;
using kelp_test::ScratchDir;

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string board_prm() {
  ScratchDir dir;
  CapturedRun run;
  RunState& s = run.state;
  s.seen = {true, true, true, true, true, true};
  s.prm.sys_path = heap_add_text(s, "C:\\Bbs\\");
  s.prm.system_name = heap_add_text(s, "Kelp Harbour");
  write_prm_file(s, "board");
  kelp_test::commit_held(s);
  return dir.read("board.Prm");
}

}  // namespace

TEST(KelpdumpDiffFiles, LargeFilesAreComparedWhole) {
  ScratchDir dir;
  const size_t size = size_t{20} << 20;
  std::string bytes(size, 'x');
  dir.write("a/DIR.BBS", bytes);
  dir.write("same/DIR.BBS", bytes);
  bytes[size_t{17} << 20] = 'y';
  dir.write("b/DIR.BBS", bytes);

  auto equal = run_program(KELPDUMP_BINARY, {"--diff", "a/DIR.BBS", "same/DIR.BBS"});
  EXPECT_EQ(equal.exit_code, 0) << equal.output;
  EXPECT_EQ(equal.output, "");
  for (const auto& args : {std::vector<std::string>{"--diff", "a/DIR.BBS", "b/DIR.BBS"},
                           std::vector<std::string>{"--diff", "a", "b"}}) {
    auto r = run_program(KELPDUMP_BINARY, args);
    EXPECT_EQ(r.exit_code, 1) << args[1];
    EXPECT_TRUE(contains(r.output, "the first difference at byte 17825792")) << r.output;
  }
}

TEST(KelpdumpDiffFiles, AFileThatDoesNotFitTheKindItsNameGivesIsOfNoKind) {
  ScratchDir dir;
  dir.write("empty/COLOURS.DAT", "");
  dir.write("alsoempty/COLOURS.DAT", "");
  dir.write("text/COLOURS.DAT", "not colours");

  // Shown alone: not taken for an area data file, the kind any *.DAT might be.
  auto shown = run_program(KELPDUMP_BINARY, {"empty/COLOURS.DAT"});
  EXPECT_EQ(shown.exit_code, 1);
  EXPECT_TRUE(contains(shown.output, "not a colour file")) << shown.output;
  EXPECT_FALSE(contains(shown.output, "area data")) << shown.output;

  // Compared: the same bytes are equal; different ones cannot be compared field by field,
  // nor passed off as plain bytes.
  auto same = run_program(KELPDUMP_BINARY, {"--diff", "empty", "alsoempty"});
  EXPECT_EQ(same.exit_code, 0) << same.output;
  auto differ = run_program(KELPDUMP_BINARY, {"--diff", "empty", "text"});
  EXPECT_EQ(differ.exit_code, 2) << differ.output;
  EXPECT_TRUE(contains(differ.output, "COLOURS.DAT: older: not a colour file")) << differ.output;
}

TEST(KelpdumpDiffFiles, AParameterFileWithItsHeapCutShortIsShownMarkedAndFails) {
  ScratchDir dir;
  std::string prm = board_prm();
  dir.write("board.Prm", prm);
  // The record and the first byte of the heap: the texts lie past its end.
  dir.write("cut.Prm", prm.substr(0, 797));
  // The last text loses its closing NUL.
  dir.write("open.Prm", prm.substr(0, prm.size() - 1));

  auto whole = run_program(KELPDUMP_BINARY, {"board.Prm"});
  EXPECT_EQ(whole.exit_code, 0) << whole.output;
  for (const char* name : {"cut.Prm", "open.Prm"}) {
    auto r = run_program(KELPDUMP_BINARY, {name});
    EXPECT_EQ(r.exit_code, 1) << name;
    EXPECT_TRUE(contains(r.output, "record_id: 0x4F")) << r.output;  // the fields are shown
    EXPECT_TRUE(contains(r.output, std::string("kelpdump: ") + name + ": cut short: "))
        << r.output;
  }
  EXPECT_TRUE(contains(run_program(KELPDUMP_BINARY, {"cut.Prm"}).output, "(outside the "));
  EXPECT_TRUE(contains(run_program(KELPDUMP_BINARY, {"open.Prm"}).output, "(not terminated)"));
}

TEST(KelpdumpDiffFiles, FolderLinksAreNamedAndNotFollowed) {
  ScratchDir dir;
  dir.write("old/Bbs/DIR.BBS", "files");
  dir.write("new/Bbs/DIR.BBS", "files");
  dir.write("outside/SECRET.BBS", "outside the board");
  namespace fs = std::filesystem;
  fs::create_directory_symlink("..", dir.path() / "new/Bbs/Up");
  fs::create_directory_symlink(dir.path() / "outside", dir.path() / "new/Away");

  auto r = run_program(KELPDUMP_BINARY, {"--diff", "old", "new"});
  EXPECT_EQ(r.exit_code, 2) << r.output;
  EXPECT_TRUE(contains(r.output, "new/Bbs/Up: a symbolic link back to a folder above it (a loop)"))
      << r.output;
  EXPECT_TRUE(contains(r.output, "new/Away: a symbolic link; not followed")) << r.output;
  EXPECT_FALSE(contains(r.output, "SECRET")) << r.output;
}
