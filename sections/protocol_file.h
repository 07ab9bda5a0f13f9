#pragma once
// The protocol control file: one record per stored protocol, in protocol-number order.
#include <string>
#include <string_view>

#include "formats/protocol_record.h"

struct RunState;

// Stores a finished protocol: its parameter-record entries and its record, appended to the
// protocol control file. `name` is the section line's rest from word 2.
void store_protocol(RunState& state, ProtocolRecord& record, std::string_view name);
