#include "e2e/power_cut_states.h"

#include <fcntl.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace kelp_test {
namespace {

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string folder_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool is_data(FsChange::Kind kind) {
  return kind == FsChange::write || kind == FsChange::truncate;
}
bool is_name_change(FsChange::Kind kind) {
  return kind == FsChange::create || kind == FsChange::rename || kind == FsChange::unlink ||
         kind == FsChange::mkdir || kind == FsChange::rmdir;
}

// The folders whose names a change alters: one, or two for a rename between folders.
std::vector<std::string> folders_changed(const FsChange& c) {
  std::vector<std::string> folders{folder_of(c.path)};
  if (c.kind == FsChange::rename && folder_of(c.to) != folders[0]) folders.push_back(folder_of(c.to));
  return folders;
}

}  // namespace

RunLog::RunLog(const fs::path& log, const fs::path& board, std::map<std::string, uint64_t> inodes,
               FileTree before)
    : inodes_(std::move(inodes)), before_(std::move(before)) {
  struct Open {
    std::string path;
    uint64_t inode;
    bool folder;
  };
  std::map<int, Open> open;
  std::map<std::string, uint64_t> names = inodes_;  // as the run changes them
  auto below_board = [&](const std::string& path) {
    fs::path absolute = fs::path(path).is_absolute() ? fs::path(path) : board / path;
    std::string relative = absolute.lexically_normal().lexically_relative(board).string();
    return relative == "." ? std::string() : relative;
  };
  std::ifstream in(log, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = fields_of(line);
    const std::string& call = f.at(0);
    if (call == "open") {
      const std::string path = below_board(f.at(1));
      const unsigned flags = static_cast<unsigned>(std::stoul(f.at(2), nullptr, 16));
      const uint64_t inode = std::stoull(f.at(4));
      open[std::stoi(f.at(3))] = {path, inode, (flags & O_DIRECTORY) != 0};
      auto named = names.find(path);
      if ((flags & O_CREAT) && (named == names.end() || named->second != inode)) {
        changes_.push_back({FsChange::create, path, {}, inode, 0, {}});
        names[path] = inode;
      } else if (flags & O_TRUNC) {
        changes_.push_back({FsChange::truncate, path, {}, inode, 0, {}});
      }
    } else if (call == "write") {
      const Open& o = open.at(std::stoi(f.at(1)));
      changes_.push_back({FsChange::write, o.path, {}, o.inode, std::stoull(f.at(2)),
                          from_hex(f.size() > 3 ? f[3] : "")});
    } else if (call == "close") {
      open.erase(std::stoi(f.at(1)));
    } else if (call == "syncfs") {
      changes_.push_back({FsChange::flush_all, {}, {}, 0, 0, {}});
    } else if (call == "fsync" || call == "fdatasync") {
      const Open& o = open.at(std::stoi(f.at(1)));
      if (o.folder)
        changes_.push_back({FsChange::flush_folder, o.path, {}, 0, 0, {}});
      else
        changes_.push_back({FsChange::flush_file, o.path, {}, o.inode, 0, {}});
    } else if (call == "rename") {
      const std::string from = below_board(f.at(1)), to = below_board(f.at(2));
      changes_.push_back({FsChange::rename, from, to, 0, 0, {}});
      if (names.count(from)) names[to] = names[from];
      names.erase(from);
    } else if (call == "unlink" || call == "mkdir" || call == "rmdir") {
      const std::string path = below_board(f.at(1));
      FsChange::Kind kind = call == "unlink" ? FsChange::unlink
                            : call == "mkdir" ? FsChange::mkdir
                                              : FsChange::rmdir;
      changes_.push_back({kind, path, {}, 0, 0, {}});
      names.erase(path);
    }
  }
}

std::vector<bool> RunLog::durable_before(size_t point) const {
  // Walked backwards, each flush is met before the changes it covers.
  std::vector<bool> durable(point, false);
  bool all = false;
  std::set<uint64_t> files;
  std::set<std::string> folders;
  for (size_t i = point; i-- > 0;) {
    const FsChange& c = changes_[i];
    switch (c.kind) {
      case FsChange::flush_all: all = true; break;
      case FsChange::flush_file: files.insert(c.inode); break;
      case FsChange::flush_folder: folders.insert(c.path); break;
      default: break;
    }
    if (all) {
      durable[i] = true;
    } else if (is_data(c.kind)) {
      durable[i] = files.count(c.inode) > 0;
    } else if (is_name_change(c.kind)) {
      bool flushed = true;
      for (const std::string& folder : folders_changed(c)) flushed = flushed && folders.count(folder);
      durable[i] = flushed;
    }
  }
  return durable;
}

FileTree RunLog::state_at(size_t point, Choice choice, std::mt19937& random) const {
  const std::vector<bool> durable = durable_before(point);
  // Each folder keeps its first `cut` name changes that are not yet durable, and none after the
  // first it loses.
  std::map<std::string, size_t> pending, cut, seen;
  std::set<std::string> broken;
  for (size_t i = 0; i < point; ++i)
    if (!durable[i] && is_name_change(changes_[i].kind))
      for (const std::string& folder : folders_changed(changes_[i])) ++pending[folder];
  for (const auto& [folder, n] : pending) {
    cut[folder] = choice == Choice::keep_none ? 0
                  : choice == Choice::random  ? std::uniform_int_distribution<size_t>(0, n)(random)
                                              : n;
  }

  std::map<std::string, uint64_t> names = inodes_;
  std::map<uint64_t, std::string> bytes;
  std::set<std::string> folders;
  for (const auto& [name, content] : before_) {
    if (name.ends_with('/')) folders.insert(name.substr(0, name.size() - 1));
    else if (inodes_.count(name)) bytes[inodes_.at(name)] = content;
  }
  for (size_t i = 0; i < point; ++i) {
    const FsChange& c = changes_[i];
    bool kept = durable[i];
    if (!kept && is_data(c.kind)) {
      kept = choice == Choice::keep_all ||
             (choice == Choice::random && std::bernoulli_distribution(0.5)(random));
    } else if (!kept && is_name_change(c.kind)) {
      kept = true;
      for (const std::string& folder : folders_changed(c))
        kept = kept && !broken.count(folder) && seen[folder] < cut[folder];
      for (const std::string& folder : folders_changed(c)) {
        ++seen[folder];
        if (!kept) broken.insert(folder);
      }
    }
    if (!kept) continue;
    switch (c.kind) {
      case FsChange::create:
        names[c.path] = c.inode;
        bytes.try_emplace(c.inode);
        break;
      case FsChange::truncate: bytes[c.inode].clear(); break;
      case FsChange::write: {
        std::string& content = bytes[c.inode];
        if (content.size() < c.offset + c.bytes.size()) content.resize(c.offset + c.bytes.size(), '\0');
        content.replace(c.offset, c.bytes.size(), c.bytes);
        break;
      }
      case FsChange::rename:
        if (names.count(c.path)) {
          names[c.to] = names[c.path];
          names.erase(c.path);
        }
        break;
      case FsChange::unlink: names.erase(c.path); break;
      case FsChange::mkdir: folders.insert(c.path); break;
      case FsChange::rmdir: folders.erase(c.path); break;
      default: break;
    }
  }
  FileTree tree;
  for (const std::string& folder : folders) tree[folder + "/"] = "";
  for (const auto& [name, inode] : names)
    if (name != ".kelp.lock" && !name.empty()) tree[name] = bytes[inode];
  return tree;
}

}  // namespace kelp_test
