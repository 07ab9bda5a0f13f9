#include "host/folders.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace host {

std::optional<std::vector<std::string>> list_folder(const HostPath& folder) {
  DIR* d = ::opendir(folder.path.c_str());
  if (d == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool remove_folder(const HostPath& folder) {
  return ::rmdir(folder.path.c_str()) == 0;
}

HostPath absolute_path(const HostPath& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path.path, ec);
  if (ec) return path;
  return {absolute.lexically_normal().string()};
}

}  // namespace host
