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

// One "Define" line a limit that differs from the entry's default, in the table's order.
void print_session_define(PrmStatementOut& out) {
  const PrmRecord& r = out.prm();
  const ClassEntry d{};
  size_t count = out.classes_to_define();
  for (size_t i = 0; i < count; ++i) {
    const ClassEntry& e = r.class_table[i];
    std::string name = "class_table[" + std::to_string(i) + "]";
    std::optional<std::string> level = out.priv_words(e.priv);
    bool repeated = false;
    for (size_t j = 0; j < i; ++j) repeated = repeated || r.class_table[j].priv == e.priv;
    if (!level || repeated) {
      out.keep(
          name,
          cformat("priv %d cume %d time %d file limit %d ratio %d baud %d logon %d", e.priv,
                  e.cume_time, e.call_time, e.file_limit, e.file_ratio, e.file_baud, e.logon_baud),
          level ? "\"Define\" takes one entry a level" : "no privilege name gives this level");
      continue;
    }
    std::string define = "Define " + *level;
    bool any = false;
    auto limit = [&](int16_t value, int16_t default_value, std::string_view field,
                     std::string_view words) {
      if (value == default_value) return;
      out.statement(name + "." + std::string(field),
                    define + " " + std::string(words) + " " + std::to_string(value));
      any = true;
    };
    limit(e.call_time, d.call_time, "call_time", "Time");
    limit(e.cume_time, d.cume_time, "cume_time", "Cume");
    limit(e.file_limit, d.file_limit, "file_limit", "File Limit");
    limit(e.file_ratio, d.file_ratio, "file_ratio", "File Ratio");
    limit(e.file_baud, d.file_baud, "file_baud", "File Baud");
    limit(e.logon_baud, d.logon_baud, "logon_baud", "Logon Baud");
    // A class with only default limits is still taken into use, in its place in the table.
    if (!any) out.statement(name, define + " Time " + std::to_string(e.call_time));
  }
}

void upload_check_dupes(RunState& state, std::string& line) {
  state.prm.flags2 |= FLAG2_DUPES;
  if (same_word(nth_word(line, 4), "extension")) state.prm.flags2 |= FLAG2_DUPES_EXTENSION;
}

void print_upload_check_dupes(PrmStatementOut& out) {
  uint16_t flags2 = out.prm().flags2;
  if (flags2 & FLAG2_DUPES)
    out.statement("flags2", (flags2 & FLAG2_DUPES_EXTENSION) ? "Upload Check Dupes Extension"
                                                             : "Upload Check Dupes");
  else if (flags2 & FLAG2_DUPES_EXTENSION)
    out.keep("flags2", "0x0100 without 0x0080", "\"Upload Check Dupes Extension\" sets both");
}

void upload_reward(RunState& state, std::string& line) {
  std::string_view reward = nth_word(line, 3);
  if (reward.empty() || reward.back() != '%') {
    fatal(state, "\n\aError!  The `Upload Reward' value must have a trailing percentage sign!\n");
  }
  state.prm.upload_reward = parse_number(reward);
}

void print_upload_reward(PrmStatementOut& out) {
  out.number("upload_reward", out.prm().upload_reward, out.defaults().upload_reward,
             "Upload Reward", "%");
}

void upload_space_free(RunState& state, std::string& line) {
  state.prm.upload_space_free = low_bits<int32_t>(parse_long(nth_word(line, 4)));
}

void print_upload_space_free(PrmStatementOut& out) {
  out.number("upload_space_free", out.prm().upload_space_free, out.defaults().upload_space_free,
             "Upload Space Free");
}
