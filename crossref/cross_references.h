#pragma once
// The board's cross references, checked once its control file is read: a menu that a
// Display_Menu option, Session's First Menu or Edit Menu, or an area's MsgMenuName or
// FileMenuName names but that neither a Menu section defines nor a .MNU file in the menu path
// provides; a Menu section that no menu, area or Session statement can reach; two areas with
// the same message path or the same area key.
//
// The findings are values, so that the console's notes (--check), the diagnostics
// (--diagnostics) and the language server all give the same ones. A plain run looks for none.
#include <string>
#include <vector>

#include "core/cross_reference_facts.h"

struct RunState;

struct CrossReferenceFinding {
  StatementPlace place;  // the statement the finding is about
  std::string word;      // the menu or area name it concerns
  std::string text;      // what was found and what was looked for; the place is not in it
};

// Looks on disk only for the .MNU files of menus that no Menu section defines.
std::vector<CrossReferenceFinding> find_cross_references(const RunState& state);

// Under --check, "Note: FILE line N: TEXT" on the console for each finding; under
// --diagnostics, "PATH:LINE: note: TEXT" on standard error. Nothing otherwise.
void report_cross_references(RunState& state);
