// kelp's notes about names as a board under DOS sees them: cut, unnamable, on an unmapped
// drive, or a parameter file DOS cannot open.
#include "core/dos_name_notes.h"

#include <string>

#include "core/ascii.h"
#include "core/control_file_reader.h"
#include "core/notes.h"
#include "core/run_state.h"
#include "core/text_ops.h"

namespace {

// Why DOS cannot name a component; empty for a name it can.
std::string unnameable_reason(const host::DosName& dos) {
  switch (dos.kind) {
    case host::DosNameKind::blank: return "it holds a blank";
    case host::DosNameKind::many_dots: return "it has more than one dot";
    case host::DosNameKind::no_base: return "it has nothing before its dot";
    case host::DosNameKind::bad_character:
      if (static_cast<unsigned char>(dos.bad) < 0x20) return "it holds a control character";
      return std::string("it holds `") + dos.bad + "'";
    case host::DosNameKind::valid:
    case host::DosNameKind::cut: break;
  }
  return {};
}

// "line N of `File': " while a control file is being read (the line last read, which the
// name comes from), nothing at the end of the run.
std::string where(const RunState& state) {
  if (state.ctl_file == nullptr) return {};
  return cformat("line %d of `%s': ", state.ctl_file->lines_read, state.ctl_file_name.c_str());
}

// A name and its forms with other extensions or letter cases (WelcomeScreen and
// WelcomeScreen.BBS, ProgrammingTalk.pxd and .pxi) are one name to the operator.
std::string name_key(std::string_view kind, std::string_view written) {
  std::string key(kind);
  for (char c : written.substr(0, written.find('.'))) key.push_back(ascii_upper(c));
  return key;
}

void note_report(RunState& state, const host::NameReport& r) {
  if (r.kind == host::NameReport::Kind::unmapped_drive) {
    note_after_line(state, std::string("drive ") + r.drive,
                    cformat("drive %c: has no host folder (KELP_DRIVE_%c is not set), so the "
                            "current directory `%s' is taken as %c:.",
                            r.drive, r.drive, r.folder.c_str(), r.drive));
  } else if (r.dos.kind == host::DosNameKind::cut) {
    std::string key = name_key("cut ", r.written);
    // Every lookup of a path reports its names again: the text is made for the first only.
    if (noted(state, key)) return;
    note_after_line(state, std::move(key),
                    where(state) + cformat("DOS cuts the name `%s' to `%s', and so does kelp "
                                           "on the host.",
                                           r.written.c_str(), r.dos.name.c_str()));
  } else {
    std::string key = name_key("unnameable ", r.written);
    if (noted(state, key)) return;
    note_after_line(state, std::move(key),
                    where(state) + cformat("DOS cannot name `%s' (%s): no program under "
                                           "DOS can open it.",
                                           r.written.c_str(), unnameable_reason(r.dos).c_str()));
  }
}

}  // namespace

DosNameNotes::DosNameNotes(RunState& state)
    : scope_([&state](const host::NameReport& r) { note_report(state, r); }) {}

void note_drive_c_taken(RunState& state, std::string_view sys_dir) {
  bool on_c = sys_dir.size() >= 2 && sys_dir[1] == ':' && ascii_upper(sys_dir[0]) == 'C';
  if (!on_c || host::drive_is_mapped('C')) return;
  note_after_line(state, "drive C",
                  cformat("KELP_DRIVE_C is not set and the system directory does not exist, so "
                          "the current directory `%s' is taken as C:.",
                          host::current_directory().c_str()));
}

void note_prm_file_name(RunState& state, const host::HostPath& prm_file) {
  std::string_view name = prm_file.path;
  name.remove_prefix(name.find_last_of('/') + 1);
  if (host::long_names_wanted() || host::dos_name(name).kind == host::DosNameKind::valid) return;
  note_once(state, "prm name",
            cformat("`%s' is not a valid DOS name: a board under DOS cannot open the parameter "
                    "file by that name.",
                    std::string(name).c_str()));
}
