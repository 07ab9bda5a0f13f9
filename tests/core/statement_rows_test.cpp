// The generic statement rows over a record other than the parameter record: fields by member
// and by their layout's name, the longest match and its warning, and the inverse.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/run_state.h"
#include "core/statement_rows.h"
#include "core/statement_tables.h"
#include "test_support.h"

namespace {

struct Sample {
  std::array<uint8_t, 8> name{};
  std::array<uint8_t, 12> title{};
  int16_t count = 0;
  uint16_t flags = 0;
  std::array<uint8_t, 2> shades{};

  template <class R, class V>
  static void describe(R& r, V& v) {
    v.bytes({"name", 0, FieldKind::Text}, r.name);
    v.bytes({"title", 8, FieldKind::Text}, r.title);
    v.field({"count", 20, FieldKind::Number}, r.count);
    v.field({"flags", 22, FieldKind::Bits}, r.flags);
    v.field({"shade a", 24, FieldKind::Colour}, r.shades[0]);
    v.field({"shade b", 25, FieldKind::Colour}, r.shades[1]);
  }
};

// What a hand-written parse gets: here the record and a count of its calls.
struct SampleContext {
  Sample& record;
  int calls = 0;
};

using SampleRow = StatementRow<Sample, SampleContext>;

constexpr SampleRow SAMPLE_ROWS[] = {
    {.words = "Name", .form = ValueForm::Text, .field = {.named = "name"}, .text = TextForm::Word},
    {.words = "Title", .form = ValueForm::Text, .field = {.named = "title"},
     .text = TextForm::RestBlanks},
    {.words = "Count", .form = ValueForm::Number, .field = {.i16 = &Sample::count}},
    {.words = "Mode Fast", .form = ValueForm::Flag, .field = {.u16 = &Sample::flags}, .bit = 1},
    {.words = "Mode Slow", .form = ValueForm::Flag, .field = {.u16 = &Sample::flags}, .bit = 4},
    {.words = "Shade A", .form = ValueForm::Number, .field = {.named = "shade a"}},
    {.words = "Shade B Now", .form = ValueForm::Number, .field = {.named = "shade b"},
     .fillers = 1},
    {.words = "Reset", .parse = [](SampleContext& c, std::string&) {
       c.record = Sample{};
       ++c.calls;
     }},
};

// Records what the inverse writes.
class Lines final : public StatementOut {
 public:
  std::vector<std::string> lines;
  void number(std::string_view field, long value, long default_value, std::string_view prefix,
              std::string_view) override {
    if (value != default_value)
      lines.push_back(std::string(field) + ": " + std::string(prefix) + " " +
                      std::to_string(value));
  }
  void priv(std::string_view, int16_t, int16_t, std::string_view) override {}
  void choice(std::string_view, uint32_t, uint32_t, std::span<const ValueName>,
              std::string_view) override {}
  void bit(uint16_t value, uint16_t mask, std::string_view words) override {
    if (value & mask) lines.push_back(std::string(words));
  }
  void text(std::string_view field, std::string_view value, std::string_view prefix,
            TextForm) override {
    if (!value.empty())
      lines.push_back(std::string(field) + ": " + std::string(prefix) + " " + std::string(value));
  }
  void statement(std::string_view, std::string_view) override {}
  void keep(std::string_view, std::string_view, std::string_view) override {}
  std::string quoted(std::string_view text) const override { return std::string(text); }
  std::optional<std::string> priv_words(int16_t) const override { return std::nullopt; }
};

struct Parsed {
  Sample record;
  std::string output;
  std::vector<bool> known;
};

Parsed parse(std::initializer_list<std::string> lines) {
  kelp_test::CapturedRun run;
  run.state.ctl_file_name = "Test.Ctl";
  run.state.ctl_line_number = 7;
  Parsed p;
  SampleContext context{p.record};
  for (std::string line : lines)
    p.known.push_back(run_statement_rows(SAMPLE_ROWS, run.state, p.record, context, line));
  p.output = run.output;
  return p;
}

}  // namespace

TEST(StatementRows, StoreIntoFieldsByMemberAndByLayoutName) {
  Parsed p = parse({"name Harbour extra", "TITLE  Tide  and Haar  ", "count 12", "mode fast",
                    "Mode SLOW", "mode fast", "shade a 300", "shade b x 9"});
  EXPECT_EQ(field_text(p.record.name), "Harbour");
  EXPECT_EQ(field_text(p.record.title), "Tide  and H");  // the rest as written, cut to 11
  EXPECT_EQ(p.record.count, 12);
  EXPECT_EQ(p.record.flags, 5);
  EXPECT_EQ(p.record.shades[0], 300 % 256);
  EXPECT_EQ(p.record.shades[1], 9) << "the filler is any word";
  EXPECT_EQ(p.output, "");
}

TEST(StatementRows, AWordThatFitsNoRowIsReportedAndChangesNothing) {
  Parsed p = parse({"mode quick", "other 1", "shade", "count"});
  EXPECT_EQ(p.known, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(p.record.flags, 0);
  EXPECT_EQ(p.output,
            "\n\aUnknown statement in line 7 of `Test.Ctl':  `quick'?\n"
            "\n\aUnknown statement in line 7 of `Test.Ctl':  `'?\n");
}

TEST(StatementRows, AHandWrittenParseGetsTheSectionsContext) {
  kelp_test::CapturedRun run;
  Sample record;
  SampleContext context{record};
  std::string line = "count 4";
  run_statement_rows(SAMPLE_ROWS, run.state, record, context, line);
  line = "reset";
  run_statement_rows(SAMPLE_ROWS, run.state, record, context, line);
  EXPECT_EQ(context.calls, 1);
  EXPECT_EQ(record.count, 0);
}

TEST(StatementRows, TheInverseWritesWhatDiffersFromTheDefaults) {
  Parsed p = parse({"name Kelp", "title Voe", "count 3", "mode slow", "shade b now 2"});
  Lines out;
  print_statement_rows(SAMPLE_ROWS, p.record, Sample{}, out);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"name: Name Kelp", "title: Title Voe",
                                                 "count: Count 3", "Mode Slow",
                                                 "shade b: Shade B Now 2"}));
  for (const SampleRow& row : SAMPLE_ROWS) {
    if (row.form != ValueForm::Special) {
      EXPECT_TRUE(field_known(row.field)) << row.words;
    }
  }
  EXPECT_FALSE(field_known(RecordField<Sample>{.named = "nothing"}));
}

// A field named by a word of its layout is found when the program runs: a misspelt one would
// store nothing.
TEST(StatementRows, EveryRowOfTheTablesSetsAFieldOfItsRecord) {
  auto check = [](const auto& rows) {
    for (const auto& row : rows) {
      bool sets_a_field = row.form != ValueForm::Special && row.form != ValueForm::Ignored;
      if (sets_a_field && row.parse == nullptr) {
        EXPECT_TRUE(field_known(row.field)) << row.words;
      }
    }
  };
  check(protocol_statements());
  check(colour_statements());
  for (PrmRows rows : PRM_SECTIONS) check(rows());
}
