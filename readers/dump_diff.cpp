#include "readers/dump_diff.h"

#include <map>
#include <utility>

#include "core/text_ops.h"
#include "readers/file_kinds.h"
#include "readers/read_file.h"
#include "readers/value_format.h"
#include "host/files.h"
#include "host/folders.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A value as compared and shown: a heap or string-area text without the offset it sits at,
// so that a text moved by the heap's sharing is the same text.
std::string comparable(const DumpNode& node) {
  const std::string at = " @" + std::to_string(node.number);
  size_t pos = node.shown.rfind(at);
  if (pos == std::string::npos) return node.shown;
  std::string rest = node.shown.substr(pos + at.size());
  if (!rest.empty() && rest != " (not terminated)") return node.shown;
  return node.shown.substr(0, pos) + rest;
}

// Every value under `node`, named as the text output names it.
void flatten(const DumpNode& node, const std::string& path, Fields& out) {
  switch (node.type) {
    case DumpNode::Type::Value:
      out.emplace_back(path, comparable(node));
      return;
    case DumpNode::Type::Object:
      for (const DumpNode& member : node.items)
        flatten(member, path.empty() ? member.key : path + "." + member.key, out);
      return;
    case DumpNode::Type::Array:
      for (size_t i = 0; i < node.items.size(); ++i)
        flatten(node.items[i], path + "[" + std::to_string(i) + "]", out);
      return;
  }
}

// The members of a top-level record are named without the record's name, as kelpdump shows
// them.
Fields fields_of(const DumpDoc& doc) {
  Fields out;
  for (const DumpNode& part : doc.body.items) {
    if (part.type == DumpNode::Type::Object) {
      flatten(part, "", out);
    } else {
      flatten(part, part.key, out);
    }
  }
  return out;
}

// Files that kelpdump has no kind for are one line of text at most: shown whole when short.
std::vector<std::string> byte_changes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  if (std::equal(a.begin(), a.end(), b.begin(), b.end())) return {};
  constexpr size_t SHOWN_MAX = 160;
  auto shown = [](std::span<const uint8_t> bytes) {
    return shown_string(std::string(bytes.begin(), bytes.end()), TextBytes::cp437);
  };
  if (a.size() <= SHOWN_MAX && b.size() <= SHOWN_MAX)
    return {"bytes: " + shown(a) + " -> " + shown(b)};
  return {"bytes: " + std::to_string(a.size()) + " bytes -> " + std::to_string(b.size()) +
          " bytes"};
}

std::optional<std::vector<uint8_t>> read_whole(const std::string& path) {
  host::HostPath host_path = host::resolve_host_path(path);
  if (!host::is_regular_file(host_path)) return std::nullopt;
  return host::read_file_prefix(host_path, DUMP_READ_LIMIT);
}

// The files below a folder by their path from it, keyed by that path upper-cased.
void collect(const std::string& root, const std::string& rel,
             std::map<std::string, std::string>& out) {
  std::optional<std::vector<std::string>> names =
      host::list_folder({rel.empty() ? root : root + "/" + rel});
  if (!names) return;
  for (const std::string& name : *names) {
    std::string path = rel.empty() ? name : rel + "/" + name;
    host::HostPath full{root + "/" + path};
    if (host::is_directory(full)) {
      collect(root, path, out);
    } else if (host::is_regular_file(full)) {
      out.emplace(upper_cased(path), path);
    }
  }
}

}  // namespace

std::vector<std::string> diff_docs(const DumpDoc& old_doc, const DumpDoc& new_doc) {
  Fields old_fields = fields_of(old_doc);
  Fields new_fields = fields_of(new_doc);
  std::map<std::string, const std::string*> old_by_path;
  for (const auto& [path, value] : old_fields) old_by_path.emplace(path, &value);
  std::vector<std::string> changes;
  for (const auto& [path, value] : new_fields) {
    auto found = old_by_path.find(path);
    if (found == old_by_path.end()) {
      changes.push_back(path + ": (none) -> " + value);
      continue;
    }
    if (*found->second != value) changes.push_back(path + ": " + *found->second + " -> " + value);
    old_by_path.erase(found);
  }
  for (const auto& [path, value] : old_fields)
    if (old_by_path.count(path)) changes.push_back(path + ": " + value + " -> (none)");
  return changes;
}

FileDiff diff_contents(const std::string& name, std::span<const uint8_t> old_bytes,
                       std::span<const uint8_t> new_bytes, std::string_view kind_id,
                       const std::string& old_host_path, const std::string& new_host_path) {
  FileDiff diff;
  DumpResult old_doc = dump_bytes(name, old_host_path, old_bytes, old_bytes.size(), kind_id);
  DumpResult new_doc = dump_bytes(name, new_host_path, new_bytes, new_bytes.size(), kind_id);
  if (!old_doc.doc && !new_doc.doc && kind_id.empty()) {
    diff.changes = byte_changes(old_bytes, new_bytes);
  } else if (!old_doc.doc || !new_doc.doc) {
    diff.error = (old_doc.doc ? "newer: " + new_doc.error : "older: " + old_doc.error);
  } else if (old_doc.doc->kind != new_doc.doc->kind) {
    diff.error = "one is a " + old_doc.doc->title + ", the other a " + new_doc.doc->title;
  } else {
    diff.changes = diff_docs(*old_doc.doc, *new_doc.doc);
  }
  return diff;
}

FileDiff diff_files(const std::string& old_path, const std::string& new_path,
                    std::string_view kind_id) {
  std::optional<std::vector<uint8_t>> old_bytes = read_whole(old_path);
  std::optional<std::vector<uint8_t>> new_bytes = read_whole(new_path);
  if (!old_bytes || !new_bytes) {
    FileDiff diff;
    diff.error = "cannot read " + (old_bytes ? new_path : old_path);
    return diff;
  }
  // The newer file's name tells the kind, as it is the one a board reads.
  return diff_contents(new_path, *old_bytes, *new_bytes, kind_id,
                       host::resolve_host_path(old_path).path,
                       host::resolve_host_path(new_path).path);
}

FolderDiff diff_folders(const std::string& old_folder, const std::string& new_folder,
                        std::string_view kind_id) {
  std::map<std::string, std::string> old_files;
  std::map<std::string, std::string> new_files;
  collect(old_folder, "", old_files);
  collect(new_folder, "", new_files);
  FolderDiff out;
  for (const auto& [key, path] : old_files)
    if (!new_files.count(key)) out.lines.push_back(path + ": only in " + old_folder);
  for (const auto& [key, path] : new_files) {
    auto old = old_files.find(key);
    if (old == old_files.end()) {
      out.lines.push_back(path + ": only in " + new_folder);
      continue;
    }
    FileDiff diff = diff_files(old_folder + "/" + old->second, new_folder + "/" + path, kind_id);
    if (!diff.error.empty()) out.errors.push_back(path + ": " + diff.error);
    for (const std::string& change : diff.changes) out.lines.push_back(path + ": " + change);
  }
  return out;
}
