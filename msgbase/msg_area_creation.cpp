// An area's message area made ready on disk at the end of its definition.
#include "msgbase/msg_area_creation.h"

#include <string>
#include <vector>

#include "formats/area_record.h"
#include "core/path_ops.h"
#include "core/run_state.h"
#include "core/text_ops.h"
#include "msgbase/msgbase.h"
#include "msgbase/plexa_area.h"

namespace {

void normalise_path_field(std::array<uint8_t, 80>& field) {
  std::string path = field_text(field);
  proper_case(path);
  drop_trailing_backslash(path);
  set_field_text(field, path, AREA_TEXT_MAX);
}

// The directory that holds the area: the path up to its last separator, that separator
// included; a path without one is its own directory.
std::string parent_dir(const std::string& path) {
  size_t last = find_last_of(path, "\\/");
  return last == std::string::npos ? path : path.substr(0, last + 1);
}

uint32_t widened(int16_t value) { return static_cast<uint16_t>(value); }

// --check: what a run would do, with nothing made. An area that is there is left alone (the
// limits it would set are held as a run holds them); a new one is listed once the directory
// that holds it is there or would be made.
void plan_msg_area(RunState& state, const AreaRecord& record, const std::string& path) {
  if (area_exists(path, record.msg_type) || dir_planned(state, path)) return;
  std::string parent = parent_dir(path);
  if (!dir_exists(parent) && !dir_planned(state, parent)) create_dir_prompt(state, parent);
  if (!dir_exists(parent) && !dir_planned(state, parent)) {
    warn(state, cformat("\n\aCan't create area `%s'!\n", path.c_str()));
    return;
  }
  state.outputs.planned_bases.push_back(path);
  if (!is_plexa_type(record.msg_type)) plan_dir(state, path);
}

// A base that is there with a whole header: the limits the area sets in it, held for the end of
// the run like every output. False when its header cannot be read, which opening it reports.
bool hold_limits(RunState& state, const AreaRecord& record, const std::string& path) {
  std::optional<PlexaBaseHeader> found = read_plexa_header(path);
  if (!found) return false;
  PlexaBaseHeader wanted = plexa_header_with_limits(*found, path, widened(record.renum_msgs),
                                                    widened(record.renum_days));
  hold_base_header(state, {path, plexa_data_file(path).path, encode_record(*found),
                           encode_record(wanted)});
  return true;
}

}  // namespace

void ensure_msg_area(RunState& state, AreaRecord& record, bool renum_given) {
  bool limits_wanted = is_plexa_type(record.msg_type) && renum_given;
  normalise_path_field(record.msg_path);
  normalise_path_field(record.download_path);
  normalise_path_field(record.upload_path);
  std::string path = field_text(record.msg_path);
  if (path.empty()) return;
  const bool there = area_exists(path, record.msg_type);
  if (limits_wanted && there && hold_limits(state, record, path)) return;
  if (state.long_options.check) return plan_msg_area(state, record, path);
  if (!limits_wanted && there) return;

  std::optional<AreaHandle> handle = open_area(record.msg_type, path);
  if (!handle) {
    create_dir_prompt(state, parent_dir(path));
    handle = open_area(record.msg_type, path);
  }
  bool ready = false;
  // The files this base puts in place that were not there: both of a base made new (or made
  // again), only the index beside a data file found without one, which keeps its messages.
  std::vector<std::string> new_files;
  if (handle) {
    if (const PlexaArea* plexa = std::get_if<PlexaArea>(&handle->area)) {
      if (plexa->pending)
        new_files = {plexa->pending->data_target.path, plexa->pending->index_target.path};
      else if (plexa->index_replaced)
        new_files = {plexa_index_file(path).path};
    }
    if (const PlexaArea* plexa = std::get_if<PlexaArea>(&handle->area);
        plexa && plexa->index_replaced) {
      warn(state, cformat("\n\aWarning!  Index file of message base `%s' was missing; "
                          "made a new empty one.\n",
                          path.c_str()));
    } else if (plexa && plexa->remade) {
      warn(state, cformat("\n\aWarning!  Message base `%s' was only half made; "
                          "made it again.\n",
                          path.c_str()));
    }
    if (limits_wanted)
      set_area_limits(*handle, widened(record.renum_msgs), NO_CHANGE, widened(record.renum_days));
    ready = close_area(*handle);
  }
  if (!ready) warn_skipped_output(state, cformat("\n\aCan't create area `%s'!\n", path.c_str()));
  if (ready && !there) {
    state.outputs.made_bases.push_back(path);
    if (is_plexa_type(record.msg_type)) {
      state.outputs.made_files.insert(state.outputs.made_files.end(), new_files.begin(),
                                      new_files.end());
    } else {
      state.outputs.made_folders.push_back(host::resolve_dos_path(path).path);
    }
  }
}
