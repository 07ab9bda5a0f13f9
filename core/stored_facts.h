#pragma once
// What a compile stored for each area definition and each menu option line, with the place
// of its statement, as values. Kept only when a compile asks for it (the editor's compile).
#include <cstdint>
#include <string>
#include <vector>

#include "core/cross_reference_facts.h"
#include "formats/area_record.h"

struct StoredArea {
  StatementPlace place;  // the definition's "area" line
  AreaRecord record;     // as stored at the definition's end
};

struct StoredOption {
  StatementPlace place;
  uint16_t command = 0;
  int16_t priv = 0;
  uint32_t lock = 0;
  uint16_t flags = 0;
  std::string description, second_text, argument;  // as the menu's string area holds them
};

struct StoredFacts {
  bool keep = false;
  std::vector<StoredArea> areas;
  std::vector<StoredOption> options;
};
