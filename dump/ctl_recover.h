#pragma once
// kelpdump --ctl: a board's control file written back from its compiled files. The parameter
// file names the rest (through DOS paths, resolved as kelp resolves them): COLOURS.DAT, the
// area data file with MSGALIAS.DAT and the index, the menus, the protocol control file.
#include <optional>
#include <string>
#include <vector>

#include "dump/ctl_part.h"

struct RecoveredControlFile {
  std::string main_name;       // the main file of --split: the parameter file's name, ".ctl"
  std::vector<CtlPart> parts;  // in include order; parts without statements are left out
  // Files that could not be read or do not fit their kind, as kelpdump reports them.
  std::vector<std::string> problems;
  // Things worth knowing that are not faults: a menu named but not on the disk.
  std::vector<std::string> notes;
  // The texts as the code page 437 bytes the board stores, for a DOS editor (--raw); UTF-8
  // otherwise, which kelp reads back to the same bytes.
  bool code_page = false;

  int kept() const;
  // The whole control file, for --ctl.
  std::string whole() const;
  // The main file of --split: one include per part.
  std::string main_file() const;
  // A part's text in the file's character set.
  std::string in_charset(std::string text) const;
};

// Reads the board of a parameter file (a host path). Nothing, with `error` set as kelpdump
// reports it, when the parameter file cannot be read or is not one.
std::optional<RecoveredControlFile> recover_control_file(const std::string& prm_path,
                                                         std::string& error);

// Writes the main file and its parts into a host directory (made when missing); the message
// of the first file that cannot be written, or "".
std::string write_split_control_file(const RecoveredControlFile& ctl, const std::string& dir);
