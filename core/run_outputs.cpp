#include "core/run_outputs.h"

#include "core/run_state.h"

HeldOutput* held_output(RunState& state, const std::string& host_path) {
  // A name that is not on the disk yet is used as written, so a later spelling in another
  // letter case names the same new file only through this comparison.
  HeldOutput* same_but_case = nullptr;
  for (HeldOutput& h : state.outputs.held) {
    if (h.file.target() == host_path) return &h;
    if (!same_but_case && host::same_name_ignoring_case(h.file.target(), host_path))
      same_but_case = &h;
  }
  return same_but_case;
}

void hold_output(RunState& state, HeldOutput output) {
  if (HeldOutput* earlier = held_output(state, output.file.target())) {
    // Spelt in another letter case, it keeps the earlier name, as the file on the disk would.
    if (earlier->file.target() != output.file.target()) {
      if (std::optional<host::OutputFile> same = create_output(state, {earlier->file.target()})) {
        same->write(output.file.bytes());
        output.file = std::move(*same);
      }
    }
    *earlier = std::move(output);
    return;
  }
  state.outputs.held.push_back(std::move(output));
}

void drop_held_output(RunState& state, const std::string& host_path) {
  HeldOutput* held = held_output(state, host_path);
  std::erase_if(state.outputs.held, [&](const HeldOutput& h) { return &h == held; });
}

void skip_output(RunState& state) {
  state.outputs.skipped = true;
}

namespace {

// DOS paths compared as DOS does: letter case and a trailing backslash do not matter.
bool same_dos_dir(std::string_view a, std::string_view b) {
  auto bare = [](std::string_view p) {
    while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.remove_suffix(1);
    return p;
  };
  return host::same_name_ignoring_case(bare(a), bare(b));
}

}  // namespace

std::optional<host::OutputFile> create_output(const RunState& state, const host::HostPath& target) {
  if (!state.long_options.check) return host::OutputFile::create(target);
  bool in_planned_dir = false;
  for (const std::string& dir : state.outputs.planned_dirs) {
    std::string host_dir = host::resolve_dos_path(dir).path;
    while (!host_dir.empty() && host_dir.back() == '/') host_dir.pop_back();
    std::string_view prefix = std::string_view(target.path).substr(0, host_dir.size() + 1);
    in_planned_dir = in_planned_dir || host::same_name_ignoring_case(prefix, host_dir + "/");
  }
  return host::OutputFile::plan(target, in_planned_dir);
}

void plan_dir(RunState& state, std::string_view dos_path) {
  if (!dir_planned(state, dos_path)) state.outputs.planned_dirs.emplace_back(dos_path);
}

bool dir_planned(const RunState& state, std::string_view dos_path) {
  for (const std::string& dir : state.outputs.planned_dirs)
    if (same_dos_dir(dir, dos_path)) return true;
  return false;
}
