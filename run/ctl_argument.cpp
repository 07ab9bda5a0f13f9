// The control-file argument of the command line, with ".Ctl" added or a typed ".ctl" kept.
#include "run/ctl_argument.h"

#include "core/text_ops.h"
#include "host/files.h"

namespace {

constexpr std::string_view CTL_EXTENSION = ".ctl";

bool ends_in_ctl(const std::string& name) {
  // Strictly longer, so a bare ".ctl" is not cut to an empty stem.
  return name.size() > CTL_EXTENSION.size() &&
         same_word(std::string_view(name).substr(name.size() - CTL_EXTENSION.size()),
                   CTL_EXTENSION);
}

}  // namespace

std::string control_file_stem(const std::string& argument) {
  if (!ends_in_ctl(argument)) return argument;
  if (host::is_regular_file(host::resolve_host_path(argument + ".Ctl"))) return argument;
  return argument.substr(0, argument.size() - CTL_EXTENSION.size());
}
