// Message areas made ready at the end of an Area definition, on real folders: *.MSG
// directories, Plexa bases with their header and purge limits, and the parent prompt.
#include <gtest/gtest.h>

#include <filesystem>

#include "areas/area_fixture.h"
#include "msgbase/msgbase.h"
#include "formats/plexa_header.h"

using kelp_test::AreaRun;

namespace {

std::string area(const std::string& body) { return "Area X\n" + body + "End\n"; }

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

PlexaBaseHeader header_of(const std::vector<uint8_t>& bytes) {
  return decode_record<PlexaBaseHeader>(bytes);
}

// An existing base: a header with messages, followed by message bytes.
std::string existing_base(uint32_t msg_limit, uint32_t skip_count, const std::string& tail) {
  PlexaBaseHeader h = new_plexa_header("C:\\Old\\Name");
  h.msg_count = 7;
  h.high_msg = 9;
  h.skip_count = skip_count;
  h.next_uid = 42;
  h.first_frame = 256;
  h.end_offset = 256 + static_cast<uint32_t>(tail.size());
  h.msg_limit = msg_limit;
  h.keep_days = 60;
  std::vector<uint8_t> b = encode_record(h);
  return std::string(b.begin(), b.end()) + tail;
}

}  // namespace

TEST(MsgAreaCreation, NewMsgDirectoryIsMadeWithoutAQuestion) {
  AreaRun t;
  t.state.options.unattended = false;
  t.dir.write("Bbs/Msg/.keep", "");
  ASSERT_EQ(t.compile(area("Local Msg\\Local\n")), 0) << t.run.output;
  EXPECT_FALSE(contains(t.run.output, "Create dir")) << t.run.output;
  ASSERT_TRUE(std::filesystem::is_directory(t.dir.path() / "Bbs/Msg/Local"));
  EXPECT_TRUE(std::filesystem::is_empty(t.dir.path() / "Bbs/Msg/Local"));
  EXPECT_EQ(field_text(t.only_record().msg_path), "C:\\Bbs\\Msg\\Local\\");
}

TEST(MsgAreaCreation, MissingParentIsOfferedFirst) {
  for (std::string answer : {"y", "n"}) {
    AreaRun t;
    t.state.options.unattended = false;
    t.run.answers = {answer};
    ASSERT_EQ(t.compile(area("EchoMail msg\\echo\\\n")), 0);
    EXPECT_TRUE(contains(t.run.output, "\rCreate dir `C:\\Bbs\\Msg\\' [Y,n]? ")) << t.run.output;
    bool made = answer == "y";
    EXPECT_EQ(std::filesystem::is_directory(t.dir.path() / "Bbs/Msg/Echo"), made);
    EXPECT_EQ(contains(t.run.output, "\n\aCan't create area `C:\\Bbs\\Msg\\Echo'!\n"), !made)
        << t.run.output;
    EXPECT_EQ(t.records().size(), 1u);  // stored either way
  }
}

TEST(MsgAreaCreation, NewPlexaBaseHoldsOnlyItsHeader) {
  AreaRun t;
  t.dir.write("Bbs/Msg/.keep", "");
  ASSERT_EQ(t.compile(area("Type Plexa\nLocal MSG\\CHAT\n")), 0) << t.run.output;
  std::vector<uint8_t> data = t.dir.read_bytes("Bbs/Msg/Chat.pxd");
  ASSERT_EQ(data.size(), 256u);
  EXPECT_EQ(data, encode_record(new_plexa_header("C:\\Bbs\\Msg\\Chat")));
  EXPECT_TRUE(t.dir.exists("Bbs/Msg/Chat.pxi"));
  EXPECT_EQ(t.dir.read_bytes("Bbs/Msg/Chat.pxi").size(), 0u);
  EXPECT_EQ(field_text(t.only_record().msg_path), "C:\\Bbs\\Msg\\Chat");
}

TEST(MsgAreaCreation, RenumLimitsGoIntoTheHeader) {
  struct Case {
    std::string body;
    std::string existing;  // empty: a new base
    uint32_t msg_limit, skip_count;
    uint16_t keep_days;
  };
  const std::string tail(300, 'm');
  const Case cases[] = {
      {"Renum max 200\nRenum days 30\n", "", 200, 0, 30},
      {"Renum days 14\n", existing_base(50, 3, tail), 0, 3, 14},
      {"Renum max 1\n", "", 0, 0, 0},                           // not above skip + 1
      {"Renum max 6\n", existing_base(0, 5, tail), 0, 0, 0},    // 6 - 1 <= 5: both dropped
      {"Renum max 7\n", existing_base(0, 5, tail), 7, 5, 0},
  };
  for (const Case& c : cases) {
    AreaRun t;
    if (c.existing.empty()) {
      t.dir.write("Bbs/Msg/.keep", "");
    } else {
      t.dir.write("Bbs/Msg/Chat.pxd", c.existing);
      t.dir.write("Bbs/Msg/Chat.pxi", "index");
    }
    ASSERT_EQ(t.compile(area("Type Plexa\nLocal Msg\\Chat\n" + c.body)), 0) << t.run.output;
    std::vector<uint8_t> data = t.dir.read_bytes("Bbs/Msg/Chat.pxd");
    PlexaBaseHeader h = header_of(data);
    SCOPED_TRACE(c.body);
    EXPECT_EQ(h.msg_limit, c.msg_limit);
    EXPECT_EQ(h.skip_count, c.skip_count);
    EXPECT_EQ(h.keep_days, c.keep_days);
    EXPECT_EQ(field_text(h.base_name), "C:\\Bbs\\Msg\\Chat");
    if (c.existing.empty()) {
      EXPECT_EQ(data.size(), 256u);
      EXPECT_EQ(h.next_uid, 1u);
    } else {
      EXPECT_EQ(h.msg_count, 7u);
      EXPECT_EQ(h.high_msg, 9u);
      EXPECT_EQ(h.next_uid, 42u);
      EXPECT_EQ(h.end_offset, 556u);
      EXPECT_EQ(std::string(data.begin() + 256, data.end()), tail);
      EXPECT_EQ(t.dir.read("Bbs/Msg/Chat.pxi"), "index");
    }
  }
}

TEST(MsgAreaCreation, ExistingAreasWithoutRenumAreNotOpened) {
  AreaRun t;
  const std::string not_a_header(300, 'x');  // longer than a header: never made again
  t.dir.write("Bbs/Msg/Chat.pxd", not_a_header);
  t.dir.write("Bbs/Msg/CHAT.PXI", "");
  t.dir.write("Bbs/Msg/Local/1.msg", "a message");
  ASSERT_EQ(t.compile("Area P\nType Plexa\nLocal Msg\\Chat\nEnd\nArea L\nLocal Msg\\Local\nEnd\n"),
            0);
  EXPECT_FALSE(contains(t.run.output, "Can't")) << t.run.output;
  EXPECT_EQ(t.dir.read("Bbs/Msg/Chat.pxd"), not_a_header);
  EXPECT_EQ(t.dir.read("Bbs/Msg/Local/1.msg"), "a message");
}

TEST(MsgAreaCreation, UnreadableHeaderWithRenumCannotBeCreated) {
  AreaRun t;
  t.dir.write("Bbs/Msg/Chat.pxd", "short");
  t.dir.write("Bbs/Msg/Chat.pxi", "an index that holds something");
  ASSERT_EQ(t.compile(area("Type Plexa\nLocal Msg\\Chat\nRenum days 5\n")), 0);
  EXPECT_TRUE(contains(t.run.output, "Creating directory `C:\\Bbs\\Msg\\'"));
  EXPECT_TRUE(contains(t.run.output, "\n\aCan't create area `C:\\Bbs\\Msg\\Chat'!\n"));
  EXPECT_EQ(t.dir.read("Bbs/Msg/Chat.pxd"), "short");
}

// A Plexa base that cannot be made leaves none of the files it started, so that the next run
// does not take the remains for a whole base: here the index name is taken by a folder.
TEST(MsgAreaCreation, FailedPlexaCreationLeavesNoFilesBehind) {
  AreaRun t;
  t.dir.write("Bbs/Msg/Chat.pxi/.keep", "");
  ASSERT_EQ(t.compile(area("Type Plexa\nLocal Msg\\Chat\n")), 0);
  EXPECT_TRUE(contains(t.run.output, "\n\aCan't create area `C:\\Bbs\\Msg\\Chat'!\n"))
      << t.run.output;
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(t.dir.path() / "Bbs/Msg"))
    left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"Chat.pxi"});
}

// What a stopped creation left (a data file shorter than its header, with no index file or an
// empty one, as a power cut may leave a new base whose names were kept and bytes lost) is no
// base: it is made again, with a warning. Beside an index that holds something, or with a
// whole header, the data file is never replaced.
TEST(MsgAreaCreation, HalfMadeBaseIsMadeAgain) {
  for (std::string data : {"", "short"})
  for (bool empty_index : {false, true}) {
    SCOPED_TRACE(data + (empty_index ? ", empty index" : ", no index"));
    AreaRun t;
    t.dir.write("Bbs/Msg/Chat.pxd", data);
    if (empty_index) t.dir.write("Bbs/Msg/Chat.pxi", "");
    t.dir.write("Bbs/Msg/.Chat.pxd.kelp-Ab12Cd", "left by a stopped run");
    ASSERT_EQ(t.compile(area("Type Plexa\nLocal Msg\\Chat\n")), 0);
    EXPECT_TRUE(contains(t.run.output, "\n\aWarning!  Message base `C:\\Bbs\\Msg\\Chat' was "
                                       "only half made; made it again.\n"))
        << t.run.output;
    EXPECT_FALSE(contains(t.run.output, "Can't")) << t.run.output;
    EXPECT_EQ(t.dir.read_bytes("Bbs/Msg/Chat.pxd"),
              encode_record(new_plexa_header("C:\\Bbs\\Msg\\Chat")));
    EXPECT_EQ(t.dir.read("Bbs/Msg/Chat.pxi"), "");
    EXPECT_FALSE(t.dir.exists("Bbs/Msg/.Chat.pxd.kelp-Ab12Cd"));
  }
}

TEST(MsgAreaCreation, DataFileWithoutIndexKeepsEveryByte) {
  AreaRun t;
  std::string base = existing_base(0, 0, std::string(100, 'm'));
  t.dir.write("Bbs/Msg/Chat.pxd", base);
  ASSERT_EQ(t.compile(area("Type Plexa\nLocal Msg\\Chat\n")), 0);
  EXPECT_TRUE(t.dir.exists("Bbs/Msg/Chat.pxi"));
  EXPECT_EQ(t.dir.read("Bbs/Msg/Chat.pxi"), "");
  EXPECT_TRUE(contains(t.run.output, "`C:\\Bbs\\Msg\\Chat'")) << t.run.output;
  EXPECT_FALSE(contains(t.run.output, "Can't create")) << t.run.output;
  // Only the base name, which records where the base now lives, changes.
  PlexaBaseHeader h = header_of(t.dir.read_bytes("Bbs/Msg/Chat.pxd"));
  EXPECT_EQ(field_text(h.base_name), "C:\\Bbs\\Msg\\Chat");
  h.base_name = header_of(std::vector<uint8_t>(base.begin(), base.end())).base_name;
  std::vector<uint8_t> after = t.dir.read_bytes("Bbs/Msg/Chat.pxd");
  std::vector<uint8_t> header = encode_record(h);
  std::copy(header.begin(), header.end(), after.begin());
  EXPECT_EQ(std::string(after.begin(), after.end()), base);
}

TEST(MsgAreaCreation, PathsAreCapitalisedAndFileDirectoriesOffered) {
  AreaRun t;
  t.dir.write("Bbs/Msg/.keep", "");
  ASSERT_EQ(t.compile(area("Local MSG\\LOCAL\nDownload FILES\\DL\nUpload \\up\\\n"
                           "Type Plexa\n")),
            0)
      << t.run.output;
  AreaRecord r = t.only_record();
  EXPECT_EQ(field_text(r.msg_path), "C:\\Bbs\\Msg\\Local");
  EXPECT_EQ(field_text(r.download_path), "C:\\Bbs\\Files\\Dl\\");
  EXPECT_EQ(field_text(r.upload_path), "C:\\Up\\");
  EXPECT_TRUE(contains(t.run.output, "Creating directory `C:\\Bbs\\Files\\Dl'"));
  EXPECT_TRUE(std::filesystem::is_directory(t.dir.path() / "Bbs/Files/Dl"));
  EXPECT_TRUE(std::filesystem::is_directory(t.dir.path() / "Up"));
  EXPECT_TRUE(t.dir.exists("Bbs/Msg/Local.pxd"));
}

TEST(MsgAreaCreation, UncreatableFileDirectoryIsReported) {
  AreaRun t;
  t.dir.write("Bbs/Files", "an ordinary file in the way");
  ASSERT_EQ(t.compile(area("Download Files\\Dl\n")), 0);
  EXPECT_TRUE(contains(t.run.output, "\n\aCan't create directory `C:\\Bbs\\Files\\Dl\\'!\n"))
      << t.run.output;
}

// Another program may write to the base while it is open: at close only what this area changed
// is carried into the header on disk, counts by their difference.
TEST(MsgAreaCreation, CloseMergesIntoTheHeaderOnDisk) {
  AreaRun t;
  t.dir.write("Bbs/Msg/Chat.pxd", existing_base(0, 0, std::string(40, 'm')));
  t.dir.write("Bbs/Msg/Chat.pxi", "");
  std::optional<AreaHandle> handle = open_area(MSG_TYPE_PLEXA, "C:\\Bbs\\Msg\\Chat");
  ASSERT_TRUE(handle);
  PlexaArea& plexa = std::get<PlexaArea>(handle->area);
  plexa.header.msg_count += 3;  // as if this area had written three messages

  // Meanwhile: two more messages, a new unique id and a reserved byte from elsewhere.
  PlexaBaseHeader other = header_of(t.dir.read_bytes("Bbs/Msg/Chat.pxd"));
  other.msg_count += 2;
  other.next_uid = 99;
  other.frame_header_size = 30;
  other.reserved_84[0] = 0xEE;
  std::vector<uint8_t> b = encode_record(other);
  t.dir.write("Bbs/Msg/Chat.pxd", std::string(b.begin(), b.end()) + std::string(40, 'm'));

  set_area_limits(*handle, 100, NO_CHANGE, 7);
  ASSERT_TRUE(close_area(*handle));
  PlexaBaseHeader h = header_of(t.dir.read_bytes("Bbs/Msg/Chat.pxd"));
  EXPECT_EQ(h.msg_count, 7u + 2 + 3);
  EXPECT_EQ(h.high_msg, 9u);
  EXPECT_EQ(h.next_uid, 99u);
  EXPECT_EQ(h.frame_header_size, 30);
  EXPECT_EQ(h.reserved_84[0], 0);
  EXPECT_EQ(h.msg_limit, 100u);
  EXPECT_EQ(h.keep_days, 7);
  EXPECT_EQ(field_text(h.base_name), "C:\\Bbs\\Msg\\Chat");
  EXPECT_EQ(t.dir.read_bytes("Bbs/Msg/Chat.pxd").size(), 296u);
}
