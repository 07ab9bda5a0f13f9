#pragma once
// The round trip of a board: compile its control file, write the control file back from the
// compiled files, compile that into a second tree holding only the board's other input files
// (language files, display files), and compare every output of the two compiles.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace recover_test {

// A board's input files by path relative to its root (drive C:), the main control file
// "board.ctl" among them.
using BoardInputs = std::map<std::string, std::string>;

// The differences between two compiled files as kelpdump --diff finds them (field by field,
// heap offsets aside; the bytes of a file kelpdump does not read), the sizes of heaps and
// string areas aside; empty when equal.
std::vector<std::string> file_differences(const std::filesystem::path& original,
                                          const std::filesystem::path& recompiled);

struct RoundTrip {
  std::string first_output;  // console of the first compile
  int first_exit = -1;
  std::string recovered;  // the control file written back
  std::string recovery_error;
  int kept = 0;  // values kept as comments
  std::vector<std::string> problems;
  std::string second_output;
  int second_exit = -1;
  size_t outputs = 0;  // files the first compile wrote
  std::vector<std::string> differences;

  // Empty when the round trip held; otherwise what went wrong, for a test message.
  std::string failure() const;
};

// Runs the round trip in-process in `root` (two trees below it), with the compiler's switches;
// the control file is written back in UTF-8, or with `code_page` as --raw writes it.
RoundTrip round_trip(const std::filesystem::path& root, const BoardInputs& inputs,
                     const std::vector<std::string>& switches, bool code_page = false);

// The files below a directory, by relative path, with their bytes.
std::map<std::string, std::string> tree_files(const std::filesystem::path& root);

// The files a compile added or changed: `after` less what `before` held unchanged.
std::vector<std::string> written_files(const std::map<std::string, std::string>& before,
                                       const std::map<std::string, std::string>& after);

// Finds a relative path in a tree without regard to letter case, as the board's DOS does.
std::filesystem::path find_ignoring_case(const std::filesystem::path& root,
                                         const std::string& relative);

}  // namespace recover_test
