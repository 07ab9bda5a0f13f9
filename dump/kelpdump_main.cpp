// kelpdump's main: the arguments to run_kelpdump, its sinks to standard output and error.
#include <iostream>
#include <string>
#include <vector>

#include "dump/kelpdump.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  DumpSinks sinks{[](std::string_view text) { std::cout << text; },
                  [](std::string_view text) {
                    std::cout.flush();
                    std::cerr << text;
                  }};
  int code = run_kelpdump(args, sinks);
  std::cout.flush();
  return code;
}
