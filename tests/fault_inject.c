/* Preloaded into a run of kelp by the fault-injection and kill tests. It counts the calls of
 * each file function the program makes and, when asked, fails one of them or kills the
 * process there:
 *   KELP_FAULT_FUNCTION=NAME  the function to act on ("open", "write", ...)
 *   KELP_FAULT_CALL=K         its K-th call (from 1)
 *   KELP_FAULT_ERRNO=N        fail that call with this errno; without it, SIGKILL there
 *   KELP_FAULT_COUNTS=PATH    at exit, write "NAME COUNT" lines of every function to PATH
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
  return REAL(open)(path, flags, mode);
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
  return REAL(write)(fd, buf, n);
}
ssize_t pread(int fd, void* buf, size_t n, off_t at) {
  return strike(F_PREAD) ? -1 : REAL(pread)(fd, buf, n, at);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  return strike(F_PWRITE) ? -1 : REAL(pwrite)(fd, buf, n, at);
}
int close(int fd) {
  if (!is_console(fd) && strike(F_CLOSE)) {
    REAL(close)(fd); /* as on a failed close, the descriptor is gone all the same */
    errno = target_errno;
    return -1;
  }
  return REAL(close)(fd);
}
int mkdir(const char* path, mode_t mode) { return strike(F_MKDIR) ? -1 : REAL(mkdir)(path, mode); }
int mkstemp(char* pattern) { return strike(F_MKSTEMP) ? -1 : REAL(mkstemp)(pattern); }
int rename(const char* from, const char* to) {
  return strike(F_RENAME) ? -1 : REAL(rename)(from, to);
}
int unlink(const char* path) { return strike(F_UNLINK) ? -1 : REAL(unlink)(path); }
DIR* opendir(const char* path) { return strike(F_OPENDIR) ? NULL : REAL(opendir)(path); }
struct dirent* readdir(DIR* dir) { return strike(F_READDIR) ? NULL : REAL(readdir)(dir); }
int fchmod(int fd, mode_t mode) { return strike(F_FCHMOD) ? -1 : REAL(fchmod)(fd, mode); }
int fdatasync(int fd) { return strike(F_FDATASYNC) ? -1 : REAL(fdatasync)(fd); }
int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags) {
  return strike(F_UTIMENSAT) ? -1 : REAL(utimensat)(dirfd, path, times, flags);
}
int flock(int fd, int operation) { return strike(F_FLOCK) ? -1 : REAL(flock)(fd, operation); }
