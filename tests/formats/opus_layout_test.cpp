// Every Opus record layout tiles its record exactly: no field overlaps another, no byte is
// left out, and the last field ends at the record's size. A mistyped offset shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/opus103_area_record.h"
#include "formats/opus110_area_record.h"
#include "formats/opus14_prm_record.h"
#include "formats/opus17_prm_record.h"

namespace {

struct Span {
  size_t offset;
  size_t width;
  std::string name;
};

class SpanCollector {
 public:
  explicit SpanCollector(std::vector<Span>& spans, size_t base = 0) : spans_(spans), base_(base) {}

  template <class T>
  void field(const FieldInfo& f, const T&) {
    add(f, sizeof(T));
  }
  template <class T, size_t N>
  void field(const FieldInfo& f, const std::array<T, N>&) {
    add(f, sizeof(T) * N);
  }
  template <size_t N>
  void bytes(const FieldInfo& f, const std::array<uint8_t, N>&) {
    add(f, N);
  }
  template <class S, size_t N, class Describe>
  void records(const FieldInfo& f, const std::array<S, N>& subs, size_t stride, Describe d) {
    for (size_t i = 0; i < N; ++i) {
      std::vector<Span> inner;
      SpanCollector sub(inner, 0);
      d(subs[i], sub);
      size_t end = 0;
      for (const Span& s : inner) end = std::max(end, s.offset + s.width);
      EXPECT_EQ(end, stride) << f.name;
      for (Span s : inner) {
        s.offset += base_ + f.offset + i * stride;
        spans_.push_back(s);
      }
    }
  }

 private:
  void add(const FieldInfo& f, size_t width) {
    spans_.push_back({base_ + f.offset, width, std::string(f.name)});
  }
  std::vector<Span>& spans_;
  size_t base_;
};

template <class Record>
void expect_tiles_record(const char* type) {
  std::vector<Span> spans;
  SpanCollector collector(spans);
  Record r{};
  Record::describe(r, collector);
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.offset < b.offset; });
  size_t next = 0;
  for (const Span& s : spans) {
    EXPECT_EQ(s.offset, next) << type << ": field " << s.name << " should start at 0x"
                              << std::hex << next;
    next = s.offset + s.width;
  }
  EXPECT_EQ(next, Record::SIZE) << type;
  EXPECT_EQ(encode_record(r).size(), Record::SIZE) << type;
}

}  // namespace

TEST(OpusLayouts, EveryRecordIsTiledByItsFields) {
  expect_tiles_record<Opus14PrmRecord>("Opus14PrmRecord");
  expect_tiles_record<Opus17PrmRecord>("Opus17PrmRecord");
  expect_tiles_record<Opus103AreaRecord>("Opus103AreaRecord");
  expect_tiles_record<Opus110AreaRecord>("Opus110AreaRecord");
  EXPECT_EQ(Opus14PrmRecord::SIZE, 485u);
  EXPECT_EQ(Opus17PrmRecord::SIZE, 624u);
  EXPECT_EQ(Opus103AreaRecord::SIZE, 212u);
  EXPECT_EQ(Opus110AreaRecord::SIZE, 512u);
}
