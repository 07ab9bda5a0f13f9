#pragma once
// The working state of one Area definition, from its "Area" line to its "end".
#include <optional>
#include <string>
#include <string_view>

#include "core/cross_reference_facts.h"
#include "formats/area_record.h"

struct RunState;

struct AreaDefinition {
  explicit AreaDefinition(RunState& run) : state(run) {}

  RunState& state;
  AreaRecord record = init_area_record();
  std::string name;                  // normalised, in the control file's letter case
  std::optional<size_t> table_entry;  // set when the area was stored earlier in this run
  // The attribute word an attribute statement changes; none means all twelve.
  std::optional<size_t> selected_class;
  bool msg_area_given = false;
  bool renum_given = false;
  bool file_dirs_given = false;
  size_t msg_override_count = 0;
  size_t file_override_count = 0;
  // Where the definition begins, and the statements of it the cross-reference checks name
  // (line 0: not given in this definition).
  StatementPlace opened_at;
  StatementPlace msg_path_at, msg_menu_at, file_menu_at;
  // The statements the checks at the end report on.
  StatementPlace origin_at, download_at, upload_at;
};

// The area name as the board keys it: leading zeros dropped ("0" when nothing is left), at
// most nine characters.
std::string normalise_area_name(std::string_view name);

// Compiles one statement of a definition (a whole line, or what follows a class word).
void handle_area_statement(AreaDefinition& def, std::string& statement);

// The steps at the "end" of a definition, up to storing the record.
void finish_area_definition(AreaDefinition& def);
// The "Bad char" report for control characters (and, without High Bit, characters 0x7F and
// above) in the origin text.
void check_origin_text(RunState& state, const AreaRecord& record);
