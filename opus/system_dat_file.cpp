// SYSTEMxx.DAT: one area as Opus 1.10 sees it.
#include "opus/system_dat_file.h"

#include "formats/area_record.h"
#include "core/run_state.h"
#include "opus/opus_area_files.h"
#include "opus/opus_output.h"
#include "formats/opus_priv.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Texts longer than their room are cut, keeping the NUL.
template <size_t N>
void put_text(std::array<uint8_t, N>& field, const std::array<uint8_t, 80>& source) {
  copy_bounded(field, field_text(source));
}

}  // namespace

Opus110AreaRecord opus110_from_area(const AreaRecord& a) {
  Opus110AreaRecord r;
  r.version = Opus110AreaRecord::VERSION;
  r.attribs = a.class_attribs[0];
  std::string msg_barricade = field_text(a.msg_barricade);
  // The file barricade is used only when the message barricade is empty; with both empty the field
  // gets an empty text.
  copy_bounded(r.barricade, msg_barricade.empty() ? field_text(a.file_barricade) : msg_barricade);
  put_text(r.file_info, a.file_info);
  put_text(r.download_path, a.download_path);
  put_text(r.upload_path, a.upload_path);
  put_text(r.file_list, a.file_list);
  r.file_priv = opus_priv_byte(a.file_priv);
  r.file_lock = a.file_lock;
  put_text(r.msg_info, a.msg_info);
  put_text(r.msg_path, a.msg_path);
  r.msg_priv = opus_priv_byte(a.msg_priv);
  r.msg_lock = a.msg_lock;
  copy_bounded(r.msg_name, field_text(a.msg_name));
  return r;
}

// A single digit gets a leading zero, so "7" and "07" both give 7 and lead to the same file. "1A",
// an empty name and "123" give no number.
std::optional<int> opus110_area_number(std::string_view name) {
  std::string digits;
  if (name.size() == 1) digits = std::string("0") + name[0];
  if (name.size() == 2) digits = std::string(name);
  if (digits.size() != 2 || !is_digit(digits[0]) || !is_digit(digits[1])) return std::nullopt;
  return (digits[0] - '0') * 10 + (digits[1] - '0');
}

void write_opus110_file(RunState& state, const AreaRecord& area, std::string_view name) {
  std::optional<int> number = opus110_area_number(name);
  if (!number) return;
  std::string sys_path = heap_string(state.heap, state.prm.sys_path);
  // The decimal area number is written in hex: area 12 becomes SYSTEM0c.DAT and area 99
  // SYSTEM63.DAT.
  std::string file_name = cformat("%sSYSTEM%02x.DAT", sys_path.c_str(), unsigned(*number));
  write_opus_binary_file(state, file_name, encode_record(opus110_from_area(area)),
                         OPUS_AREA_FILE_FAILURE);
}
