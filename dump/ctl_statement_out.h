#pragma once
// The inverses of the statement rows' generic forms, written to one part of a control file:
// what the writers of the sections' statements share. `Out` is the interface of a section's
// rows (the parameter record's, a menu's), which adds what its own texts need.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/ascii.h"
#include "dump/ctl_part.h"

template <class Out>
class PartStatementOut : public Out {
 public:
  PartStatementOut(CtlPart& part, std::string_view sys_path) : part_(part), sys_path_(sys_path) {}

  // Put in front of the field names of the statements and kept values: the record of a list
  // they belong to ("protocols[2].").
  std::string field_prefix;

  void number(std::string_view field, long value, long default_value, std::string_view prefix,
              std::string_view suffix = "") override {
    if (value == default_value) return;
    part_.statement(named(field),
                    std::string(prefix) + " " + std::to_string(value) + std::string(suffix));
  }

  void priv(std::string_view field, int16_t value, int16_t default_value,
            std::string_view prefix) override {
    if (value == default_value) return;
    std::optional<std::string> words = ::priv_words(value);
    if (!words) {
      part_.keep(named(field), std::to_string(value), "no privilege name gives this level");
      return;
    }
    part_.statement(named(field), std::string(prefix) + " " + *words);
  }

  void choice(std::string_view field, uint32_t value, uint32_t default_value,
              std::span<const ValueName> words, std::string_view prefix) override {
    if (value == default_value) return;
    for (const ValueName& w : words) {
      if (w.value == value) {
        std::string word(w.name);
        word[0] = ascii_upper(word[0]);
        part_.statement(named(field), std::string(prefix) + " " + word);
        return;
      }
    }
    part_.keep(named(field), std::to_string(value), "no word of the statement gives this value");
  }

  void bit(uint16_t value, uint16_t mask, std::string_view words) override {
    if (value & mask) part_.statement(words, words);
  }

  void text(std::string_view field, std::string_view value, std::string_view prefix,
            TextForm form) override {
    if (value.empty()) return;
    Rendered r = render_text(value, form, sys_path_);
    if (!r.words) {
      part_.keep(named(field), ::quoted(value), r.why);
      return;
    }
    part_.statement(named(field), std::string(prefix) + " " + *r.words);
  }

  void statement(std::string_view field, std::string_view words) override {
    part_.statement(named(field), words);
  }
  void keep(std::string_view field, std::string_view value, std::string_view why) override {
    part_.keep(named(field), value, why);
  }
  std::string quoted(std::string_view text) const override { return ::quoted(text); }
  std::optional<std::string> priv_words(int16_t level) const override {
    return ::priv_words(level);
  }

 protected:
  std::string named(std::string_view field) const { return field_prefix + std::string(field); }

  CtlPart& part_;
  std::string sys_path_;
};
