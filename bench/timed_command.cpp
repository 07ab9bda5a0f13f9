// Runs a program as its own process and measures its wall time.
#include "bench/timed_command.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace bench {

RunFigures measured_run(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                        int most_exit) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Every timed program starts with the disk settled, so that none pays for writing back
  // what was written before it.
  ::sync();
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::setenv("KELP_DRIVE_C", dir.c_str(), 1);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  RunFigures figures;
  figures.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.peak_mb = static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;
  figures.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (figures.exit_code < 0 || figures.exit_code > most_exit) {
    std::fprintf(stderr, "kelp_bench: %s failed in %s\n", argv[0].c_str(), dir.c_str());
    std::exit(1);
  }
  return figures;
}

double timed_run(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
  return measured_run(argv, dir).seconds;
}

}  // namespace bench
