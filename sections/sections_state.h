#pragma once
// The part of the run's state the Colours and Protocol sections keep.
#include "formats/colour_table.h"

struct SectionsState {
  ColourTable colours;
  // Protocols stored in the protocol control file so far (at most PRM_PROTOCOL_COUNT).
  int protocol_count = 0;
};
