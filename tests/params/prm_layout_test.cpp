// The parameter record's layout description against the byte layout the board reads, and its
// start-up defaults.
#include <gtest/gtest.h>

#include "prm_test_support.h"

using kelp_test::field_places;
using kelp_test::field_value;

TEST(PrmLayout, FieldsTileTheWholeRecordWithoutGapOrOverlap) {
  auto places = field_places<PrmRecord>();
  std::vector<std::pair<size_t, size_t>> spans;
  for (const auto& [name, place] : places) spans.emplace_back(place.offset, place.width);
  std::sort(spans.begin(), spans.end());
  size_t next = 0;
  for (auto [offset, width] : spans) {
    EXPECT_EQ(offset, next) << "field at offset " << offset;
    next = offset + width;
  }
  EXPECT_EQ(next, 795u);
  EXPECT_EQ(PrmRecord::SIZE, 795u);
}

TEST(PrmLayout, FieldsSitAtTheirFileOffsets) {
  auto places = field_places<PrmRecord>();
  const std::pair<const char*, size_t> expected[] = {
      {"com_port", 0x005},           {"ctla_priv", 0x023},
      {"msg_ask_priv[15]", 0x047},   {"msg_fromfile_priv", 0x069},
      {"upload_space_free", 0x07D},  {"address[0].zone", 0x089},
      {"address[14].point", 0x0FF},  {"class_table[0].priv", 0x13D},
      {"class_table[11].file_baud", 0x1E3}, {"flags", 0x1F7},
      {"lang_count", 0x209},         {"sys_path", 0x229},
      {"reserved_267", 0x267},       {"protocol_name[0]", 0x2B7},
      {"lang_name[7]", 0x2F9},       {"protocol_ctl_file", 0x319},
  };
  for (auto [name, offset] : expected) EXPECT_EQ(places.at(name).offset, offset) << name;
}

TEST(PrmLayout, StartUpDefaultsAndZeroEverywhereElse) {
  std::map<std::string, long> defaults = {
      {"record_id", 0x4F},          {"prm_version", 9},
      {"record_length", 795},       {"yell_enabled", 1},
      {"log_level", 2},             {"top_baud", 1200},
      {"multitasker", 0xFF},        {"nodelist_version", 6},
      {"userlist_highest_priv", 8}, {"after_call_exit", 5},
      {"carrier_mask", 0x80},       {"logon_time_limit", 10},
      {"ctla_priv", 11},            {"seenby_priv", 11},
      {"private_msg_priv", 10},     {"msg_fromfile_priv", 11},
      {"unlisted_priv", 10},        {"unlisted_cost", 50},
      {"mailchecker_reply_priv", -2}, {"mailchecker_kill_priv", -2},
      {"filesbbs_download_priv", 6}, {"upload_bbs_priv", 8},
      {"protocol_exit_errorlevel", 9}, {"flags", 0x0200},
      {"input_value", 4},
  };
  for (int i = 0; i < 16; ++i) {
    defaults["msg_ask_priv[" + std::to_string(i) + "]"] = 11;
    defaults["msg_assume_priv[" + std::to_string(i) + "]"] = 11;
  }
  for (int i = 0; i < 12; ++i) {
    std::string e = "class_table[" + std::to_string(i) + "].";
    defaults[e + "cume_time"] = 60;
    defaults[e + "call_time"] = 60;
    defaults[e + "file_limit"] = 400;
    defaults[e + "logon_baud"] = 300;
    defaults[e + "file_baud"] = 300;
  }
  std::vector<uint8_t> bytes = encode_record(init_prm_record());
  for (const auto& [name, place] : field_places<PrmRecord>()) {
    if (place.width > 4) {
      for (size_t i = 0; i < place.width; ++i) EXPECT_EQ(bytes[place.offset + i], 0) << name;
      continue;
    }
    auto it = defaults.find(name);
    EXPECT_EQ(field_value(bytes, place), it == defaults.end() ? 0 : it->second) << name;
  }
}
