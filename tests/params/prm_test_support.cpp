/*
 * Runs a control file through the compiler inside the test process and lets tests read the result
 * by field name. compile writes the text to disk, runs the program on it and keeps the exit code,
 * console output, encoded record and heap. Compiled::field looks up a name's offset and width in
 * the record's own description and decodes those bytes, and Compiled::text takes the number as a
 * heap offset. check_field_cases does this for a table of cases, while the other helpers assemble
 * control-file text, an expected warning or language file bytes.
 */
#include "prm_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelp_test {

// The low byte comes first. In a signed two-byte field the bytes FE FF give 65534; the top bit is
// set, so 65536 is taken off and the result is -2.
long field_value(const std::vector<uint8_t>& bytes, const FieldPlace& place) {
  if (place.width > sizeof(unsigned long))
    throw std::invalid_argument("a field of " + std::to_string(place.width) +
                                " bytes is no number");
  unsigned long u = 0;
  for (size_t i = 0; i < place.width; ++i)
    u |= static_cast<unsigned long>(bytes.at(place.offset + i)) << (8 * i);
  // A field as wide as long skips this branch, since shifting by its full width would be
  // undefined; the cast below already gives its sign.
  if (place.is_signed && place.width < sizeof(long) && (u >> (8 * place.width - 1)) != 0)
    return static_cast<long>(u) - (1L << (8 * place.width));
  return static_cast<long>(u);
}

std::string heap_string_at(const std::vector<uint8_t>& prm_file, uint16_t offset) {
  std::string text;
  for (size_t i = PrmRecord::SIZE + offset; i < prm_file.size() && prm_file[i] != 0; ++i)
    text.push_back(static_cast<char>(prm_file[i]));
  return text;
}

long Compiled::field(const std::string& name) const {
  static const auto places = field_places<PrmRecord>();
  auto it = places.find(name);
  if (it == places.end()) throw std::invalid_argument("no record field " + name);
  return field_value(record, it->second);
}

std::string Compiled::text(const std::string& name) const {
  return heap_string(heap, static_cast<uint16_t>(field(name)));
}

Compiled compile(const std::string& ctl, std::vector<std::string> switches,
                 std::deque<std::string> answers) {
  std::filesystem::path ctl_path = std::filesystem::current_path() / "board.Ctl";
  {
    // The block closes the stream, so the text is on disk before the run opens the file.
    std::ofstream out(ctl_path, std::ios::binary);
    out << ctl;
  }
  CapturedRun run;
  run.answers = std::move(answers);
  std::vector<std::string> args{"board"};
  args.insert(args.end(), switches.begin(), switches.end());
  Compiled c;
  c.exit_code = run_in_process(run, args);
  c.output = run.output;
  c.record = encode_record(run.state.prm);
  c.heap = run.state.heap;
  return c;
}

void check_field_cases(const std::function<std::string(const std::string&)>& wrap,
                       std::span<const FieldCase> cases) {
  for (const FieldCase& c : cases) {
    ScratchDir dir;
    dir.write("Bbs/.keep", "");
    Compiled r = compile(wrap(c.lines));
    SCOPED_TRACE(c.lines);
    // A board without every section the parameter file needs gets none, and exit code 1.
    bool prm_skipped = r.output.find("all sections are not present") != std::string::npos;
    EXPECT_EQ(r.exit_code, prm_skipped ? 1 : 0) << r.output;
    for (const auto& [name, value] : c.fields) EXPECT_EQ(r.field(name), value) << name;
    for (const auto& [name, value] : c.texts) EXPECT_EQ(r.text(name), value) << name;
    if (c.message.empty()) {
      // The missing-section warning at the end is not the statement's.
      std::string compiling = r.output.substr(0, r.output.find("\nWriting Orvane"));
      // If the marker is missing, find gives npos and substr keeps the whole output, so the bell
      // is then looked for everywhere.
      EXPECT_EQ(compiling.find('\a'), std::string::npos) << r.output;
    } else {
      EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
  }
}

std::string system_with(const std::string& statements) {
  return "system\npath system C:\\Bbs\\\n" + statements + "\nend\n";
}

std::string section(const std::string& name, const std::string& statements) {
  return name + "\n" + statements + "\nend\n";
}

std::string equipment_with(const std::string& statements) {
  return system_with("") + section("equipment", statements);
}
std::string matrix_with(const std::string& statements) {
  return system_with("") + section("matrix", statements);
}
std::string session_with(const std::string& statements) {
  return system_with("") + section("session", statements);
}

std::string unknown_statement(int line, const std::string& word, const std::string& section_name) {
  return "\n\aUnknown statement in line " + std::to_string(line) + " of `Board.Ctl':  `" + word +
         "'?\nCompiling Section: " + section_name;
}

std::string language_head(const std::map<size_t, uint16_t>& words, size_t size) {
  // At least 58 bytes are built so that words beyond a smaller size can still be stored; the final
  // resize cuts them off.
  std::string head(std::max<size_t>(size, 58), '\0');
  for (auto [offset, value] : words) {
    head.at(offset) = static_cast<char>(value & 0xFF);
    head.at(offset + 1) = static_cast<char>(value >> 8);
  }
  head.resize(size);
  return head;
}

std::string required_sections(const ScratchDir& dir) {
  dir.write("Bbs/Lang/English.Ltf", language_head({}));
  return system_with("path language Lang") + section("equipment", "") + section("session", "") +
         section("language", "language English") + section("colours", "");
}

}  // namespace kelp_test
