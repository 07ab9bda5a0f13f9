// The number of backup sets that --keep-backups and KELP_KEEP_BACKUPS give: 0 to 999.
#include "core/long_options.h"

std::optional<int> parse_set_count(std::string_view text) {
  constexpr int MOST_SETS = 999;
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value <= MOST_SETS ? std::optional<int>(value) : std::nullopt;
}
