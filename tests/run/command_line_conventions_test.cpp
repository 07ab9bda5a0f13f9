// kelp's own command-line conventions: --help, --version and a control-file name given with
// its extension, beside every command line of the system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "test_support.h"

using kelp_test::run_program;
using kelp_test::ScratchDir;

namespace {

const std::string BANNER = "\nKELP  The Orvane-CBCS Control File Compiler, Version 2.01.\n\n";

}  // namespace

TEST(CommandLineConventions, HelpIsTheUsageTextAndTheLongOptions) {
  ScratchDir dir;
  auto usage = run_program(KELP_BINARY, {});
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"board", "--help"}}) {
    auto r = run_program(KELP_BINARY, args);
    EXPECT_EQ(r.exit_code, 0) << args[0];
    ASSERT_TRUE(r.output.starts_with(usage.output)) << r.output;
    std::string options = r.output.substr(usage.output.size());
    // The switches the usage text leaves out, the long options, the environment: one line
    // each.
    EXPECT_TRUE(options.starts_with("\nOther switches:\n\n  -n     Puts an empty $EMPTY$.DIR "
                                    "into every directory created.\n  -o     Accepted; it has "
                                    "no effect.\n\nLong options (after <ctl_file>):\n\n"))
        << options;
    for (std::string_view name :
         {"--check", "--strict", "--diagnostics", "--diff", "--help", "--version"})
      EXPECT_NE(options.find("\n  " + std::string(name) + " "), std::string::npos) << name;
    size_t environment = options.find("\nEnvironment:\n\n");
    ASSERT_NE(environment, std::string::npos);
    for (std::string_view name :
         {"KELP_DRIVE_<L>=", "KELP_LONG_NAMES=", "KELP_CHARSET=", "KELP_DIAGNOSTICS=",
          "KELP_KEEP_BACKUPS=", "KELP_LOCK_TIMEOUT=", "KELP_FLUSH=", "KELP_TEST_KILL_AFTER_RENAMES="})
      EXPECT_NE(options.find("\n  " + std::string(name), environment), std::string::npos) << name;
  }
  // A board named -h is still compiled, as it always was.
  dir.write("-h.Ctl", "% nothing\n");
  auto board = run_program(KELP_BINARY, {"-h", "-m"});
  EXPECT_EQ(board.exit_code, 0);
  EXPECT_EQ(board.output, BANNER + "Processing: Menus\n\nParsing `-H.Ctl':\n\nDone!\n");
}

// Every setting the program reads from the environment is in the --help list.
TEST(CommandLineConventions, HelpNamesEverySettingTheProgramReads) {
  ScratchDir dir;
  std::string help = run_program(KELP_BINARY, {"--help"}).output;
  const std::regex read_setting(R"re(getenv\("(KELP_[A-Z_]+)"\))re");
  int settings = 0;
  for (const char* folder : {"host", "core", "params", "areas", "menus", "sections", "opus",
                             "msgbase", "crossref", "backups", "run", "formats", "readers", "lsp"}) {
    std::filesystem::path root = std::filesystem::path(KELP_SOURCE_DIR) / folder;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::sregex_iterator m(text.begin(), text.end(), read_setting), end; m != end; ++m) {
        ++settings;
        EXPECT_NE(help.find("\n  " + (*m)[1].str() + "="), std::string::npos)
            << (*m)[1].str() << " in " << entry.path();
      }
    }
  }
  EXPECT_GT(settings, 5);
}

TEST(CommandLineConventions, VersionOfBothPrograms) {
  ScratchDir dir;
  EXPECT_EQ(run_program(KELP_BINARY, {"--version"}).output, "kelp 2.01\n");
  EXPECT_EQ(run_program(KELP_BINARY, {"board", "-p", "--version"}).output, "kelp 2.01\n");
  auto dump = run_program(KELPDUMP_BINARY, {"--version"});
  EXPECT_EQ(dump.exit_code, 0);
  EXPECT_EQ(dump.output, "kelpdump 2.01\n");
  auto help = run_program(KELPDUMP_BINARY, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
}

TEST(CommandLineConventions, ControlFileNamedWithItsExtension) {
  ScratchDir dir;
  std::filesystem::copy(std::filesystem::path(KELP_SOURCE_DIR) / "examples/board", dir.path(),
                        std::filesystem::copy_options::recursive);
  auto r = run_program(KELP_BINARY, {"board.ctl", "-u"});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("\nParsing `Board.Ctl':"), std::string::npos) << r.output;
  EXPECT_TRUE(r.output.ends_with("\n\nDone!\n"));
  EXPECT_TRUE(dir.exists("board.Prm"));
  EXPECT_FALSE(dir.exists("board.ctl.Prm"));

  // The letter case of the extension does not matter; a name with .Ctl added that exists is
  // still the one read.
  dir.write("other.CTL.Ctl", "% nothing\n");
  dir.write("other.CTL", "Unknown\n");
  auto added = run_program(KELP_BINARY, {"other.CTL", "-m"});
  EXPECT_EQ(added.output, BANNER + "Processing: Menus\n\nParsing `Other.Ctl.Ctl':\n\nDone!\n");
  auto upper = run_program(KELP_BINARY, {"BOARD.CTL", "-m"});
  EXPECT_NE(upper.output.find("\nParsing `Board.Ctl':"), std::string::npos) << upper.output;

  // Neither file there: the name without the extension added is the one missing.
  auto missing = run_program(KELP_BINARY, {"harbor.ctl"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.output.find("Parsing `Harbor.Ctl':  \aFatal error opening `Harbor.Ctl' for "
                                "read!\n"),
            std::string::npos)
      << missing.output;
}

// An option that only shows what a run would do is refused without --check, and one that
// changes the board with it, before anything is read or written.
TEST(CommandLineConventions, OptionsThatNeedOrRefuseCheck) {
  ScratchDir dir;
  std::filesystem::copy(std::filesystem::path(KELP_SOURCE_DIR) / "examples/board", dir.path(),
                        std::filesystem::copy_options::recursive);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"board", "-u", "--diff"}, "kelp: --diff only works with --check; nothing was read or "
                                  "changed.\n"},
      {{"board", "--backups", "--diff"}, "kelp: --diff only works with --check; nothing was "
                                         "read or changed.\n"},
      {{"board", "--restore", "--check"}, "kelp: --restore changes the board and does not go "
                                          "with --check; nothing was read or changed.\n"},
      {{"board", "--check", "--restore=20260101-000000"},
       "kelp: --restore=20260101-000000 changes the board and does not go with --check; "
       "nothing was read or changed.\n"},
  };
  for (const Case& c : cases) {
    auto r = run_program(KELP_BINARY, c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args[2];
    EXPECT_EQ(r.output, c.message);
    EXPECT_FALSE(dir.exists("board.Prm"));
    EXPECT_FALSE(dir.exists("Bbs/Menus/MAIN.MNU"));
  }
}
