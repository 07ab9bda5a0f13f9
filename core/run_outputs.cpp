// The outputs of a run, held from the moment each is complete to the one commit at its end.
#include "core/run_outputs.h"

#include "core/run_state.h"

HeldOutput* held_output(RunState& state, const std::string& host_path) {
  // A name that is not on the disk yet is used as written, so a later spelling in another
  // letter case names the same new file only through this key.
  auto it = state.outputs.held_at.find(host_path);
  return it == state.outputs.held_at.end() ? nullptr : &state.outputs.held[it->second];
}

void hold_output(RunState& state, HeldOutput output) {
  RunOutputs& outputs = state.outputs;
  if (auto it = outputs.held_at.find(output.file.target()); it != outputs.held_at.end()) {
    HeldOutput& earlier = outputs.held[it->second];
    // Spelt in another letter case, it keeps the earlier name, as the file on the disk would.
    if (earlier.file.target() != output.file.target()) {
      if (std::optional<host::OutputFile> same = create_output(state, {earlier.file.target()})) {
        same->write(output.file.bytes());
        output.file = std::move(*same);
      }
    }
    // The key views the earlier output's target, which goes with it.
    size_t at = it->second;
    outputs.held_at.erase(it);
    earlier = std::move(output);
    outputs.held_at.emplace(earlier.file.target(), at);
    return;
  }
  outputs.held.push_back(std::move(output));
  outputs.held_at.emplace(outputs.held.back().file.target(), outputs.held.size() - 1);
}

void drop_held_output(RunState& state, const std::string& host_path) {
  RunOutputs& outputs = state.outputs;
  auto it = outputs.held_at.find(host_path);
  if (it == outputs.held_at.end()) return;
  size_t at = it->second;
  outputs.held_at.erase(it);
  outputs.held.erase(outputs.held.begin() + static_cast<std::ptrdiff_t>(at));
  // Rare (an output that cannot be written): the outputs after it move down by one, and the
  // keys, views of their targets, are made again.
  outputs.held_at.clear();
  for (size_t i = 0; i < outputs.held.size(); ++i)
    outputs.held_at.emplace(outputs.held[i].file.target(), i);
}

void hold_base_header(RunState& state, HeldBaseHeader header) {
  for (HeldBaseHeader& held : state.outputs.base_headers) {
    if (held.data_path != header.data_path) continue;
    held.wanted = std::move(header.wanted);
    return;
  }
  state.outputs.base_headers.push_back(std::move(header));
}

void skip_output(RunState& state) {
  state.outputs.skipped = true;
}

namespace {

std::string_view without_trailing(std::string_view p, std::string_view separators) {
  while (!p.empty() && separators.find(p.back()) != std::string_view::npos) p.remove_suffix(1);
  return p;
}

// A DOS folder as DOS compares it: letter case and a trailing backslash do not matter.
std::string dos_dir_key(std::string_view dos_path) {
  return host::name_key(without_trailing(dos_path, "\\/"));
}

}  // namespace

std::optional<host::OutputFile> create_output(const RunState& state, const host::HostPath& target) {
  if (!state.long_options.check) return host::OutputFile::create(target);
  // In a planned folder when any folder above the target, as far as a '/', is one.
  bool in_planned_dir = false;
  const std::unordered_set<std::string>& planned = state.outputs.planned_host_dirs;
  if (!planned.empty()) {
    std::string key = host::name_key(target.path);
    for (size_t slash = key.find('/'); slash != std::string::npos && !in_planned_dir;
         slash = key.find('/', slash + 1))
      in_planned_dir = planned.count(key.substr(0, slash)) > 0;
  }
  return host::OutputFile::plan(target, in_planned_dir);
}

void plan_dir(RunState& state, std::string_view dos_path) {
  RunOutputs& outputs = state.outputs;
  if (!outputs.planned_dir_keys.insert(dos_dir_key(dos_path)).second) return;
  outputs.planned_dirs.emplace_back(dos_path);
  std::string host_dir = host::resolve_dos_path(dos_path).path;
  outputs.planned_host_dirs.insert(host::name_key(without_trailing(host_dir, "/")));
}

bool dir_planned(const RunState& state, std::string_view dos_path) {
  return state.outputs.planned_dir_keys.count(dos_dir_key(dos_path)) > 0;
}
