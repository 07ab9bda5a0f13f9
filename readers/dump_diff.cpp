// The field-level diff of two versions of an output, of two files and of two folders.
#include "readers/dump_diff.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/console.h"
#include "core/text_ops.h"
#include "host/file_compare.h"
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

// At most DUMP_READ_LIMIT bytes of a file, for decoding; nothing when it cannot be read.
std::optional<std::vector<uint8_t>> read_head(const std::string& host_path) {
  return host::read_file_prefix({host_path}, DUMP_READ_LIMIT);
}

// Two contents decoded and compared field by field; `sizes` are those of the whole files,
// of which the contents may be the heads. `heads_only` tells whether only heads were
// compared (a kind shown by its head, a file beyond the read limit).
FileDiff decoded_diff(const std::string& name, std::span<const uint8_t> old_bytes,
                      uint64_t old_size, std::span<const uint8_t> new_bytes, uint64_t new_size,
                      std::string_view kind_id, const std::string& old_host_path,
                      const std::string& new_host_path, bool& heads_only) {
  FileDiff diff;
  DumpResult old_doc = dump_bytes(name, old_host_path, old_bytes, old_size, kind_id);
  DumpResult new_doc = dump_bytes(name, new_host_path, new_bytes, new_size, kind_id);
  heads_only = old_bytes.size() < old_size || new_bytes.size() < new_size;
  // Files of no kind are compared as bytes; one that does not fit the kind its name or mark
  // points to cannot be compared.
  if (!old_doc.doc && !new_doc.doc && kind_id.empty() && old_doc.of_no_kind &&
      new_doc.of_no_kind) {
    diff.changes = byte_changes(old_bytes, new_bytes);
  } else if (!old_doc.doc || !new_doc.doc) {
    diff.error = (old_doc.doc ? "newer: " + new_doc.error : "older: " + old_doc.error);
  } else if (old_doc.doc->kind != new_doc.doc->kind) {
    diff.error = "one is a " + old_doc.doc->title + ", the other a " + new_doc.doc->title;
  } else {
    diff.changes = diff_docs(*old_doc.doc, *new_doc.doc);
    const FileKind* kind = kind_by_id(new_doc.doc->kind);
    heads_only = heads_only || (kind != nullptr && kind->head_only);
  }
  return diff;
}

// Two files whose bytes differ, decoded. Where only their heads were compared and those show
// no change, the bytes beyond still differ: a line says where.
FileDiff diff_differing(const std::string& name, const std::string& old_host,
                        const std::string& new_host, const host::ByteComparison& bytes,
                        std::string_view kind_id) {
  std::optional<std::vector<uint8_t>> old_head = read_head(old_host);
  std::optional<std::vector<uint8_t>> new_head = read_head(new_host);
  if (!old_head || !new_head) {
    FileDiff diff;
    diff.error = "cannot read " + (old_head ? new_host : old_host);
    return diff;
  }
  bool heads_only = false;
  FileDiff diff = decoded_diff(name, *old_head, bytes.old_size, *new_head, bytes.new_size,
                               kind_id, old_host, new_host, heads_only);
  if (diff.error.empty() && diff.changes.empty() && heads_only)
    diff.changes.push_back(cformat("bytes: %llu bytes -> %llu bytes, the first difference at "
                                   "byte %llu",
                                   static_cast<unsigned long long>(bytes.old_size),
                                   static_cast<unsigned long long>(bytes.new_size),
                                   static_cast<unsigned long long>(bytes.first_difference)));
  return diff;
}

// Two files on the host: their bytes first, decoded only when they differ.
FileDiff compare_files(const std::string& name, const std::string& old_host,
                       const std::string& new_host, std::string_view kind_id) {
  host::ByteComparison bytes = host::compare_file_bytes(old_host, new_host);
  if (!bytes.readable) {
    FileDiff diff;
    diff.error = "cannot read " + bytes.unreadable;
    return diff;
  }
  if (bytes.equal) return {};
  return diff_differing(name, old_host, new_host, bytes, kind_id);
}

// One of the two folders compared, listed once: its files by their path from it, keyed by
// that path upper-cased, and what could not be listed or is not followed.
struct Tree {
  std::string root;
  std::map<std::string, std::string> files;
  std::vector<std::string> errors;
};

// The folders from the root down to `rel`, where each is on the host.
std::vector<host::FolderId> folder_chain(const std::string& root, const std::string& rel) {
  std::vector<host::FolderId> chain;
  std::string path = root;
  if (std::optional<host::FolderId> id = host::folder_id(path)) chain.push_back(*id);
  for (size_t from = 0; !rel.empty() && from <= rel.size();) {
    size_t slash = rel.find('/', from);
    if (slash == std::string::npos) slash = rel.size();
    path = root + "/" + rel.substr(0, slash);
    if (std::optional<host::FolderId> id = host::folder_id(path)) chain.push_back(*id);
    from = slash + 1;
  }
  return chain;
}

void collect(Tree& tree, const std::string& rel) {
  const std::string folder = rel.empty() ? tree.root : tree.root + "/" + rel;
  std::optional<std::vector<host::FolderEntry>> entries = host::folder_entries(folder);
  if (!entries) {
    tree.errors.push_back(folder + ": cannot read the folder");
    return;
  }
  for (const host::FolderEntry& e : *entries) {
    std::string path = rel.empty() ? e.name : rel + "/" + e.name;
    switch (e.kind) {
      case host::FolderEntry::Kind::folder:
        collect(tree, path);
        break;
      case host::FolderEntry::Kind::regular_file:
        tree.files.emplace(upper_cased(path), path);
        break;
      case host::FolderEntry::Kind::link: {
        // No link is followed: it could lead out of the folder, or round in a loop.
        std::optional<host::FolderId> target = host::folder_id(tree.root + "/" + path);
        std::vector<host::FolderId> chain = target ? folder_chain(tree.root, rel)
                                                   : std::vector<host::FolderId>{};
        bool loop = target && std::find(chain.begin(), chain.end(), *target) != chain.end();
        tree.errors.push_back(tree.root + "/" + path +
                              (loop ? ": a symbolic link back to a folder above it (a loop); "
                                      "not followed"
                                    : ": a symbolic link; not followed"));
        break;
      }
      case host::FolderEntry::Kind::other:
        break;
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
  bool heads_only = false;
  return decoded_diff(name, old_bytes, old_bytes.size(), new_bytes, new_bytes.size(), kind_id,
                      old_host_path, new_host_path, heads_only);
}

FileDiff diff_files(const std::string& old_path, const std::string& new_path,
                    std::string_view kind_id) {
  host::HostPath old_host = host::resolve_host_path(old_path);
  host::HostPath new_host = host::resolve_host_path(new_path);
  // The newer file's name tells the kind, as it is the one a board reads.
  return compare_files(new_path, old_host.path, new_host.path, kind_id);
}

FolderDiff diff_folders(const std::string& old_folder, const std::string& new_folder,
                        std::string_view kind_id) {
  Tree old_tree{old_folder, {}, {}};
  Tree new_tree{new_folder, {}, {}};
  collect(old_tree, "");
  collect(new_tree, "");
  FolderDiff out;
  out.errors = std::move(old_tree.errors);
  out.errors.insert(out.errors.end(), new_tree.errors.begin(), new_tree.errors.end());
  for (const auto& [key, path] : old_tree.files)
    if (!new_tree.files.count(key)) out.lines.push_back(path + ": only in " + old_folder);
  for (const auto& [key, path] : new_tree.files) {
    auto old = old_tree.files.find(key);
    if (old == old_tree.files.end()) {
      out.lines.push_back(path + ": only in " + new_folder);
      continue;
    }
    const std::string new_host = new_folder + "/" + path;
    FileDiff diff = compare_files(new_host, old_folder + "/" + old->second, new_host, kind_id);
    if (!diff.error.empty()) out.errors.push_back(path + ": " + diff.error);
    for (const std::string& change : diff.changes) out.lines.push_back(path + ": " + change);
  }
  return out;
}
