#pragma once
// One external file-transfer protocol as the protocol control file stores it; the file is
// these records back to back, protocol number 0 first, with no header.
#include <array>
#include <cstdint>

#include "formats/prm_flags.h"
#include "formats/record_layout.h"

constexpr uint16_t PROTO_DEFINED = 0x0001;
constexpr uint16_t PROTO_BATCH = 0x0002;
constexpr uint16_t PROTO_OPUS = 0x0004;
constexpr uint16_t PROTO_ERRORLEVEL = 0x0008;
constexpr uint16_t PROTO_BI = 0x0010;

namespace protocol_names {
inline constexpr ValueName type_flag_bits[] = {{PROTO_DEFINED, "defined"},
                                               {PROTO_BATCH, "batch"},
                                               {PROTO_OPUS, "opus"},
                                               {PROTO_ERRORLEVEL, "errorlevel"},
                                               {PROTO_BI, "bi"}};
}  // namespace protocol_names

struct ProtocolRecord {
  static constexpr size_t SIZE = 0x2AE;

  uint16_t type_flags = 0;
  std::array<uint8_t, 40> proto_name{};
  std::array<uint8_t, 120> proto_log_file{};
  std::array<uint8_t, 120> control_file{};
  std::array<uint8_t, 120> download_cmd{};
  std::array<uint8_t, 120> upload_cmd{};
  std::array<uint8_t, 40> download_string{};
  std::array<uint8_t, 40> upload_string{};
  std::array<uint8_t, 40> download_keyword{};
  std::array<uint8_t, 40> upload_keyword{};
  int16_t filename_word = 0;
  int16_t descript_word = 0;

  template <class R, class V>
  static void describe(R& r, V& v) {
    using namespace protocol_names;
    v.field({"type_flags", 0x000, FieldKind::Bits, type_flag_bits}, r.type_flags);
    v.bytes({"proto_name", 0x002, FieldKind::Text}, r.proto_name);
    v.bytes({"proto_log_file", 0x02A, FieldKind::Text}, r.proto_log_file);
    v.bytes({"control_file", 0x0A2, FieldKind::Text}, r.control_file);
    v.bytes({"download_cmd", 0x11A, FieldKind::Text}, r.download_cmd);
    v.bytes({"upload_cmd", 0x192, FieldKind::Text}, r.upload_cmd);
    v.bytes({"download_string", 0x20A, FieldKind::Text}, r.download_string);
    v.bytes({"upload_string", 0x232, FieldKind::Text}, r.upload_string);
    v.bytes({"download_keyword", 0x25A, FieldKind::Text}, r.download_keyword);
    v.bytes({"upload_keyword", 0x282, FieldKind::Text}, r.upload_keyword);
    v.field({"filename_word", 0x2AA, FieldKind::Number}, r.filename_word);
    v.field({"descript_word", 0x2AC, FieldKind::Number}, r.descript_word);
  }
};

// The protocol's entry of the parameter record's protocol_flags: of its types, only batch and
// errorlevel are copied there.
constexpr uint8_t protocol_prm_flags(uint16_t type_flags) {
  return static_cast<uint8_t>(((type_flags & PROTO_BATCH) ? PRM_PROTOCOL_BATCH : 0) |
                              ((type_flags & PROTO_ERRORLEVEL) ? PRM_PROTOCOL_ERRORLEVEL : 0));
}
