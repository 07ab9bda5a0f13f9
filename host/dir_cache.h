#pragma once
// The listings of host directories, read at most once a run, with the few facts of the host
// that hold for a whole run (the current directory's depth, the long-names setting, which
// folders take new names). While a DirCacheScope lives on a thread, every name lookup of the
// host layer on that thread is answered from the listings, and every change the host layer
// makes to a directory is carried into them; outside one, each lookup reads the disk afresh.
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos_names.h"

namespace host {

struct DirCache;

// One run's cache: made at the start of a run, dropped at its end.
class DirCacheScope {
 public:
  DirCacheScope();
  ~DirCacheScope();
  DirCacheScope(const DirCacheScope&) = delete;
  DirCacheScope& operator=(const DirCacheScope&) = delete;

 private:
  std::unique_ptr<DirCache> cache_;
  DirCache* outer_;
};

// The listings a walk down a path asked, each as it was then: the walk's answer holds for as
// long as none of them changes. `keepable` is false when an answer came from the disk
// itself (a folder that cannot be read, or none at all), which no listing vouches for.
struct ListingsAsked {
  std::vector<std::pair<const void*, uint64_t>> asked;
  bool keepable = true;
};

// The entry of directory `dir` (a host path, "" or "." for the current directory) named
// `name`: `name` itself when it exists, otherwise the smallest of the names that match it
// without regard to case; empty when there is none. `asked`, when given, learns the listing
// that answered.
std::string find_entry(const std::string& dir, std::string_view name,
                       ListingsAsked* asked = nullptr);

// The folder part of a DOS path ("C:\Bbs\Files\", as written), resolved once by the walk of
// host/host_path.cpp: the host path it came to, whether its last part was found (so that a
// name after it is looked up), and the names it reported, in order. A run resolves the same
// folders for many files; the answer is kept while every listing the walk asked is unchanged.
struct ResolvedFolder {
  std::string path;
  bool found = true;
  std::vector<NameReport> reports;
};
// Nothing when the folder has not been resolved in this run, or a listing it asked changed.
const ResolvedFolder* known_resolved_folder(std::string_view dos_folder);
void note_resolved_folder(std::string_view dos_folder, ResolvedFolder folder,
                          ListingsAsked asked);

// The names in directory `dir` of kelp's own temporaries that begin with `prefix`, from the
// run's listing of it (read once a run).
std::vector<std::string> temporaries_in(const std::string& dir, std::string_view prefix);

// What the run knows of `path` without asking the disk: a directory it has met (listed, made
// or found by a stat of its own), or what the listing of the directory that would hold it
// tells: no entry of that exact name, a regular file, a directory; unknown when there is no
// listing, or the entry's kind takes a stat to tell (a symbolic link). A path below a name
// that a listing shows missing, or shows to be a file, is absent too.
enum class EntryKind { unknown, absent, regular_file, directory };
EntryKind known_kind(const std::string& path);
// known_kind(path) == absent: the file is not there, and no system call need ask.
bool known_absent(const std::string& path);

// What the host layer changed, so that the listings stay true: a name of any kind added
// (a rename), a regular file made.
void note_entry_added(const std::string& path);
void note_file_made(const std::string& path);
void note_entry_removed(const std::string& path);
// A directory the run made: known to be empty without reading it.
void note_directory_made(const std::string& path);
// A directory the run removed.
void note_directory_removed(const std::string& path);

// A directory that a stat found at `path`: known_kind tells it from now on.
void note_directory_seen(const std::string& path, const struct stat& st);

// The host's current directory, once asked in a run; nothing outside a run.
std::optional<std::string> known_current_directory();
void note_current_directory(const std::string& dir);

// The device of a directory the run has met (listed, made or found by a stat), without asking.
std::optional<dev_t> known_device(std::string_view dir);

// How many levels the current directory lies below the root of C:, once the run has worked
// it out (it takes a dozen system calls); nothing outside a run.
std::optional<size_t> known_depth_below_drive_root();
void note_depth_below_drive_root(size_t depth);

// Whether this process may add names to directory `dir`, once asked in a run (every output
// asks of its folder); forgotten when the run makes or removes a directory of that name.
std::optional<bool> known_may_add_names(const std::string& dir);
void note_may_add_names(const std::string& dir, bool may);

// Whether the run keeps long names (KELP_LONG_NAMES), once read: every name looked up asks.
std::optional<bool> known_long_names();
void note_long_names(bool wanted);

}  // namespace host
