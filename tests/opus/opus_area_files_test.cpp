// The Opus area files of one compiled area: SYSTEMxx.BBS with DIR.BBS, SYSTEMxx.DAT, and the
// ORIGIN files; their names, contents, line ends and messages.
#include <gtest/gtest.h>

#include "formats/area_record.h"
#include "core/prm_heap.h"
#include "opus/opus_area_files.h"
#include "opus/origin_file.h"
#include "opus/system_bbs_file.h"
#include "opus/system_dat_file.h"
#include "opus_file_bytes.h"
#include "test_support.h"

using kelp_test::CapturedRun;
using kelp_test::ScratchDir;
using opus_test::Expected;
using opus_test::le;
using opus_test::text_at;

namespace {

// A run whose system path is C:\Bbs\ (the folder exists) and that shows an area progress line.
struct AreaRun {
  ScratchDir dir;
  CapturedRun run;
  AreaRun(std::string sys_path = "C:\\Bbs\\") {
    std::filesystem::create_directories(dir.path() / "Bbs");
    run.state.prm.sys_path = heap_add_text(run.state, sys_path);
    run.state.prm.system_name = heap_add_text(run.state, "Kelp Board");
    // A warning repaints the current progress line after its text. That is why the expected
    // messages below end with "Compiling Area:    5", and the 5 comes from here, not from the area
    // name given to the writer.
    progress_line(run.state.progress, run.state.console, ProgressKind::area,
                  PROGRESS_AREA_FORMAT, "5");
    // The progress line itself is dropped, so a test compares just what the writers print.
    run.output.clear();
  }
  RunState& state() { return run.state; }
};

template <size_t N>
void set(std::array<uint8_t, N>& field, std::string_view text) {
  copy_bounded(field, text);
}

// Every byte of a text field after the text is zero, up to its end.
void expect_zero_filled(const std::vector<uint8_t>& b, size_t at, size_t room) {
  // text_at stops at the first NUL or at the end of the room, so the loop below starts on the
  // terminating zero. A text that fills its room leaves no byte to check.
  size_t n = text_at(b, at, room).size();
  for (size_t i = at + n; i < at + room; ++i) EXPECT_EQ(b[i], 0) << "at 0x" << std::hex << i;
}

// An area with both its message side and its file side filled in. The two sides differ in level,
// lock, barricade, path and description, so a field taken from the wrong side shows up as a wrong
// value.
AreaRecord msg_area() {
  AreaRecord a = init_area_record();
  a.msg_priv = 5;
  a.file_priv = 3;
  // The bytes above the low 0xC3 are set on purpose: the SYSTEMxx.BBS record has one byte for the
  // lock and must hold 0xC3, while SYSTEMxx.DAT has four and must hold the whole number.
  a.msg_lock = 0x00A501C3;
  a.file_lock = 0x0000005A;
  set(a.msg_path, "C:\\Bbs\\Msg\\Chat\\");
  set(a.msg_name, "CHAT");
  set(a.msg_info, "General chat");
  set(a.msg_barricade, "C:\\Bbs\\Msg.Bar");
  set(a.file_barricade, "C:\\Bbs\\File.Bar");
  set(a.download_path, "C:\\Files\\Down\\");
  set(a.upload_path, "C:\\Files\\Up\\");
  set(a.file_info, "Chat files");
  a.class_attribs[0] = 0x0421;
  // Just the first entry, 0x0421, is expected in either record. This second value makes a wrong
  // index visible.
  a.class_attribs[1] = 0x0020;
  return a;
}

}  // namespace

TEST(SystemBbs, RecordFieldByField) {
  // The second argument is the system path. The record needs it for the help directory, and for
  // the barricade when the area has none.
  std::vector<uint8_t> b = encode_record(opus103_from_area(msg_area(), "C:\\Bbs\\"));
  ASSERT_EQ(b.size(), 212u);
  Expected e;
  e.at(0x02, 2, 5);
  e.text(0x04, 40, "C:\\Bbs\\Msg\\Chat\\");
  e.text(0x2C, 40, "C:\\Bbs\\Msg.Bar");
  e.text(0x54, 40, "C:\\Bbs\\Hlp\\");
  e.text(0x7C, 40, "C:\\Files\\Up\\");
  e.text(0xA4, 40, "C:\\Files\\Down\\");
  e.at(0xCC, 2, 0x0421);
  // The low byte of the message lock 0x00A501C3.
  e.at(0xCE, 1, 0xC3);
  // Bytes that no line above names must be zero, so this also catches a value written to a wrong
  // place.
  e.check(b);
}

TEST(SystemBbs, FallbacksAndCuts) {
  // 3 + 44 + 5 = 52 characters, more than a 40-byte path field can take.
  const std::string fifty = "C:\\" + std::string(44, 'M') + "\\Msg\\";
  const std::string long_sys = "C:\\" + std::string(40, 'S') + "\\";
  {  // a hidden message area shows its file area's level and keys
    AreaRecord a = msg_area();
    // Level 11 is what makes the record turn to the file side: 0x02 then holds the file level 3,
    // and 0xCE the low byte of the file lock, 0x5A.
    a.msg_priv = 11;
    auto b = encode_record(opus103_from_area(a, "C:\\Bbs\\"));
    EXPECT_EQ(le(b, 0x02, 2), 3u);
    EXPECT_EQ(b[0xCE], 0x5A);
  }
  {  // barricade: message, else file, else the system path
    AreaRecord a = msg_area();
    set(a.msg_barricade, "");
    EXPECT_EQ(text_at(encode_record(opus103_from_area(a, "C:\\Bbs\\")), 0x2C, 40),
              "C:\\Bbs\\File.Bar");
    set(a.file_barricade, "");
    // Both barricades are empty by now, since the two changes are made to the same area one after
    // the other.
    EXPECT_EQ(text_at(encode_record(opus103_from_area(a, "C:\\Bbs\\")), 0x2C, 40), "C:\\Bbs\\");
  }
  {  // a Plexa area has no message path here
    AreaRecord a = msg_area();
    // The area keeps its message path C:\Bbs\Msg\Chat\, so the blank field below comes from the
    // type and not from a missing path.
    a.msg_type = 2;
    EXPECT_EQ(text_at(encode_record(opus103_from_area(a, "C:\\Bbs\\")), 0x04, 40), "");
  }
  {  // paths keep 38 characters; the help directory what fits with its NUL
    AreaRecord a = msg_area();
    set(a.msg_path, fifty);
    set(a.upload_path, fifty);
    set(a.download_path, fifty);
    set(a.msg_barricade, fifty);
    auto b = encode_record(opus103_from_area(a, long_sys));
    for (size_t at : {0x04, 0x2C, 0x7C, 0xA4}) {
      // Two bytes less than the field's width: the 52 characters are cut to "C:\" and 35 M's.
      EXPECT_EQ(text_at(b, at, 40), fifty.substr(0, 38));
      expect_zero_filled(b, at, 40);
    }
    EXPECT_EQ(text_at(b, 0x54, 40), (long_sys + "Hlp\\").substr(0, 39));
    EXPECT_EQ(b[0x54 + 39], 0);
  }
}

TEST(SystemBbs, FileNames) {
  // A name of two characters is used as it is, a single one gets a blank in front, and "0" adds
  // nothing to SYSTEM. Longer names give no file, and neither do short ones that hold a path
  // separator.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"0", "C:\\Bbs\\SYSTEM.BBS"},   {"12", "C:\\Bbs\\SYSTEM12.BBS"},
      {"5", "C:\\Bbs\\SYSTEM 5.BBS"}, {"AB", "C:\\Bbs\\SYSTEMAB.BBS"},
      {"123", std::nullopt},          {"ABCDEFGHI", std::nullopt},
      {"\\", std::nullopt},           {"A/", std::nullopt},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(system_bbs_name("C:\\Bbs\\", name), file) << name;
  EXPECT_EQ(system_bbs_name("", "7"), "SYSTEM 7.BBS");
}

TEST(SystemBbs, WrittenForOneAndTwoCharacterNamesOnly) {
  AreaRun r;
  AreaRecord a = init_area_record();
  // Each write in these tests is followed by commit_held before its files are looked at. Keep that
  // order when adding a case.
  write_opus103_files(r.state(), a, "12");
  kelp_test::commit_held(r.state());
  write_opus103_files(r.state(), a, "5");
  kelp_test::commit_held(r.state());
  write_opus103_files(r.state(), a, "0");
  kelp_test::commit_held(r.state());
  std::vector<uint8_t> twelve = r.dir.read_bytes("Bbs/SYSTEM12.BBS");
  // The level is changed after area 12's file was read, so that a record written for 123 would
  // differ from it. With an unchanged area an overwritten file would have the same bytes and the
  // comparison would still pass.
  a.msg_priv = 2;
  write_opus103_files(r.state(), a, "123");  // must not replace area 12's file
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.dir.read_bytes("Bbs/SYSTEM12.BBS"), twelve);
  EXPECT_EQ(twelve.size(), 212u);
  EXPECT_TRUE(r.dir.exists("Bbs/SYSTEM 5.BBS"));
  EXPECT_TRUE(r.dir.exists("Bbs/SYSTEM.BBS"));
  // A name that is too long for this kind of file is passed over without a message.
  EXPECT_EQ(r.run.output, "");
}

TEST(SystemBbs, FileThatCannotBeCreatedIsFatal) {
  AreaRun r("C:\\Missing\\");
  EXPECT_THROW(write_opus103_files(r.state(), init_area_record(), "7"), FatalError);
  EXPECT_EQ(r.run.output,
            "\n\aCan't open `C:\\Missing\\SYSTEM 7.BBS' for write!\n" +
                kelp_test::host_note("C:\\Missing\\SYSTEM 7.BBS", "Missing/SYSTEM 7.BBS"));
}

TEST(DirBbs, DescriptionsGoToTheirDirectoriesWithCrLf) {
  AreaRun r;
  // The writer doesn't create missing directories, so both must be there first.
  std::filesystem::create_directories(r.dir.path() / "Bbs/Msg/Chat");
  std::filesystem::create_directories(r.dir.path() / "Files/Down");
  write_opus103_files(r.state(), msg_area(), "5");
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.dir.read("Bbs/Msg/Chat/DIR.BBS"), "General chat\r\n");
  EXPECT_EQ(r.dir.read("Files/Down/DIR.BBS"), "Chat files\r\n");
  EXPECT_EQ(r.run.output, "");
}

TEST(DirBbs, GoesIntoADirectoryThatLostItsBackslash) {
  // A path as long as its field keeps no room for the backslash.
  AreaRun r;
  std::filesystem::create_directories(r.dir.path() / "Bbs/Msg/Chat");
  std::filesystem::create_directories(r.dir.path() / "Files/Down");
  AreaRecord a = msg_area();
  set(a.msg_path, "C:\\Bbs\\Msg\\Chat");
  set(a.download_path, "C:\\Files\\Down");
  write_opus103_files(r.state(), a, "5");
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.dir.read("Bbs/Msg/Chat/DIR.BBS"), "General chat\r\n");
  EXPECT_EQ(r.dir.read("Files/Down/DIR.BBS"), "Chat files\r\n");
  // The names that would result if the path and DIR.BBS were joined without putting the backslash
  // back.
  EXPECT_FALSE(r.dir.exists("Bbs/Msg/ChatDIR.BBS"));
  EXPECT_FALSE(r.dir.exists("Files/DownDIR.BBS"));
  EXPECT_EQ(r.run.output, "");
}

TEST(DirBbs, PlexaAreaWritesOnlyTheFileAreaDescription) {
  AreaRun r;
  std::filesystem::create_directories(r.dir.path() / "Files/Down");
  AreaRecord a = msg_area();
  // With this type an empty message path is expected and gives no warning. An area of the default
  // type would report "No message path specified".
  a.msg_type = 2;
  set(a.msg_path, "");
  write_opus103_files(r.state(), a, "5");
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.dir.read("Files/Down/DIR.BBS"), "Chat files\r\n");
  EXPECT_EQ(text_at(r.dir.read_bytes("Bbs/SYSTEM 5.BBS"), 0x04, 40), "");
  EXPECT_EQ(r.run.output, "");
}

TEST(DirBbs, MissingPathsAndUnwritableFilesAreWarnedAboutEachOnItsOwn) {
  AreaRun r;
  AreaRecord a = msg_area();
  set(a.msg_path, "");
  set(a.download_path, "");
  write_opus103_files(r.state(), a, "5");
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.run.output,
            "\n\aError!  No message path specified for area 5!\nCompiling Area:    5"
            "\n\aError!  No files path specified for area 5!\nCompiling Area:    5");
  EXPECT_TRUE(r.dir.exists("Bbs/SYSTEM 5.BBS"));

  r.run.output.clear();
  write_opus103_files(r.state(), msg_area(), "5");  // neither directory exists
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.run.output,
            "\a\nError opening `C:\\Bbs\\Msg\\Chat\\DIR.BBS' for write!\nCompiling Area:    5" +
                kelp_test::host_note("C:\\Bbs\\Msg\\Chat\\DIR.BBS", "Bbs/Msg/Chat/DIR.BBS") +
                "Compiling Area:    5"
                "\a\nError opening `C:\\Files\\Down\\DIR.BBS' for write!\nCompiling Area:    5" +
                kelp_test::host_note("C:\\Files\\Down\\DIR.BBS", "Files/Down/DIR.BBS") +
                "Compiling Area:    5");
}

TEST(SystemDat, RecordFieldByField) {
  AreaRecord a = msg_area();
  // Levels 11 and 10 are chosen because this record stores a level as a code: 10 becomes 0xD0 at
  // 0x110 and 11 becomes 0xE0 at 0x1C0. A hidden message area keeps its own level here and doesn't
  // borrow the file area's as SYSTEMxx.BBS does.
  a.msg_priv = 11;
  a.file_priv = 10;
  std::vector<uint8_t> b = encode_record(opus110_from_area(a));
  ASSERT_EQ(b.size(), 512u);
  Expected e;
  e.at(0x000, 2, 110);
  e.at(0x004, 2, 0x0421);
  e.text(0x010, 64, "C:\\Bbs\\Msg.Bar");
  e.text(0x050, 50, "Chat files");
  e.text(0x082, 40, "C:\\Files\\Down\\");
  e.text(0x0AA, 40, "C:\\Files\\Up\\");
  e.text(0x0D2, 62, "");
  e.at(0x110, 1, 0xD0);
  e.at(0x120, 4, 0x5A);
  e.text(0x150, 50, "General chat");
  e.text(0x182, 62, "C:\\Bbs\\Msg\\Chat\\");
  e.at(0x1C0, 1, 0xE0);
  // The field is four bytes wide, so the message lock is kept whole.
  e.at(0x1D0, 4, 0x00A501C3);
  e.text(0x1E0, 32, "CHAT");
  e.check(b);
}

TEST(SystemDat, BarricadeFallsBackToTheFileAreaAndLongTextsAreCut) {
  AreaRecord a = msg_area();
  set(a.msg_barricade, "");
  // 78 characters are longer than both fields tested, which are 50 and 40 bytes wide.
  const std::string long_text(78, 'x');
  set(a.msg_info, long_text);
  set(a.download_path, long_text);
  std::vector<uint8_t> b = encode_record(opus110_from_area(a));
  EXPECT_EQ(text_at(b, 0x010, 64), "C:\\Bbs\\File.Bar");
  EXPECT_EQ(text_at(b, 0x150, 50), long_text.substr(0, 49));
  // A path here keeps 39 characters and its NUL, one more than a path in a 40-byte field of
  // SYSTEMxx.BBS.
  EXPECT_EQ(text_at(b, 0x082, 40), long_text.substr(0, 39));
  EXPECT_EQ(b[0x150 + 49], 0);
  EXPECT_EQ(b[0x082 + 39], 0);
  set(a.file_barricade, "");
  // There is no third choice: the conversion isn't given the system path, so the field stays
  // empty.
  EXPECT_EQ(text_at(encode_record(opus110_from_area(a)), 0x010, 64), "");
}

TEST(SystemDat, FileNamesFromTheAreaNumber) {
  AreaRun r;
  // The area number is read as decimal and written as two lower-case hex digits: 12 is 0c and 99
  // is 63.
  const std::pair<std::string, std::string> written[] = {
      {"0", "SYSTEM00.DAT"}, {"9", "SYSTEM09.DAT"}, {"10", "SYSTEM0a.DAT"},
      {"99", "SYSTEM63.DAT"}, {"12", "SYSTEM0c.DAT"},
  };
  for (const auto& [name, file] : written) {
    write_opus110_file(r.state(), init_area_record(), name);
    kelp_test::commit_held(r.state());
    EXPECT_EQ(r.dir.read_bytes("Bbs/" + file).size(), 512u) << name;
  }
  std::vector<uint8_t> area1 = encode_record(opus110_from_area(init_area_record()));
  write_opus110_file(r.state(), init_area_record(), "1");
  kelp_test::commit_held(r.state());
  // Differs from the blank areas written so far, so a file replaced by mistake would not compare
  // equal to area1.
  AreaRecord other = msg_area();
  // None of these gives a file: names with a letter, a negative number, and numbers above 99. 100
  // is refused although it would fit two hex digits as 64.
  for (const char* name : {"A", "AB", "1A", "A1", "100", "123", "-1"})
    write_opus110_file(r.state(), other, name);
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.dir.read_bytes("Bbs/SYSTEM01.DAT"), area1);  // area 100 did not replace it
  EXPECT_EQ(r.dir.read_bytes("Bbs/SYSTEM0c.DAT"), area1);  // nor area 123 that of 12
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(r.dir.path() / "Bbs")) {
    (void)e;
    ++files;
  }
  // The five files of the table and SYSTEM01.DAT. A file made for one of the refused names would
  // raise the count.
  EXPECT_EQ(files, 6u);
  EXPECT_EQ(r.run.output, "");
}

TEST(SystemDat, FileThatCannotBeCreatedIsFatal) {
  AreaRun r("C:\\Missing\\");
  EXPECT_THROW(write_opus110_file(r.state(), init_area_record(), "12"), FatalError);
  EXPECT_EQ(r.run.output,
            "\n\aCan't open `C:\\Missing\\SYSTEM0c.DAT' for write!\n" +
                kelp_test::host_note("C:\\Missing\\SYSTEM0c.DAT", "Missing/SYSTEM0c.DAT"));
}

TEST(OriginFile, WhichFileAnAreaNeeds) {
  struct Case {
    int16_t aka;
    std::string text;
    std::string msg_path;
    std::optional<std::string> file;
  };
  // The extension is the aka as three hex digits, so 14 gives 00e, while 0 leaves it empty. A
  // negative aka, an empty text, or a text equal to the system name apart from case gives no file.
  const Case cases[] = {
      {2, "Chat corner", "C:\\Bbs\\Msg\\Chat\\", "C:\\Bbs\\Msg\\Chat\\ORIGIN.002"},
      {0, "Chat corner", "C:\\Bbs\\Msg\\Chat\\", "C:\\Bbs\\Msg\\Chat\\ORIGIN."},
      {14, "Chat corner", "C:\\Bbs\\Msg\\Chat\\", "C:\\Bbs\\Msg\\Chat\\ORIGIN.00e"},
      {3, "Chat corner", "", "ORIGIN.003"},
      // a directory that lost its backslash to its field's width: the file still goes in it
      {2, "Chat corner", "C:\\Bbs\\Msg\\Chat", "C:\\Bbs\\Msg\\Chat\\ORIGIN.002"},
      {-1, "Chat corner", "C:\\Bbs\\Msg\\Chat\\", std::nullopt},
      {2, "", "C:\\Bbs\\Msg\\Chat\\", std::nullopt},
      {2, "KELP board", "C:\\Bbs\\Msg\\Chat\\", std::nullopt},
  };
  for (const Case& c : cases) {
    AreaRecord a = init_area_record();
    a.origin_aka = c.aka;
    set(a.origin_text, c.text);
    set(a.msg_path, c.msg_path);
    EXPECT_EQ(origin_file_name(a, "Kelp Board"), c.file) << c.aka << " " << c.text;
  }
}

TEST(OriginFile, WrittenWithCrLfAndWarnedAboutWhenItCannotBe) {
  AreaRun r;
  std::filesystem::create_directories(r.dir.path() / "Bbs/Msg/Chat");
  AreaRecord a = msg_area();
  set(a.origin_text, "Chat corner");
  a.origin_aka = 0;
  write_origin_file(r.state(), a);
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.dir.read("Bbs/Msg/Chat/ORIGIN"), "Chat corner\r\n");
  a.origin_aka = 2;
  write_origin_file(r.state(), a);
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.dir.read("Bbs/Msg/Chat/ORIGIN.002"), "Chat corner\r\n");
  EXPECT_EQ(r.run.output, "");

  set(a.msg_path, "C:\\Nowhere\\");
  write_origin_file(r.state(), a);
  kelp_test::commit_held(r.state());
  EXPECT_EQ(r.run.output,
            "\n\aError opening `C:\\Nowhere\\ORIGIN.002' for write!\nCompiling Area:    5" +
                kelp_test::host_note("C:\\Nowhere\\ORIGIN.002", "Nowhere/ORIGIN.002") +
                "Compiling Area:    5");
}
