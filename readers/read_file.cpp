// Reads one output and decodes it by its kind (readers/file_kinds.h) into a document.
#include "readers/read_file.h"

#include <algorithm>
#include <cstring>

#include "host/files.h"
#include "readers/file_kinds.h"

DumpResult dump_file(const std::string& path, std::string_view kind_id, bool all, bool raw) {
  DumpResult result;
  host::HostPath host_path;
  std::optional<uint64_t> size;
  std::optional<std::vector<uint8_t>> bytes;
  try {
    host_path = host::resolve_host_path(path);
    size = host::regular_file_size(host_path);
    if (size) bytes = host::read_file_prefix(host_path, DUMP_READ_LIMIT);
  } catch (const host::FileError& e) {
    result.error = std::string("cannot read the file: ") + std::strerror(e.error);
    return result;
  }
  if (!bytes) {
    result.error = "cannot read the file";
    return result;
  }
  // What was read is the file, unless the limit cut it (a file changed meanwhile is judged by
  // what was read).
  const uint64_t whole =
      bytes->size() < DUMP_READ_LIMIT ? bytes->size() : std::max<uint64_t>(*size, bytes->size());
  return dump_bytes(path, host_path.path, *bytes, whole, kind_id, all, raw);
}

DumpResult dump_bytes(const std::string& name, const std::string& host_path,
                      std::span<const uint8_t> bytes, uint64_t size, std::string_view kind_id,
                      bool all, bool raw) {
  DumpResult result;
  const FileKind* forced = kind_id.empty() ? nullptr : kind_by_id(kind_id);
  if (!kind_id.empty() && forced == nullptr) {
    result.error = "unknown kind `" + std::string(kind_id) + "'";
    return result;
  }
  DumpInput input{name, host_path, bytes, size, all, raw};
  Recognition r = recognise(input, forced);
  if (r.kind == nullptr) {
    result.error = r.error;
    result.of_no_kind = !r.guessed;
    return result;
  }
  DumpDoc doc;
  doc.file = name;
  doc.kind = std::string(r.kind->id);
  doc.title = std::string(r.kind->title);
  r.kind->show(input, doc.body);
  doc.cut_short = count_cut_short(doc.body);
  result.doc = std::move(doc);
  return result;
}
