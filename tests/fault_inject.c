/* Preloaded into a run of kelp by the fault-injection and kill tests. It counts the calls of
 * each file function the program makes and, when asked, fails one of them or kills the
 * process there:
 *   KELP_FAULT_FUNCTION=NAME  the function to act on ("open", "write", ...)
 *   KELP_FAULT_CALL=K         its K-th call (from 1)
 *   KELP_FAULT_ERRNO=N        fail that call with this errno; without it, SIGKILL there
 *   KELP_FAULT_COUNTS=PATH    at exit, write "NAME COUNT" lines of every function to PATH
 *   KELP_FAULT_LOG=PATH       write a line to PATH for every call that opens, changes or
 *                             flushes a file or folder, once it has succeeded (see log_call)
 * Reads, writes, closes and status calls on the standard streams are neither counted nor
 * failed: they are the console, not files. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum {
  F_OPEN, F_STAT, F_LSTAT, F_FSTAT, F_READ, F_WRITE, F_PREAD, F_PWRITE, F_CLOSE, F_MKDIR,
  F_MKSTEMP, F_RENAME, F_UNLINK, F_OPENDIR, F_READDIR, F_FCHMOD, F_FDATASYNC, F_UTIMENSAT,
  F_FLOCK, F_COUNT
};

static const char* const NAMES[F_COUNT] = {
    "open",   "stat",    "lstat",   "fstat",  "read",    "write",     "pread",
    "pwrite", "close",   "mkdir",   "mkstemp", "rename", "unlink",    "opendir",
    "readdir", "fchmod", "fdatasync", "utimensat", "flock"};

static long calls[F_COUNT];
static int target = -1;
static long target_call;
static int target_errno;

__attribute__((constructor)) static void start(void) {
  const char* name = getenv("KELP_FAULT_FUNCTION");
  const char* call = getenv("KELP_FAULT_CALL");
  const char* error = getenv("KELP_FAULT_ERRNO");
  if (name == NULL || call == NULL) return;
  for (int f = 0; f < F_COUNT; ++f)
    if (strcmp(NAMES[f], name) == 0) target = f;
  target_call = atol(call);
  target_errno = error != NULL ? atoi(error) : 0;
}

__attribute__((destructor)) static void finish(void) {
  const char* path = getenv("KELP_FAULT_COUNTS");
  if (path == NULL) return;
  FILE* out = fopen(path, "w");
  if (out == NULL) return;
  for (int f = 0; f < F_COUNT; ++f) fprintf(out, "%s %ld\n", NAMES[f], calls[f]);
  fclose(out);
}

/* Counts a call; nonzero when this one is to fail (errno is then set). */
static int strike(int f) {
  if (++calls[f] != target_call || f != target) return 0;
  if (target_errno == 0) kill(getpid(), SIGKILL);
  errno = target_errno;
  return 1;
}

static int is_console(int fd) { return fd >= 0 && fd <= 2; }

/* The log of the calls that change what a power cut may leave, one line each, fields split by
 * tabs, for the crash-state test to replay:
 *   open PATH FLAGS FD INODE     (also mkstemp, with the name it made; FLAGS in hex)
 *   write FD OFFSET HEXBYTES     (also pwrite)
 *   close FD | fsync FD | fdatasync FD | syncfs FD
 *   rename FROM TO | unlink PATH | mkdir PATH | rmdir PATH
 * It is written with raw system calls, which nothing here counts or logs. */
static int log_fd = -2;

/* A run may call from more than one thread (a flush begun early): each logged call is one
 * whole line, written under this lock. */
static char log_lock;
static void lock_log(void) {
  while (__atomic_test_and_set(&log_lock, __ATOMIC_ACQUIRE)) {
  }
}
static void unlock_log(void) { __atomic_clear(&log_lock, __ATOMIC_RELEASE); }

static void log_bytes(const char* text, size_t n) {
  while (n > 0) {
    long done = syscall(SYS_write, log_fd, text, n);
    if (done <= 0) return;
    text += done;
    n -= (size_t)done;
  }
}

static int logging(void) {
  if (log_fd == -2) {
    const char* path = getenv("KELP_FAULT_LOG");
    log_fd = path == NULL ? -1
                          : (int)syscall(SYS_openat, AT_FDCWD, path,
                                         O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  return log_fd >= 0;
}

static void log_line(const char* format, ...) {
  char line[8192];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n > 0) log_bytes(line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
}

static void log_opened(const char* path, int flags, int fd) {
  if (fd < 0 || is_console(fd)) return;
  lock_log();
  if (logging()) {
    struct stat st;
    if (syscall(SYS_fstat, fd, &st) != 0) st.st_ino = 0;
    log_line("open\t%s\t%x\t%d\t%lu\n", path, (unsigned)flags, fd, (unsigned long)st.st_ino);
  }
  unlock_log();
}

static void log_write_line(int fd, off_t at, const void* data, ssize_t n) {
  static const char HEX[] = "0123456789abcdef";
  log_line("write\t%d\t%lld\t", fd, (long long)at);
  const unsigned char* bytes = data;
  char chunk[4096];
  size_t used = 0;
  for (ssize_t i = 0; i < n; ++i) {
    chunk[used++] = HEX[bytes[i] >> 4];
    chunk[used++] = HEX[bytes[i] & 15];
    if (used == sizeof chunk) {
      log_bytes(chunk, used);
      used = 0;
    }
  }
  chunk[used++] = '\n';
  log_bytes(chunk, used);
}

static void log_written(int fd, off_t at, const void* data, ssize_t n) {
  if (n <= 0 || is_console(fd)) return;
  lock_log();
  if (logging()) log_write_line(fd, at, data, n);
  unlock_log();
}

static void log_fd_call(const char* name, int fd, int result) {
  if (result != 0 || is_console(fd)) return;
  lock_log();
  if (logging()) log_line("%s\t%d\n", name, fd);
  unlock_log();
}

static void log_path_call(const char* name, const char* path, const char* to, int result) {
  if (result != 0) return;
  lock_log();
  if (logging()) {
    if (to == NULL) log_line("%s\t%s\n", name, path);
    else log_line("%s\t%s\t%s\n", name, path, to);
  }
  unlock_log();
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  if (strike(F_OPEN)) return -1;
  int fd = REAL(open)(path, flags, mode);
  log_opened(path, flags, fd);
  return fd;
}

int stat(const char* path, struct stat* st) { return strike(F_STAT) ? -1 : REAL(stat)(path, st); }
int lstat(const char* path, struct stat* st) {
  return strike(F_LSTAT) ? -1 : REAL(lstat)(path, st);
}
int fstat(int fd, struct stat* st) {
  if (!is_console(fd) && strike(F_FSTAT)) return -1;
  return REAL(fstat)(fd, st);
}
ssize_t read(int fd, void* buf, size_t n) {
  if (!is_console(fd) && strike(F_READ)) return -1;
  return REAL(read)(fd, buf, n);
}
ssize_t write(int fd, const void* buf, size_t n) {
  if (!is_console(fd) && strike(F_WRITE)) return -1;
  off_t at = logging() ? lseek(fd, 0, SEEK_CUR) : 0;
  ssize_t done = REAL(write)(fd, buf, n);
  log_written(fd, at, buf, done);
  return done;
}
ssize_t pread(int fd, void* buf, size_t n, off_t at) {
  return strike(F_PREAD) ? -1 : REAL(pread)(fd, buf, n, at);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  if (strike(F_PWRITE)) return -1;
  ssize_t done = REAL(pwrite)(fd, buf, n, at);
  log_written(fd, at, buf, done);
  return done;
}
int close(int fd) {
  if (!is_console(fd) && strike(F_CLOSE)) {
    REAL(close)(fd); /* as on a failed close, the descriptor is gone all the same */
    log_fd_call("close", fd, 0);
    errno = target_errno;
    return -1;
  }
  int result = REAL(close)(fd);
  log_fd_call("close", fd, 0);  /* the descriptor is gone whatever close says */
  return result;
}
int mkdir(const char* path, mode_t mode) {
  if (strike(F_MKDIR)) return -1;
  int result = REAL(mkdir)(path, mode);
  log_path_call("mkdir", path, NULL, result);
  return result;
}
int rmdir(const char* path) {
  int result = REAL(rmdir)(path);
  log_path_call("rmdir", path, NULL, result);
  return result;
}
int mkstemp(char* pattern) {
  if (strike(F_MKSTEMP)) return -1;
  int fd = REAL(mkstemp)(pattern);
  log_opened(pattern, O_RDWR | O_CREAT | O_EXCL, fd);
  return fd;
}
int rename(const char* from, const char* to) {
  if (strike(F_RENAME)) return -1;
  int result = REAL(rename)(from, to);
  log_path_call("rename", from, to, result);
  return result;
}
int unlink(const char* path) {
  if (strike(F_UNLINK)) return -1;
  int result = REAL(unlink)(path);
  log_path_call("unlink", path, NULL, result);
  return result;
}
/* The calls relative to an open folder are logged with the path they reach. */
static const char* at_path(int dir, const char* path, char* buffer, size_t size) {
  if (dir == AT_FDCWD || path[0] == '/') return path;
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
  long n = syscall(SYS_readlinkat, AT_FDCWD, link, buffer, size - 1);
  if (n <= 0) return path;
  snprintf(buffer + n, size - (size_t)n, "/%s", path);
  return buffer;
}
int openat(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  int fd = REAL(openat)(dir, path, flags, mode);
  char buffer[4096];
  if (fd >= 0 && logging()) log_opened(at_path(dir, path, buffer, sizeof buffer), flags, fd);
  return fd;
}
int unlinkat(int dir, const char* path, int flags) {
  int result = REAL(unlinkat)(dir, path, flags);
  char buffer[4096];
  if (result == 0 && logging())
    log_path_call(flags & AT_REMOVEDIR ? "rmdir" : "unlink", at_path(dir, path, buffer, sizeof buffer),
                  NULL, 0);
  return result;
}
int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  int result = REAL(renameat)(from_dir, from, to_dir, to);
  char a[4096], b[4096];
  if (result == 0 && logging())
    log_path_call("rename", at_path(from_dir, from, a, sizeof a), at_path(to_dir, to, b, sizeof b), 0);
  return result;
}
int mkdirat(int dir, const char* path, mode_t mode) {
  int result = REAL(mkdirat)(dir, path, mode);
  char buffer[4096];
  if (result == 0 && logging()) log_path_call("mkdir", at_path(dir, path, buffer, sizeof buffer), NULL, 0);
  return result;
}
int fsync(int fd) {
  int result = REAL(fsync)(fd);
  log_fd_call("fsync", fd, result);
  return result;
}
int syncfs(int fd) {
  int result = REAL(syncfs)(fd);
  log_fd_call("syncfs", fd, result);
  return result;
}
DIR* opendir(const char* path) { return strike(F_OPENDIR) ? NULL : REAL(opendir)(path); }
struct dirent* readdir(DIR* dir) { return strike(F_READDIR) ? NULL : REAL(readdir)(dir); }
int fchmod(int fd, mode_t mode) { return strike(F_FCHMOD) ? -1 : REAL(fchmod)(fd, mode); }
int fdatasync(int fd) {
  if (strike(F_FDATASYNC)) return -1;
  int result = REAL(fdatasync)(fd);
  log_fd_call("fdatasync", fd, result);
  return result;
}
int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags) {
  return strike(F_UTIMENSAT) ? -1 : REAL(utimensat)(dirfd, path, times, flags);
}
int flock(int fd, int operation) { return strike(F_FLOCK) ? -1 : REAL(flock)(fd, operation); }
