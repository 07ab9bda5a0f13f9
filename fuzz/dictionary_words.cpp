// Writes the fuzzer's dictionary: every word of the control language, as the statement tables
// and the word lists give them, kelp's long options, and the fuzzer's own words.
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "core/control_language.h"
#include "run/long_option_table.h"

namespace {

std::string dictionary_entry(std::string_view word) {
  std::string out = "\"";
  for (char c : word) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Comments, the separator of the include path, and the lines that end and include parts.
constexpr std::string_view CONTROL_FILE_WORDS[] = {"%%% ", "%%%! ", "--", "include ", "end\n"};
// The harness's own words: each run's arguments, kelp's settings, the board's root on the host.
constexpr std::string_view HARNESS_WORDS[] = {
    " | ",          "$BOARD$",        "KELP_CHARSET=",      "KELP_DIAGNOSTICS=1", "KELP_FLUSH=1",
    "KELP_KEEP_BACKUPS=", "KELP_LOCK_TIMEOUT=", "KELP_LONG_NAMES=1"};

}  // namespace

int main() {
  std::set<std::string> entries;
  for (const LanguageGroup& group : control_language()) {
    for (std::string_view w : group.openers) entries.insert(dictionary_entry(w));
    for (std::string_view w : group.prefixes) entries.insert(dictionary_entry(w));
    for (const WordSlot& slot : group.slots)
      for (std::string_view w : slot.words) entries.insert(dictionary_entry(w));
  }
  // The long options by their names after "--", as --help lists them.
  std::string help = long_options_help();
  for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at)) {
    at += 2;
    size_t end = help.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at);
    if (end > at) entries.insert(dictionary_entry(help.substr(at, end - at)));
  }
  for (std::string_view w : CONTROL_FILE_WORDS) entries.insert(dictionary_entry(w));
  for (std::string_view w : HARNESS_WORDS) entries.insert(dictionary_entry(w));
  for (const std::string& e : entries) std::printf("%s\n", e.c_str());
}
