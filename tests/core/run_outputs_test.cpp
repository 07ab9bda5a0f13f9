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
  // Names short enough to sit inside the string and long ones that do not: the outputs are
  // found by views of their own names, which must follow an output replaced or moved.
  for (std::string folder : {"", "a folder with a name longer than a string holds inline/"}) {
    SCOPED_TRACE(folder);
    ScratchDir dir;
    if (!folder.empty()) dir.write(folder + "placeholder", "");
    RunState state;
    hold(state, folder + "AREA.DAT", "first");
    hold(state, folder + "MENU.MNU", "menu");
    hold(state, folder + "ORIGIN", "origin");
    hold(state, folder + "area.dat", "second");  // the same file to DOS: it keeps the earlier name
    ASSERT_EQ(state.outputs.held.size(), 3u);
    EXPECT_EQ(held_output(state, folder + "Area.Dat")->file.target(), folder + "AREA.DAT");
    EXPECT_EQ(held_bytes(state, folder + "AREA.DAT"), "second");

    drop_held_output(state, folder + "menu.mnu");
    EXPECT_EQ(state.outputs.held.size(), 2u);
    EXPECT_EQ(held_bytes(state, folder + "MENU.MNU"), "<none>");
    EXPECT_EQ(held_bytes(state, folder + "origin"), "origin");
    EXPECT_EQ(held_bytes(state, folder + "AREA.DAT"), "second");
    hold(state, folder + "Menu.Mnu", "again");
    EXPECT_EQ(held_bytes(state, folder + "MENU.MNU"), "again");
    EXPECT_EQ(held_bytes(state, folder + "ORIGIN"), "origin");
  }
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
