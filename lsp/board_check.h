#pragma once
// What the language server needs of a compile: the board compiled over the editor's unsaved
// texts, writing nothing, and what it found as values. The run layer provides the compile
// (run/editor_check.h); the server is handed it.
#include <optional>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/prm_heap.h"
#include "core/stored_facts.h"
#include "formats/prm_record.h"
#include "host/editor_texts.h"

struct EditorCheck {
  // Every warning and fatal error, in the order met; the fatal one (at most one) is last.
  std::vector<DiagnosticEntry> messages;
  // Every control file of the board that was read, the main file first.
  std::vector<host::TextRead> files;
  bool fatal = false;
  // The parameter record and its heap as the compile left them, when it read the board whole.
  struct Record {
    PrmRecord prm;
    PrmHeap heap;
  };
  std::optional<Record> record;
  // What each area definition and menu option line stored, with its place.
  StoredFacts stored;
};

// Compiles the board whose main control file is `main_file` (a host path) over `texts`.
using BoardCheck = EditorCheck (*)(const std::string& main_file, const host::EditorTexts& texts);
