// The Session statements with numbers of their own rules: privilege-class limits and uploads.
#include <type_traits>

#include "core/control_file_reader.h"
#include "core/run_state.h"
#include "core/statement_tables.h"
#include "core/value_parsers.h"
#include "params/session_statements.h"

namespace {

// This is the largest value that the int16_t file_limit can hold.
constexpr long MAX_FILE_LIMIT = 32767;

// The low bits of a 32-bit number, as storing it into a narrower field keeps them.
template <class T>
T low_bits(long value) {
  // The detour through the unsigned type of the same width cuts off the high bits and keeps the
  // sign pattern: for int16_t, -1 becomes 0xFFFF and then -1 again.
  return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<unsigned long>(value)));
}

void define_file(RunState& state, std::string_view line, ClassEntry& entry) {
  std::string_view kind = nth_word(line, 4);
  std::string_view value = nth_word(line, 5);
  if (same_word(kind, "limit")) {
    long limit = parse_long(value);
    // The cap has to come before the narrowing, or 40000 would be stored as -25536. It works
    // upward only; a negative limit goes through as it is.
    if (limit > MAX_FILE_LIMIT) {
      limit = MAX_FILE_LIMIT;
      warn(state, cformat("\n\aError on line %d of CTL file!  Max File Limit is 32767.\n",
                          line_number(state)));
    }
    entry.file_limit = low_bits<int16_t>(limit);
  } else if (same_word(kind, "ratio")) {
    entry.file_ratio = parse_number(value);
  } else if (same_word(kind, "baud")) {
    entry.file_baud = parse_number(value);
  } else {
    // This warning names the value word (word 5), not the sub-kind.
    report_unknown_word(state, line, 5);
  }
}

void upload_check(RunState& state, std::string_view line) {
  std::string_view what = nth_word(line, 3);
  if (same_word(what, "dupes") || same_word(what, "dupe")) {
    // Checking for duplicates has one bit and the "extension" variant a second one on top, so
    // "upload check dupes extension" sets both, 0x0180 in total.
    state.prm.flags2 |= 0x0080;
    if (same_word(nth_word(line, 4), "extension")) state.prm.flags2 |= 0x0100;
  } else if (same_word(what, "virus")) {
    state.prm.virus_check_program = heap_add_file(state, nth_word(line, 4));
  } else {
    report_unknown_word(state, line, 3);
  }
}

void upload_reward(RunState& state, std::string_view line) {
  std::string_view reward = nth_word(line, 3);
  // The emptiness test must stand first, because back() on an empty view is undefined. The
  // percentage sign is required but not stored: the field takes the number in front of it, 80 for
  // "80%".
  if (reward.empty() || reward.back() != '%') {
    fatal(state, "\n\aError!  The `Upload Reward' value must have a trailing percentage sign!\n");
  }
  state.prm.upload_reward = parse_number(reward);
}

}  // namespace

void session_define(RunState& state, std::string& line) {
  // Word 2 picks the privilege class and word 3 the limit to set. The entry is a reference into
  // the class table, so what is assigned here and in define_file goes straight into the record.
  PrivLevel level = priv_level_from_name(state, nth_word(line, 2));
  // The entry is taken into use even when the rest of the line turns out to be wrong.
  ClassEntry& entry = state.prm.class_table[find_class_entry(state.prm, level)];
  std::string_view kind = nth_word(line, 3);
  if (same_word(kind, "cume")) {
    entry.cume_time = parse_number(nth_word(line, 4));
  } else if (same_word(kind, "time")) {
    entry.call_time = parse_number(nth_word(line, 4));
  } else if (same_word(kind, "logon")) {
    // The number is word 5 here, not word 4 as for "cume" and "time"; word 4 is passed over
    // unchecked. "file" also has its number in word 5, with the sub-kind in word 4.
    entry.logon_baud = parse_number(nth_word(line, 5));
  } else if (same_word(kind, "file")) {
    define_file(state, line, entry);
  } else {
    report_unknown_word(state, line, 3);
  }
}

// The position of the value depends on the kind: "log" takes everything from word 3 on, while
// ".bbs" takes its level from word 4 and ignores word 3.
void session_upload(RunState& state, std::string& line) {
  std::string_view kind = nth_word(line, 2);
  if (same_word(kind, "check")) {
    upload_check(state, line);
  } else if (same_word(kind, "reward")) {
    upload_reward(state, line);
  } else if (same_word(kind, "log")) {
    state.prm.upload_log_file = heap_add_file(state, rest_from_word(line, 3));
  } else if (same_word(kind, ".bbs")) {
    state.prm.upload_bbs_priv = priv_level_from_name(state, nth_word(line, 4));
  } else if (same_word(kind, "space")) {
    if (same_word(nth_word(line, 3), "free")) {
      // The field has 32 bits, so where long is wider the higher bits are dropped.
      state.prm.upload_space_free = low_bits<int32_t>(parse_long(nth_word(line, 4)));
    } else {
      report_unknown_word(state, line, 3);
    }
  } else {
    report_unknown_word(state, line, 2);
  }
}
