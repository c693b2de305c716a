#pragma once
// How a second start of the program on the same preferences folder asks the
// first to bring its window to the front: a FIFO, raise.fifo, in the folder.
// The window that holds the folder listens on it; a second start writes one
// byte into it and stops. Nothing but that byte passes, and only within the
// user's own folder (the FIFO is the user's, mode 0600).

#include <filesystem>

namespace engine {

class RaiseChannel {
 public:
  RaiseChannel() = default;
  ~RaiseChannel();
  RaiseChannel(const RaiseChannel&) = delete;
  RaiseChannel& operator=(const RaiseChannel&) = delete;

  // Starts listening in the folder; false when no FIFO could be made there.
  bool listen(const std::filesystem::path& folder);
  // Whether a raise was asked for since the last call (never waits).
  bool asked();
  // Asks the program listening in the folder to raise its window; false
  // when none listens (a headless run holds the folder, say).
  static bool ask(const std::filesystem::path& folder);

 private:
  int fd_ = -1;
};

}  // namespace engine
