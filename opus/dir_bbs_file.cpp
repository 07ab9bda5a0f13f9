// DIR.BBS: an area's description, in that area's directory.
#include "opus/dir_bbs_file.h"

#include "formats/area_record.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "opus/opus_output.h"

namespace {

constexpr const char* DIR_BBS_FAILURE = "\a\nError opening `%s' for write!\n";

void write_dir_bbs(RunState& state, std::string dir, const std::string& info,
                   const char* no_dir_format, std::string_view name) {
  if (dir.empty()) {
    warn_skipped_output(state, cformat(no_dir_format, std::string(name).c_str()));
    return;
  }
  // The directory may have lost its backslash (to its field's width, or a message path of a
  // type that gets none back); the file still goes inside it.
  add_trailing_char(dir, '\\');
  write_one_line_file(state, dir + "DIR.BBS", info, DIR_BBS_FAILURE);
}

}  // namespace

void write_dir_bbs_files(RunState& state, const AreaRecord& area, std::string_view name) {
  std::string msg_info = field_text(area.msg_info);
  if (!msg_info.empty() && (area.msg_type & MSG_TYPE_DIR_BIT) != 0)
    write_dir_bbs(state, field_text(area.msg_path), msg_info,
                  "\n\aError!  No message path specified for area %s!\n", name);
  std::string file_info = field_text(area.file_info);
  if (!file_info.empty())
    write_dir_bbs(state, field_text(area.download_path), file_info,
                  "\n\aError!  No files path specified for area %s!\n", name);
}
