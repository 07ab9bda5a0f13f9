// Qualifying paths, existence tests, and creating directories after asking.
#include "core/path_ops.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

using kelp_test::CapturedRun;
using kelp_test::ScratchDir;

// Each input is qualified twice. With a system path, a relative name is joined to it, a leading
// backslash gains only the drive, a path with a drive is kept, and empty text becomes the system
// path. Without one, only trailing blanks are cut.
TEST(PathOps, QualifyPathWithAndWithoutSystemPath) {
  CapturedRun bare;
  CapturedRun run;
  kelp_test::set_system_path(run.state, "C:\\Bbs\\");
  const std::pair<std::string, std::string> cases[] = {{"Msg\\Area", "C:\\Bbs\\Msg\\Area"},
                                                       {"\\Msg", "C:\\Msg"},
                                                       {"D:Msg", "D:Msg"},
                                                       {"D:\\Msg  ", "D:\\Msg"},
                                                       {"", "C:\\Bbs\\"}};
  for (const auto& [in, out] : cases) {
    std::string p = in;
    qualify_path(run.state, p);
    EXPECT_EQ(p, out) << in;
    std::string q = in;
    qualify_path(bare.state, q);
    std::string trimmed = in;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    EXPECT_EQ(q, trimmed) << in;
  }
}

// All three paths are qualified and given a trailing backslash, but only the one warned about is
// proper-cased: MISSING becomes Missing, while msg and other keep their case.
TEST(PathOps, CheckDirPathWarnsWithTheProperCasedPath) {
  ScratchDir dir;
  dir.write("Bbs/msg/.keep", "");
  CapturedRun run;
  kelp_test::set_system_path(run.state, "C:\\Bbs\\");
  std::string existing = "msg";
  check_dir_path(run.state, existing, true);
  EXPECT_EQ(existing, "C:\\Bbs\\msg\\");
  EXPECT_EQ(run.output, "");
  std::string missing = "MISSING";
  check_dir_path(run.state, missing, true);
  EXPECT_EQ(missing, "C:\\Bbs\\Missing\\");
  EXPECT_EQ(run.output, "\nWarning!  Path `C:\\Bbs\\Missing\\' does not exist!\n");
  std::string quiet = "other";
  // With the last argument false a missing directory is no cause for a warning.
  check_dir_path(run.state, quiet, false);
  EXPECT_EQ(quiet, "C:\\Bbs\\other\\");
}

TEST(PathOps, ExistenceOfRootsDirectoriesAndFiles) {
  ScratchDir dir;
  dir.write("Bbs/file.dat", "x");
  // Bare drives and roots count as existing, even Q:, for which the test sets up nothing.
  for (const char* root : {"C:", "c:\\", "\\", "Q:"}) EXPECT_TRUE(dir_exists(root)) << root;
  EXPECT_TRUE(dir_exists("C:\\BBS"));
  EXPECT_TRUE(dir_exists("C:\\bbs\\"));
  // The two tests exclude each other: a file is no directory, a directory is no file, and empty
  // text is neither. Letter case does not matter to them.
  EXPECT_FALSE(dir_exists("C:\\Bbs\\File.Dat"));
  EXPECT_FALSE(dir_exists(""));
  EXPECT_TRUE(file_exists("C:\\Bbs\\FILE.DAT"));
  EXPECT_FALSE(file_exists("C:\\Bbs"));
  EXPECT_FALSE(file_exists(""));
}

TEST(PathOps, MakeDirTreeCreatesEveryMissingLevel) {
  ScratchDir dir;
  std::vector<std::string> made;
  EXPECT_EQ(make_dir_tree("C:\\A\\B\\C\\", made), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "A/B/C"));
  ASSERT_EQ(made.size(), 3u);  // in the order made, each once
  EXPECT_TRUE(made[0].ends_with("/A") && made[2].ends_with("/A/B/C")) << made[2];
  EXPECT_EQ(make_dir_tree("C:\\A\\B\\C", made), -1);  // the final directory exists already
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(make_dir_tree("\\Rooted\\Deep", made), 0);  // a leading backslash is C:'s root
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Rooted/Deep"));
  dir.write("Blocker", "a file");
  EXPECT_EQ(make_dir_tree("C:\\Blocker\\Sub", made), -1);
  // Only the last missing parent is looked for when the others are there.
  made.clear();
  EXPECT_EQ(make_dir_tree("C:\\A\\B\\D\\E", made), 0);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[0].ends_with("/A/B/D") && made[1].ends_with("/A/B/D/E")) << made[0];
  // Through a "..", each parent is made in turn from the top, as the climb needs it there.
  made.clear();
  EXPECT_EQ(make_dir_tree("C:\\New\\Sub\\..\\Other", made), 0);
  EXPECT_EQ(made.size(), 3u);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "New/Sub"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "New/Other"));
}

TEST(PathOps, CreateDirPromptAsksUntilYesOrNo) {
  ScratchDir dir;
  {
    CapturedRun run;
    run.answers = {"maybe", "n"};
    // A refusal also returns 0, so the result alone does not tell whether the directory was made.
    // The unknown answer only brings the prompt again, hence its two copies in the output.
    EXPECT_EQ(create_dir_prompt(run.state, "C:\\One\\"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "One"));
    EXPECT_EQ(run.output, "\rCreate dir `C:\\One\\' [Y,n]? \rCreate dir `C:\\One\\' [Y,n]? ");
    EXPECT_TRUE(run.answers.empty());
  }
  {
    CapturedRun run;
    // An empty answer takes the default, which is yes.
    run.answers = {""};
    EXPECT_EQ(create_dir_prompt(run.state, "C:\\Two\\Sub\\"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Two/Sub"));
    EXPECT_EQ(run.output,
              "\rCreate dir `C:\\Two\\Sub\\' [Y,n]? \rCreating directory `C:\\Two\\Sub\\'\n");
  }
  {
    CapturedRun run;  // end of input counts as Enter
    run.answers = {"yes please"};
    EXPECT_EQ(create_dir_prompt(run.state, "C:\\Three"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Three"));
  }
}

TEST(PathOps, UnattendedCreatesWithoutReadingAndMarksOnlyTheAskedDirectory) {
  ScratchDir dir;
  CapturedRun run;
  run.state.options.unattended = true;
  run.state.options.empty_dir_marker = true;
  // This answer would refuse the directory if it were read, so both its survival and the created
  // directory show that no question was asked.
  run.answers = {"n"};
  EXPECT_EQ(create_dir_prompt(run.state, "C:\\Top\\Leaf"), 0);
  EXPECT_EQ(run.answers.size(), 1u);  // nothing read
  EXPECT_EQ(run.output, "\rCreating directory `C:\\Top\\Leaf'\n");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Top/Leaf/$EMPTY$.DIR"));
  // Top was created on the way to Leaf and gets no marker.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Top/$EMPTY$.DIR"));
  dir.write("File", "x");
  // A plain file already has that name, and the failure is handed back as -1.
  EXPECT_EQ(create_dir_prompt(run.state, "C:\\File"), -1);
}
