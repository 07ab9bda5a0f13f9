#pragma once
// Paths as the control file gives them: qualified with the system path, tested on disk, and
// created after asking the operator.
#include <string>
#include <string_view>
#include <vector>

struct RunState;

// The system path string, empty until the System section sets it.
std::string system_path(const RunState& state);

// Makes a path absolute with the system path and its drive, in place.
void qualify_path(const RunState& state, std::string& path);
// Normalises a directory path (trailing backslash, qualified) in place; with `warn`, reports
// a missing directory and leaves its proper-cased form in the path.
void check_dir_path(RunState& state, std::string& path, bool warn);

bool dir_exists(std::string_view path);
bool file_exists(std::string_view path);

// Asks whether to create a missing directory (never with -u) and creates it. 0 when it was
// created or the operator declined, -1 when the creation failed.
int create_dir_prompt(RunState& state, std::string_view path);
// Makes the empty marker file the board looks for ($TEMP$.$$$, $EMPTY$.DIR), leaving one that
// is there as it is. One that cannot be made is warned of and the run goes on; when something
// else stands in its place, a note says what.
void make_marker(RunState& state, const std::string& dos_name);
// Creates a directory and its missing parents: 0, or -1 when a creation failed. The host
// paths of the folders made are added to `made`.
int make_dir_tree(std::string_view path, std::vector<std::string>& made);
