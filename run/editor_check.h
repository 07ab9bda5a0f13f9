#pragma once
// A compile for an editor: the board's control files read over the editor's unsaved texts,
// every output planned and none written, no lock taken and nothing shown; what it found comes
// back as values.
#include <string>

#include "lsp/board_check.h"

// Compiles the board whose main control file is `main_file` (a host path) as `--check -u`
// would, with the drive mapping and settings of the environment, and reads no standard input.
EditorCheck check_for_editor(const std::string& main_file, const host::EditorTexts& texts);
