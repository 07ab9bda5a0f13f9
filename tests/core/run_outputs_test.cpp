// The outputs a run holds until its end, found by their names as DOS compares them.
#include <gtest/gtest.h>

#include "core/run_outputs.h"
#include "core/run_state.h"
#include "host/host_path.h"
#include "test_support.h"

using kelp_test::ScratchDir;

namespace {

void hold(RunState& state, const std::string& host_name, const std::string& bytes) {
  std::optional<host::OutputFile> file = create_output(state, host::resolve_host_path(host_name));
  ASSERT_TRUE(file.has_value()) << host_name;
  file->write(std::string_view(bytes));
  hold_output(state, {host_name, std::move(*file), "cannot write " + host_name, true, {}});
}

std::string held_bytes(RunState& state, const std::string& host_name) {
  HeldOutput* h = held_output(state, host_name);
  if (h == nullptr) return "<none>";
  return std::string(h->file.bytes().begin(), h->file.bytes().end());
}

}  // namespace

TEST(RunOutputs, OneFileIsHeldOnceWhateverItsCaseAndDroppingOneKeepsTheOthers) {
  ScratchDir dir;
  RunState state;
  hold(state, "AREA.DAT", "first");
  hold(state, "MENU.MNU", "menu");
  hold(state, "ORIGIN", "origin");
  hold(state, "area.dat", "second");  // the same file to DOS: it keeps the earlier name
  ASSERT_EQ(state.outputs.held.size(), 3u);
  EXPECT_EQ(held_output(state, "Area.Dat")->file.target(), "AREA.DAT");
  EXPECT_EQ(held_bytes(state, "AREA.DAT"), "second");

  drop_held_output(state, "menu.mnu");
  EXPECT_EQ(state.outputs.held.size(), 2u);
  EXPECT_EQ(held_bytes(state, "MENU.MNU"), "<none>");
  EXPECT_EQ(held_bytes(state, "origin"), "origin");
  EXPECT_EQ(held_bytes(state, "AREA.DAT"), "second");
  hold(state, "Menu.Mnu", "again");
  EXPECT_EQ(held_bytes(state, "MENU.MNU"), "again");
  EXPECT_EQ(held_bytes(state, "ORIGIN"), "origin");
}

TEST(RunOutputs, APlannedFolderIsKnownInAnyCaseWithOrWithoutItsBackslash) {
  ScratchDir dir;
  RunState state;
  state.long_options.check = true;
  plan_dir(state, "C:\\Bbs\\New\\");
  plan_dir(state, "c:\\BBS\\new");  // the same folder: planned once
  EXPECT_EQ(state.outputs.planned_dirs.size(), 1u);
  EXPECT_TRUE(dir_planned(state, "C:\\bbs\\NEW"));
  EXPECT_FALSE(dir_planned(state, "C:\\Bbs\\Newer"));
  // A file in it, or below it, may be planned though the folder is not there yet; one beside
  // it may not.
  EXPECT_TRUE(create_output(state, host::resolve_dos_path("C:\\Bbs\\New\\AREA.DAT")));
  EXPECT_TRUE(create_output(state, host::resolve_dos_path("C:\\Bbs\\New\\Sub\\AREA.DAT")));
  EXPECT_FALSE(create_output(state, host::resolve_dos_path("C:\\Bbs\\Newer\\AREA.DAT")));
}
