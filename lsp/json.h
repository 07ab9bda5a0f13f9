#pragma once
// The JSON values the language server reads and writes: a small reader that takes any bytes
// without crashing (it refuses what is not JSON, and nesting deeper than a bound) and a
// writer whose output is always valid JSON in UTF-8.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct Json;
using JsonArray = std::vector<Json>;
// Members in the order they were read or added; a name looked up takes the first match.
using JsonObject = std::vector<std::pair<std::string, Json>>;

struct Json {
  std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> value = nullptr;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : value(b) {}
  Json(int n) : value(static_cast<double>(n)) {}
  Json(int64_t n) : value(static_cast<double>(n)) {}
  Json(size_t n) : value(static_cast<double>(n)) {}
  Json(double n) : value(n) {}
  Json(const char* s) : value(std::string(s)) {}
  Json(std::string s) : value(std::move(s)) {}
  Json(std::string_view s) : value(std::string(s)) {}
  Json(JsonArray a) : value(std::move(a)) {}
  Json(JsonObject o) : value(std::move(o)) {}

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(value); }
  bool is_object() const { return std::holds_alternative<JsonObject>(value); }
  const std::string* string() const { return std::get_if<std::string>(&value); }
  const double* number() const { return std::get_if<double>(&value); }
  const bool* boolean() const { return std::get_if<bool>(&value); }
  const JsonArray* array() const { return std::get_if<JsonArray>(&value); }
  const JsonObject* object() const { return std::get_if<JsonObject>(&value); }

  // The member of that name, or null when this is no object or has none.
  const Json* get(std::string_view name) const;
  // A member's text or number; the fallback when it is missing or of another type.
  std::string text(std::string_view name, std::string_view fallback = {}) const;
  // An integer member that fits an int; nothing otherwise.
  std::optional<int> integer(std::string_view name) const;
};

// An object built in place: {{"a", 1}, {"b", "x"}}.
inline Json object(std::initializer_list<std::pair<std::string, Json>> members) {
  return Json(JsonObject(members));
}

// Nothing when the text is not one whole JSON value (surrounding blanks allowed).
std::optional<Json> parse_json(std::string_view text);
std::string write_json(const Json& value);
