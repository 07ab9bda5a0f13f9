// Runs a program as its own process and measures its wall time, or its peak memory.
#include "bench/timed_command.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// In the child of a fork: the program in `dir`, its output thrown away.
[[noreturn]] void exec_in(char* const* args, const char* dir) {
  int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, 0);
  ::dup2(null, 1);
  ::dup2(null, 2);
  if (::chdir(dir) != 0) ::_exit(127);
  ::setenv("KELP_DRIVE_C", dir, 1);
  ::execvp(args[0], args);
  ::_exit(127);
}

std::vector<char*> exec_args(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

void check_exit(int exit_code, int most_exit, const std::string& program,
                const std::filesystem::path& dir) {
  if (exit_code < 0 || exit_code > most_exit) {
    std::fprintf(stderr, "kelp_bench: %s failed in %s\n", program.c_str(), dir.c_str());
    std::exit(1);
  }
}

}  // namespace

RunFigures measured_run(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                        int most_exit) {
  std::vector<char*> args = exec_args(argv);
  // Every timed program starts with the disk settled, so that none pays for writing back
  // what was written before it.
  ::sync();
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) exec_in(args.data(), dir.c_str());
  int status = 0;
  ::waitpid(pid, &status, 0);
  RunFigures figures;
  figures.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  check_exit(figures.exit_code, most_exit, argv[0], dir);
  return figures;
}

double peak_mb(const std::vector<std::string>& argv, const std::filesystem::path& dir,
               int most_exit) {
  std::vector<std::string> trampoline{"/proc/self/exe", PEAK_OF_OPTION, dir.string()};
  trampoline.insert(trampoline.end(), argv.begin(), argv.end());
  std::vector<char*> args = exec_args(trampoline);
  int out[2];
  if (::pipe(out) != 0) std::exit(1);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string said;
  char buffer[64];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  long kb = -1;
  int exit_code = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(said.c_str(), "%ld %d", &kb, &exit_code) != 2)
    exit_code = -1;
  check_exit(exit_code, most_exit, argv[0], dir);
  return static_cast<double>(kb) * 1024 / 1e6;
}

int peak_of_main(int argc, char** argv) {
  if (argc < 2) return 2;
  pid_t pid = ::fork();
  if (pid == 0) exec_in(argv + 1, argv[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  std::printf("%ld %d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

double timed_run(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
  return measured_run(argv, dir).seconds;
}

}  // namespace bench
