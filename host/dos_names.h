#pragma once
// DOS 8.3 names: what DOS makes of one component of a path before it looks on the disk, so
// that kelp creates and finds what a board under DOS creates and finds. What resolving a path
// reduced, could not name, or took from an unmapped drive is told to the run's reporter; the
// host layer itself prints nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class DosNameKind {
  valid,          // a valid 8.3 name, used as written
  cut,            // longer than 8.3: DOS cuts it
  blank,          // holds a blank: DOS cannot name it
  bad_character,  // holds a character DOS does not allow in a name
  many_dots,      // two or more dots: DOS cannot name it
  no_base,        // nothing before its dot: DOS cannot name it
};

struct DosName {
  std::string name;  // the name DOS uses: the cut form, otherwise the component as written
  DosNameKind kind = DosNameKind::valid;
  char bad = 0;  // the character DOS does not allow, for bad_character
};

// What DOS makes of a path component: trailing dots and blanks dropped, the name before the
// first dot cut to 8 characters and the extension after it to 3. A component DOS cannot name
// has no DOS form and keeps its name as written.
DosName dos_name(std::string_view component);

// KELP_LONG_NAMES=1: the board runs natively on the host, and names are used as written.
bool long_names_wanted();

struct NameReport {
  enum class Kind { reduced, unmapped_drive };
  Kind kind = Kind::reduced;
  std::string written;  // the component as the path gives it (reduced)
  DosName dos;          // what DOS makes of it (reduced)
  char drive = 0;       // the drive letter without a KELP_DRIVE_<L> (unmapped_drive)
  std::string folder;   // the host folder used as that drive's root (unmapped_drive)
};

using NameReporter = std::function<void(const NameReport&)>;

// While it lives, paths resolved on this thread report to `reporter`: each component that is
// not a valid 8.3 name, and each drive letter other than C: that has no mapping.
class NameReportScope {
 public:
  explicit NameReportScope(NameReporter reporter);
  ~NameReportScope();
  NameReportScope(const NameReportScope&) = delete;
  NameReportScope& operator=(const NameReportScope&) = delete;

 private:
  NameReporter previous_;
};

// The host name to look up or create for a component of a DOS path (after the trailing dot
// that ends a name is dropped), reported when it is not a valid 8.3 name.
std::string dos_lookup_name(std::string_view component);
// The same, with what it reported added to `reports`, so that a folder resolved once can tell
// its names again (report_names) each time it is used.
std::string dos_lookup_name(std::string_view component, std::vector<NameReport>& reports);
void report_names(const std::vector<NameReport>& reports);

// Reports a drive letter other than C: that has no KELP_DRIVE_<L> when it is used.
void report_drive_use(char drive);

}  // namespace host
