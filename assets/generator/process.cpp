/*
 * Starts a program directly from an argument vector, collects what it prints and reports how it
 * ended; a second function spells such a vector as a shell line. The child writes into a pipe,
 * which the calling thread drains to end-of-file before it reaps the child. Failures to start or
 * wait are put in the result's status, and ok stays false unless the exit status is 0.
 */
#include "process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace assetgen {

namespace {

// Closes the descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv) {
  ProcessResult result;
  if (argv.empty()) {
    result.status = "cannot start: empty command";
    return result;
  }

  // O_CLOEXEC: a child started at the same time by another thread must not
  // inherit our write end, or we would never see end-of-file.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    result.status = std::string("cannot start: pipe: ") + std::strerror(errno);
    return result;
  }
  Fd read_end{fds[0]}, write_end{fds[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, write_end.fd, 1);
  // Both streams share one pipe, so the output keeps the order in which the child wrote. The
  // copies made by dup2 lose close-on-exec and survive into the child.
  posix_spawn_file_actions_adddup2(&actions, write_end.fd, 2);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  int err = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    result.status = std::string("cannot start: ") + std::strerror(err);
    return result;
  }
  ::close(write_end.fd);
  // Keeps ~Fd from closing the same number again, which another thread may have been given by
  // then.
  write_end.fd = -1;

  char buf[4096];
  // Drain before waiting: a child blocked on a full pipe would never exit.
  for (;;) {
    ssize_t n = ::read(read_end.fd, buf, sizeof buf);
    if (n > 0) {
      result.output.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.status = std::string("waitpid: ") + std::strerror(errno);
      return result;
    }
  }
  if (WIFEXITED(status)) {
    result.ok = WEXITSTATUS(status) == 0;
    result.status = "exit status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    result.status = "killed by signal " + std::to_string(WTERMSIG(status));
  } else {
    result.status = "ended with wait status " + std::to_string(status);
  }
  return result;
}

std::string format_command(const std::vector<std::string>& argv) {
  std::string out;
  for (const std::string& a : argv) {
    if (!out.empty()) out += ' ';
    bool plain = !a.empty() && a.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./+=:%,") ==
                                   std::string::npos;
    if (plain) {
      out += a;
    } else {
      out += '\'';
      // A quote closes the string, adds an escaped quote and opens it again: it's becomes
      // 'it'\''s'.
      for (char c : a) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
      out += '\'';
    }
  }
  return out;
}

}  // namespace assetgen
