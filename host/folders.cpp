// kelp's own folders beside a control file (the backup sets), by their host names.
#include "host/folders.h"

#include "host/descriptor_io.h"
#include "host/dir_cache.h"
#include "host/host_path.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>

namespace host {

std::optional<std::vector<std::string>> list_folder(const HostPath& folder) {
  DIR* d = ::opendir(folder.path.c_str());
  if (d == nullptr) return std::nullopt;
  return sorted_names(d);
}

bool remove_folder(const HostPath& folder) {
  if (::rmdir(folder.path.c_str()) != 0) return false;
  // Reached only after rmdir succeeds, so a folder that is still there is not noted as removed.
  note_directory_removed(folder.path);
  return true;
}

HostPath absolute_path(const HostPath& path) {
  std::string_view rest = path.path;
  if (rest.starts_with('/')) return path;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  // With "/w" as current directory, "././a" becomes "/w/a" and a lone "." becomes "/w".
  if (rest == ".") rest = {};
  // The current directory is asked for each time: a run's tests change it between runs.
  std::string absolute = current_directory();
  // Without a current directory the path goes back still relative.
  if (absolute.empty()) return path;
  if (!rest.empty()) {
    if (absolute.back() != '/') absolute.push_back('/');
    absolute.append(rest);
  }
  return {absolute, path.shown};
}

}  // namespace host
