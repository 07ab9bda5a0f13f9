// The --help lines for the switches the usage text leaves out and for the environment.
#include "run/help_text.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace {

struct HelpLine {
  std::string_view name;
  std::string_view text;
};

// The usage text is the system's own and names the other switches.
constexpr HelpLine OTHER_SWITCHES[] = {
    {"-n", "Puts an empty $EMPTY$.DIR into every directory created."},
    {"-o", "Accepted; it has no effect."},
};

constexpr HelpLine ENVIRONMENT[] = {
    {"KELP_DRIVE_<L>=DIR", "the host folder of drive L: (A to Z); unset: the current folder"},
    {"KELP_LONG_NAMES=1", "path components as written, not cut to DOS 8.3 names"},
    {"KELP_CHARSET=SET", "control files read as auto (the default), utf-8 or cp437"},
    {"KELP_DIAGNOSTICS=1", "as --diagnostics"},
    {"KELP_KEEP_BACKUPS=N", "backup sets kept without --keep-backups (default 5)"},
    {"KELP_LOCK_TIMEOUT=S", "seconds to wait for another run's lock (default 60)"},
    {"KELP_FLUSH=0", "nothing flushed to disk, for scratch boards and tests"},
    {"KELP_TEST_KILL_AFTER_RENAMES=N", "for tests: SIGKILL after N renames of the commit"},
};

std::string lines(std::string_view heading, std::span<const HelpLine> rows, size_t width) {
  std::string out = "\n" + std::string(heading) + "\n\n";
  for (const HelpLine& row : rows) {
    std::string name(row.name);
    name.resize(std::max(name.size() + 2, width), ' ');
    out += "  " + name + std::string(row.text) + "\n";
  }
  return out;
}

}  // namespace

std::string other_switches_help() { return lines("Other switches:", OTHER_SWITCHES, 7); }

std::string environment_help() { return lines("Environment:", ENVIRONMENT, 22); }
