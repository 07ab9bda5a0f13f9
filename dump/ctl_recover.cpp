// kelpdump --ctl: a board's compiled files found from its parameter file and read back into
// the values a control file is written from.
#include "dump/ctl_recover.h"

#include <algorithm>
#include <utility>

#include "formats/area_index_file.h"
#include "core/control_file_charset.h"
#include "core/cp437.h"
#include "core/text_ops.h"
#include "dump/ctl_board.h"
#include "readers/file_kinds.h"
#include "host/files.h"
#include "formats/menu_file.h"
#include "formats/opus14_prm_record.h"
#include "formats/opus17_prm_record.h"

namespace {

// A file of one kind, read whole; nothing (with a problem, unless it is missing and that is
// allowed) when it cannot be read or does not fit the kind.
std::optional<std::vector<uint8_t>> read_kind(const std::string& name, const host::HostPath& path,
                                              std::string_view kind, bool may_be_missing,
                                              std::vector<std::string>& problems) {
  // A missing size and a failed read both leave bytes empty and share one message. The
  // may_be_missing flag silences that message only; a file that is read but does not fit its kind
  // is reported below in either case.
  std::optional<uint64_t> size = host::regular_file_size(path);
  std::optional<std::vector<uint8_t>> bytes;
  if (size) bytes = host::read_file_prefix(path, DUMP_READ_LIMIT);
  if (!bytes) {
    if (!may_be_missing) problems.push_back("kelpdump: " + name + ": cannot read the file");
    return std::nullopt;
  }
  // Below the read limit the bytes in hand are the whole file. At the limit the size on disk is
  // used instead, but not less than what was read, in case the file changed between the two calls.
  uint64_t whole =
      bytes->size() < DUMP_READ_LIMIT ? bytes->size() : std::max<uint64_t>(*size, bytes->size());
  DumpInput input{name, path.path, *bytes, whole, false, false};
  Recognition r = recognise(input, kind_by_id(kind));
  if (r.kind == nullptr) {
    problems.push_back("kelpdump: " + name + ": " + r.error);
    return std::nullopt;
  }
  return bytes;
}

// The DOS name goes along as the display name, so messages show the name the board uses and not
// the host path it resolves to.
std::optional<std::vector<uint8_t>> read_dos(const std::string& dos_name, std::string_view kind,
                                             bool may_be_missing,
                                             std::vector<std::string>& problems) {
  return read_kind(dos_name, host::resolve_dos_path(dos_name), kind, may_be_missing, problems);
}

template <class Record>
std::vector<Record> records_of(const std::vector<uint8_t>& bytes) {
  std::vector<Record> records;
  // A tail shorter than one record is dropped: two and a half records' worth of bytes gives two
  // records.
  for (size_t at = 0; at + Record::SIZE <= bytes.size(); at += Record::SIZE)
    records.push_back(decode_record<Record>(std::span(bytes).subspan(at)));
  return records;
}

// An unset offset and an empty text both come back as "", so callers need a single test for empty.
std::string text_at(const BoardFiles& board, uint16_t offset) {
  return heap_text(board, offset).value_or("");
}

void read_areas(BoardFiles& board, std::vector<std::string>& problems) {
  std::string dat_name = text_at(board, board.prm.area_data_file);
  // Without an area data file name the alias file and the index are not looked for either.
  if (dat_name.empty()) return;
  // A board without areas has neither file; its index is empty.
  if (auto dat = read_dos(dat_name, "area-dat", true, problems))
    board.areas = records_of<AreaRecord>(*dat);
  // MSGALIAS.DAT may be missing without a message only when no areas were read, so the area data
  // has to be read before it.
  if (auto alias =
          read_dos(board.sys_path + "MSGALIAS.DAT", "msgalias", board.areas.empty(), problems)) {
    std::vector<std::string> names;
    std::string name;
    // Each zero byte ends a name, and empty names are kept so that later ones hold their
    // positions: a, 0, 0, b, 0 gives "a", "" and "b". Bytes after the last zero are not taken as a
    // name.
    for (uint8_t b : *alias) {
      if (b != 0) {
        name.push_back(static_cast<char>(b));
      } else {
        names.push_back(name);
        name.clear();
      }
    }
    board.alias_names = names;
  }
  std::string idx_name = text_at(board, board.prm.area_index_file);
  if (auto idx =
          idx_name.empty() ? std::nullopt : read_dos(idx_name, "area-idx", false, problems)) {
    std::vector<uint32_t> order;
    for (const AreaIdxRecord& e : records_of<AreaIdxRecord>(*idx)) order.push_back(e.record_offset);
    // A missing area data file was passed over silently above; index entries show that there
    // should have been areas, so it is reported now.
    if (!order.empty() && board.areas.empty())
      problems.push_back("kelpdump: " + dat_name + ": cannot read the file");
    // Two candidate orders of the record offsets are built to compare with the index: defined
    // follows the area data file, sorted follows the names.
    std::vector<uint32_t> defined, sorted;
    std::vector<size_t> by_name;
    for (size_t i = 0; i < board.areas.size(); ++i) {
      defined.push_back(static_cast<uint32_t>(i * AreaRecord::SIZE));
      by_name.push_back(i);
    }
    // The sort is stable, so areas whose names compare equal stay in file order.
    std::stable_sort(by_name.begin(), by_name.end(), [&](size_t a, size_t b) {
      return area_name_before(field_text(board.areas[a].name), field_text(board.areas[b].name));
    });
    for (size_t i : by_name) sorted.push_back(static_cast<uint32_t>(i * AreaRecord::SIZE));
    // Areas B, A with an index of 0, SIZE set the flag. Areas already in name order leave it
    // false, because both orders are then the same and the index cannot tell them apart.
    board.area_index_unsorted = order == defined && defined != sorted;
  }
}

void read_protocols(BoardFiles& board, std::vector<std::string>& problems) {
  // An unset first name slot is taken as a board without protocols, so the protocol control file
  // is not read and its absence is not reported.
  if (board.prm.protocol_name[0] == 0) return;
  std::string name = board.prm.protocol_ctl_file != 0 ? text_at(board, board.prm.protocol_ctl_file)
                                                      : board.sys_path + "protocol.orv";
  if (auto bytes = read_dos(name, "protocol", false, problems))
    board.protocols = records_of<ProtocolRecord>(*bytes);
}

std::string menu_file_name(const BoardFiles& board, std::string_view name) {
  std::string menu_dir = board.prm.menu_path != 0 ? text_at(board, board.prm.menu_path) : "";
  return ::menu_file_name(menu_dir, name);
}

// Every menu reachable from the first menu (and the editor's menu), then every other menu
// file of the menu directory; files with the same bytes are one definition.
void read_menus(BoardFiles& board, std::vector<std::string>& problems,
                std::vector<std::string>& notes) {
  // Recording resolved paths lets two spellings of one file count once, and it stops menus that
  // name each other from being read again.
  std::vector<std::string> seen;  // host paths
  auto add = [&](const std::string& name, bool listed) {
    host::HostPath path = host::resolve_dos_path(menu_file_name(board, name));
    if (std::count(seen.begin(), seen.end(), path.path)) return;
    // Marked before the read, so a missing menu that several options name is noted once.
    seen.push_back(path.path);
    std::optional<std::vector<uint8_t>> bytes =
        read_dos(menu_file_name(board, name), "menu", true, problems);
    if (!bytes) {
      // Files found by listing the directory need no note. A file that exists but is no menu has
      // already been added to the problems by read_dos.
      if (!listed && !host::is_regular_file(path))
        notes.push_back("kelpdump: " + menu_file_name(board, name) +
                        ": a menu named by the board that is not on the disk");
      return;
    }
    // A plain name is written as the menu directory holds it, so the file is made again
    // under the same name.
    std::string written = name;
    std::string file = path.path.substr(path.path.find_last_of('/') + 1);
    if (name.find_first_of(":\\/") == std::string::npos && has_extension(upper_cased(file), ".MNU"))
      written = file.substr(0, file.size() - 4);
    // A file with known bytes only adds its name to the existing menu. The number of menus then
    // stays the same, which the loop over the queue relies on.
    for (BoardFiles::Menu& m : board.menus) {
      if (m.bytes == *bytes) {
        m.names.push_back(written);
        return;
      }
    }
    board.menus.push_back({{written}, std::move(*bytes)});
  };
  std::vector<std::string> queue;
  for (uint16_t offset : {board.prm.first_menu, board.prm.edit_menu})
    if (std::string name = text_at(board, offset); !name.empty()) queue.push_back(name);
  // The queue grows while it is walked, so it is indexed afresh on each turn.
  for (size_t next = 0; next < queue.size(); ++next) {
    size_t menus_before = board.menus.size();
    add(queue[next], false);
    // An unchanged count means the menu was missing, already seen or a copy; back() would then be
    // some other menu, whose options have been followed before.
    if (board.menus.size() == menus_before) continue;
    const std::vector<uint8_t>& bytes = board.menus.back().bytes;
    const MenuFileHeader header = decode_record<MenuFileHeader>(bytes);
    // The strings start right after the option table: with three options, at the header size plus
    // three option sizes.
    std::span<const uint8_t> strings =
        std::span(bytes).subspan(MenuFileHeader::SIZE + MenuOption::SIZE * header.option_count);
    for (size_t i = 0; i < header.option_count; ++i) {
      auto o = decode_record<MenuOption>(
          std::span(bytes).subspan(MenuFileHeader::SIZE + MenuOption::SIZE * i));
      constexpr uint16_t DISPLAY_MENU = 101;
      if (o.command != DISPLAY_MENU) continue;
      if (auto name = area_string(strings, o.argument); name && !name->empty())
        queue.push_back(*name);
    }
  }
  if (board.prm.menu_path == 0) return;
  // The directory comes last, so menus reached from the board's own names stand first. The add
  // function skips those already seen.
  for (const std::string& file :
       host::regular_files_in(host::resolve_dos_path(text_at(board, board.prm.menu_path)))) {
    std::string upper = upper_cased(file);
    // The length test leaves out a file called just ".MNU", which would give an empty menu name.
    if (upper.size() > 4 && has_extension(upper, ".MNU"))
      add(file.substr(0, file.size() - 4), true);
  }
}

// Opus parameter files in the parameter file's directory that end in the same heap.
void find_opus_files(BoardFiles& board, const std::string& prm_path) {
  host::HostPath prm = host::resolve_host_path(prm_path);
  size_t slash = prm.path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : prm.path.substr(0, slash + 1);
  for (const std::string& file : host::regular_files_in(host::HostPath{dir})) {
    if (dir + file == prm.path || !has_extension(upper_cased(file), ".PRM")) continue;
    // A .PRM file of another kind is to be expected in this directory, so these messages are
    // thrown away.
    std::vector<std::string> ignored;
    for (auto [kind, name] : {std::pair{"opus14-prm", &board.opus14_name},
                              std::pair{"opus17-prm", &board.opus17_name}}) {
      std::optional<std::vector<uint8_t>> bytes =
          read_kind(file, host::HostPath{dir + file}, kind, true, ignored);
      // The size test must stand before the comparison, since end() minus the heap size would
      // otherwise point before the start of a short file. The first match of each kind is kept.
      if (!bytes || !name->empty() || bytes->size() < board.heap.size() ||
          !std::equal(board.heap.begin(), board.heap.end(),
                      bytes->end() - static_cast<long>(board.heap.size())))
        continue;
      // The record before the heap has its own size, so the heap starts right after it.
      if (bytes->size() - board.heap.size() !=
          (std::string_view(kind) == "opus14-prm" ? Opus14PrmRecord::SIZE : Opus17PrmRecord::SIZE))
        continue;
      *name = file;
    }
  }
}

// With --raw the board's texts are written back in code page 437, byte for byte. Where the
// bytes from 0x80 up happen to form UTF-8, kelp would take the file for UTF-8 and convert it;
// a comment holding a byte that UTF-8 never has keeps it a code page 437 file.
std::string kept_in_code_page(std::string text) {
  if (to_board_text(text, CtlCharset::auto_detect).from_utf8)
    text.insert(0, "% The texts of this file are in code page 437 (\xFE).\n");
  return text;
}

// Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path is the name.
// The cut is at the first dot: "dir/board.old.prm" gives "board".
std::string stem_of(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

int RecoveredControlFile::kept() const {
  int n = 0;
  for (const CtlPart& p : parts) n += p.kept;
  return n;
}

std::string RecoveredControlFile::whole() const {
  std::string text = "% The control file of the board, written back from its compiled files.\n";
  for (const CtlPart& p : parts) text += "\n" + p.text;
  return in_charset(text);
}

std::string RecoveredControlFile::in_charset(std::string text) const {
  if (code_page) return kept_in_code_page(std::move(text));
  bool ascii = std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? text : cp437_to_utf8(text);
}

std::string RecoveredControlFile::main_file() const {
  std::string text =
      "% The control file of the board, written back from its compiled files; the parts\n"
      "% are included from the current directory.\n";
  for (const CtlPart& p : parts) text += "include " + p.file_name + "\n";
  return text;
}

std::optional<BoardFiles> read_board_files(const std::string& prm_path, std::string& error,
                                           std::vector<std::string>& problems,
                                           std::vector<std::string>& notes) {
  std::vector<std::string> prm_problems;
  std::optional<std::vector<uint8_t>> prm =
      read_kind(prm_path, host::resolve_host_path(prm_path), "prm", false, prm_problems);
  if (!prm) {
    error = prm_problems.front();
    return std::nullopt;
  }
  BoardFiles board;
  board.prm = decode_record<PrmRecord>(*prm);
  board.heap.assign(prm->begin() + PrmRecord::SIZE, prm->end());
  board.sys_path = text_at(board, board.prm.sys_path);
  if (auto colours = read_dos(board.sys_path + "COLOURS.DAT", "colours", false, problems))
    board.colours = decode_record<ColourTable>(*colours);
  read_areas(board, problems);
  read_protocols(board, problems);
  read_menus(board, problems, notes);
  find_opus_files(board, prm_path);
  return board;
}

std::optional<RecoveredControlFile> recover_control_file(const std::string& prm_path,
                                                         std::string& error) {
  RecoveredControlFile ctl;
  std::optional<BoardFiles> read = read_board_files(prm_path, error, ctl.problems, ctl.notes);
  if (!read) return std::nullopt;
  const BoardFiles& board = *read;

  ctl.main_name = stem_of(prm_path) + ".ctl";
  struct PartWriter {
    const char* file;
    void (*write)(const BoardFiles&, CtlPart&);
  };
  constexpr PartWriter WRITERS[] = {
      {"system.ctl", write_system_part},     {"session.ctl", write_session_part},
      {"language.ctl", write_language_part}, {"areas.ctl", write_areas_part},
      {"reader.ctl", write_reader_part},     {"protocol.ctl", write_protocols_part},
      {"menus.ctl", write_menus_part},
  };
  for (const PartWriter& w : WRITERS) {
    CtlPart part;
    part.file_name = w.file;
    w.write(board, part);
    while (part.text.size() > 1 && part.text.ends_with("\n\n")) part.text.pop_back();
    if (!part.text.empty()) ctl.parts.push_back(std::move(part));
  }
  // The sections that may stand anywhere after Session and store texts (Language, Reader,
  // Protocol) come in the order their texts hold in the heap, as they stood in the lost file.
  std::vector<size_t> movable;
  for (size_t i = 0; i < ctl.parts.size(); ++i)
    if (std::string_view f = ctl.parts[i].file_name;
        f == "language.ctl" || f == "reader.ctl" || f == "protocol.ctl")
      movable.push_back(i);
  std::vector<CtlPart> moved;
  for (size_t i : movable) moved.push_back(std::move(ctl.parts[i]));
  std::stable_sort(moved.begin(), moved.end(), [](const CtlPart& a, const CtlPart& b) {
    return a.first_heap_offset < b.first_heap_offset;
  });
  for (size_t k = 0; k < movable.size(); ++k) ctl.parts[movable[k]] = std::move(moved[k]);
  return ctl;
}

std::string write_split_control_file(const RecoveredControlFile& ctl, const std::string& dir) {
  host::HostPath folder = host::resolve_host_path(dir);
  if (!host::is_directory(folder) && !host::make_directory(folder))
    return "kelpdump: " + dir + ": cannot make the directory";
  auto write = [&](const std::string& name, std::string_view text) -> std::string {
    std::string path = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + name;
    std::optional<host::OutputFile> file = host::OutputFile::create(host::resolve_host_path(path));
    if (file) file->write(text);
    if (!file || !file->commit()) return "kelpdump: " + path + ": cannot write the file";
    return {};
  };
  for (const CtlPart& p : ctl.parts)
    if (std::string e = write(p.file_name, ctl.in_charset(p.text)); !e.empty()) return e;
  return write(ctl.main_name, ctl.main_file());
}
