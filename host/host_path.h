#pragma once
// DOS paths onto the host file system: drive letters from KELP_DRIVE_<L>,
// both separators, and case-insensitive lookup of every component.
#include <cerrno>
#include <string>
#include <string_view>

namespace host {

// A path in the host's own terms, as opposed to the DOS paths the control file speaks.
struct HostPath {
  std::string path;
  // The path as the compiler named it (the DOS path, or the command line's), for messages.
  std::string shown = {};
};

// A file operation that failed for a reason other than the file's absence: a fault of the
// disk or the host (an input/output error, a denied access, a name too long), never taken
// for "no such file". The run ends on it with a message that names the file and gives the
// host's error text.
struct FileError {
  HostPath path;
  int error = 0;
};

// The only errors of a file operation that mean the file is not there.
inline bool is_absent_error(int error) { return error == ENOENT || error == ENOTDIR; }

// The host directory that is the root of a drive letter (A to Z, either case).
std::string drive_root(char drive);
// Whether KELP_DRIVE_<L> names the drive's root.
bool drive_is_mapped(char drive);
// The host's current directory, as an absolute path.
std::string current_directory();

// Resolves a DOS path. Each component is first reduced as DOS reduces it (host/dos_names.h),
// unless KELP_LONG_NAMES=1. Each existing component is matched without regard to case (an exact
// match first); the first component that does not exist, and all after it, are kept as written.
HostPath resolve_dos_path(std::string_view dos_path);

// Resolves a path given on the host's command line: used as it stands, except that its last
// component is matched without regard to case.
HostPath resolve_host_path(std::string_view host_path);

// Case-insensitive equality of two names (ASCII letters only, as DOS compares them).
bool same_name_ignoring_case(std::string_view a, std::string_view b);
// A name as same_name_ignoring_case compares it (letters in lower case): two names are the
// same to DOS when their keys are equal, so a hash map keyed by it finds either spelling.
std::string name_key(std::string_view name);
// Hashing and equality of names as same_name_ignoring_case compares them, for a hash map that
// finds either spelling without making the folded copy of a name.
struct IgnoringCaseHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const;
};
struct IgnoringCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return same_name_ignoring_case(a, b);
  }
};

}  // namespace host
