#pragma once
// Random valid boards: a control file drawn from the statement tables (every section, areas of
// every type, menus with every verb, protocols) and the language files it names. The same
// seed gives the same board.
#include <cstdint>

#include "board_round_trip.h"

namespace recover_test {

BoardInputs generate_board(uint32_t seed);

}  // namespace recover_test
