// Starting external programs (espeak-ng, sox) without a shell.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct ProcessResult {
  bool ok = false;      // started and exited with status 0
  std::string status;   // "exit status 2", "killed by signal 9", "cannot start: ..."
  std::string output;   // stdout and stderr together
};

// Runs argv[0] (looked up on PATH) with argv as its argument vector. stdin is
// /dev/null; stdout and stderr are captured.
ProcessResult run_process(const std::vector<std::string>& argv);

// The command as a person would type it, for error messages.
std::string format_command(const std::vector<std::string>& argv);

}  // namespace assetgen
