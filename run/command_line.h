#pragma once
// The command line: switches into run options, the usage text, the processing line.
#include <optional>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/run_options.h"

struct CommandLine {
  std::string ctl_name;  // the first argument, without extension
  RunOptions options;
};

// Decodes the arguments after the program name. On a bad command line prints the
// invalid-parameter message where there is one and the usage text, and returns nothing.
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args,
                                              const Console& console);

// Whether the switches among the arguments after the first ask for unattended mode (-u), read
// as a compile reads them up to a bad letter; nothing is printed. A restore takes no other
// switch, but -u still bounds its wait for another run.
bool unattended_requested(const std::vector<std::string>& args);

void print_usage(const Console& console);
// The invalid-parameter message for one argument, followed by the usage text.
void print_invalid_parameter(const std::string& arg, const Console& console);
std::string processing_line(const RunOptions& options);
