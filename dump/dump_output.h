#pragma once
// The two ways a dumped file is printed: one field a line as "name: value", or one JSON
// document. Both keep record order, so outputs of two files can be compared with diff.
#include <string>

#include "readers/dump_node.h"

// A heading line naming the file and its kind, then one line per field. The members of a
// top-level part are named without the part's name; table entries carry their index:
// "class_table[0].priv: normal (2)".
std::string render_text(const DumpDoc& doc);

// {"file": ..., "kind": ..., then the parts of the file}, indented by two blanks a level,
// ending in a newline.
std::string render_json(const DumpDoc& doc);
