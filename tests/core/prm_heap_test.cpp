// The parameter string heap: sharing of whole strings and tails, the savings count, limits.
#include "core/prm_heap.h"

#include <gtest/gtest.h>

#include "test_support.h"

using kelp_test::CapturedRun;
using kelp_test::ScratchDir;

// Text of blanks is trimmed to nothing, so both adds share the NUL at offset 0. Each saves that
// one byte, which gives 2, and the heap stays at its initial single byte.
TEST(PrmHeap, EmptyTextIsOffsetZeroAndCountsItsNul) {
  CapturedRun run;
  EXPECT_EQ(heap_add_text(run.state, ""), 0);
  EXPECT_EQ(heap_add_text(run.state, "  \t"), 0);
  EXPECT_EQ(run.state.heap.heap_saved, 2);
  EXPECT_EQ(run.state.heap.heap_used, 1u);
}

TEST(PrmHeap, WholeStringsAndTailsAreShared) {
  CapturedRun run;
  RunState& st = run.state;
  // The text fills offsets 1 to 6 and its NUL offset 7, so the next new string starts at 8. Bbs is
  // found at 4 and saves its three characters and a NUL.
  uint16_t bbs_path = heap_add_text(st, "C:\\Bbs");
  EXPECT_EQ(bbs_path, 1);
  EXPECT_EQ(heap_add_text(st, "Bbs"), 4);  // the tail of C:\Bbs
  EXPECT_EQ(st.heap.heap_saved, 4);
  EXPECT_EQ(heap_add_text(st, "C:"), 8);  // no NUL follows C: in the heap
  // Trailing blanks are cut before the search. The match saves six characters and the NUL, the 7
  // added below.
  EXPECT_EQ(heap_add_text(st, "C:\\Bbs  "), 1);
  EXPECT_EQ(st.heap.heap_saved, 4 + 7);
  EXPECT_EQ(heap_string(st.heap, 8), "C:");
}

TEST(PrmHeap, ScanDoesNotStepBackAfterAPartialMatch) {
  CapturedRun run;
  RunState& st = run.state;
  EXPECT_EQ(heap_add_text(st, "aaab"), 1);
  // The tail aab does lie at offset 2, but the match begun at 1 fails on its third character and
  // the scan does not return to 2.
  EXPECT_EQ(heap_add_text(st, "aab"), 6);  // stored again
  EXPECT_EQ(heap_add_text(st, "ab"), 3);   // the tail of aaab
  EXPECT_EQ(st.heap.heap_saved, 3);
}

TEST(PrmHeap, DirectoriesAreQualifiedAndProperCasedAfterTheSearch) {
  ScratchDir dir;
  dir.write("Bbs/Msgs/.keep", "");
  CapturedRun run;
  RunState& st = run.state;
  kelp_test::set_system_path(st, "C:\\Bbs\\");
  uint16_t first = heap_add_dir(st, "c:\\bbs\\msgs");
  EXPECT_EQ(heap_string(st.heap, first), "C:\\Bbs\\Msgs\\");
  EXPECT_EQ(run.output, "");  // it exists: no warning
  uint16_t second = heap_add_dir(st, "c:\\bbs\\msgs");
  EXPECT_NE(second, first);  // compared before proper-casing: stored again
  // Empty text gives the offset of the system path itself and stores nothing new.
  EXPECT_EQ(heap_add_dir(st, ""), st.prm.sys_path);
  uint16_t missing = heap_add_dir(st, "nothere");
  EXPECT_EQ(heap_string(st.heap, missing), "C:\\Bbs\\Nothere\\");
  EXPECT_EQ(run.output, "\nWarning!  Path `C:\\Bbs\\Nothere\\' does not exist!\n");
}

TEST(PrmHeap, FilesNeedTheSystemPath) {
  CapturedRun run;
  RunState& st = run.state;
  st.ctl_line_number = 7;
  EXPECT_THROW(heap_add_file(st, "C:\\File"), FatalError);
  EXPECT_EQ(run.output,
            "\n\aError in line 7 of control file!  The `Path System' variable MUST be\n"
            "specified before any other filenames or paths!\n");
  kelp_test::set_system_path(st, "C:\\Bbs\\");
  struct Case {
    std::string in, stored;
  };
  // Only relative names get the system path. Unlike in qualify_path, a leading backslash gains no
  // drive here.
  const Case cases[] = {{"Msgs\\Area1", "C:\\Bbs\\Msgs\\Area1"},
                        {"\\Msgs\\Area1", "\\Msgs\\Area1"},
                        {"D:Area1", "D:Area1"},
                        {"/x", "/x"},
                        {"", "C:\\Bbs\\"}};
  for (const Case& c : cases)
    EXPECT_EQ(heap_string(st.heap, heap_add_file(st, c.in)), c.stored) << c.in;
  EXPECT_EQ(heap_add_file(st, ""), st.prm.sys_path);
}

TEST(PrmHeap, TheAddThatWouldFillTheHeapIsFatal) {
  CapturedRun run;
  RunState& st = run.state;
  // 1 + 8189 + 1 = 8191 bytes in use: allowed.
  heap_add_text(st, std::string(8189, 'a'));
  EXPECT_EQ(st.heap.heap_used, 8191u);
  // The search comes before the check for room, so text already present can be added to a heap
  // with no space left.
  EXPECT_EQ(heap_add_text(st, std::string(8189, 'a')), 1);  // found: never fails
  // The letter and its NUL need two bytes, which would bring the use to 8193.
  EXPECT_THROW(heap_add_text(st, "b"), FatalError);
  EXPECT_EQ(run.output, "\n\aRan out of memory while adding `b' to .PRM heap.\n");
}
