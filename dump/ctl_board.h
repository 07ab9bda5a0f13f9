#pragma once
// A compiled board as read back for its control file: the parameter record and heap, and the
// files that belong to it. Each part writer turns one share of it into control-file text.
#include <optional>
#include <string>
#include <vector>

#include "formats/area_record.h"
#include "dump/ctl_part.h"
#include "formats/prm_record.h"
#include "formats/colour_table.h"
#include "formats/protocol_record.h"

struct BoardFiles {
  PrmRecord prm;
  std::vector<uint8_t> heap;  // the heap behind the record
  std::string sys_path;       // its text, "" when not set

  std::optional<ColourTable> colours;
  std::vector<AreaRecord> areas;  // AREA.DAT in file order
  // MSGALIAS.DAT: one name per definition, in control-file order and letter case.
  std::optional<std::vector<std::string>> alias_names;
  bool area_index_unsorted = false;  // the index keeps definition order (compiled with -y)

  // Menu files with the same bytes are one definition under several names.
  struct Menu {
    std::vector<std::string> names;
    std::vector<uint8_t> bytes;
  };
  std::vector<Menu> menus;
  std::vector<ProtocolRecord> protocols;
  // Opus parameter files beside the parameter file that carry its heap: the names that
  // "version14" and "version17" gave.
  std::string opus14_name;
  std::string opus17_name;
};

// Reads the board of a parameter file (a host path): the files it names, as kelp resolves
// them. Nothing, with `error` set as kelpdump reports it, when the parameter file cannot be
// read or is not one; files of the board that cannot be read are `problems`, menus named but
// not on the disk `notes`.
std::optional<BoardFiles> read_board_files(const std::string& prm_path, std::string& error,
                                           std::vector<std::string>& problems,
                                           std::vector<std::string>& notes);

// The heap text at an offset, when the heap holds one there.
std::optional<std::string> heap_text(const BoardFiles& board, uint16_t offset);

// The Opus parameter file names, then System, Equipment and Matrix.
void write_system_part(const BoardFiles& board, CtlPart& part);
void write_session_part(const BoardFiles& board, CtlPart& part);
// Language and Colours.
void write_language_part(const BoardFiles& board, CtlPart& part);
// The Reader section; nothing when the board sets none of its values.
void write_reader_part(const BoardFiles& board, CtlPart& part);
void write_areas_part(const BoardFiles& board, CtlPart& part);
void write_protocols_part(const BoardFiles& board, CtlPart& part);
void write_menus_part(const BoardFiles& board, CtlPart& part);
