#pragma once
// Making an area's message area ready on disk at the end of its definition.
struct RunState;
struct AreaRecord;

// Capitalises the record's message, download and upload paths and drops their trailing
// backslashes; creates the message area when it is missing (offering its parent directory);
// and stores the purge limits in a Plexa base when a "renum" statement asked for them.
void ensure_msg_area(RunState& state, AreaRecord& record, bool renum_given);
