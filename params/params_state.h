#pragma once
// The part of the run's state the System, Equipment, Matrix and Session sections keep beside
// the parameter record.
#include <cstddef>

struct ParamsState {
  // Network addresses stored so far by the Matrix sections (the record keeps no count).
  size_t address_count = 0;
};
