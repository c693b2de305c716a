// In a web page: a page has no window of its own to bring to the front, and
// its preferences folder is copied to the browser's storage, which keeps only
// files and folders. Nothing listens and nothing is asked.
#include "engine/app/raise_channel.h"

namespace engine {

RaiseChannel::~RaiseChannel() = default;
bool RaiseChannel::listen(const std::filesystem::path&) { return false; }
bool RaiseChannel::asked() { return false; }
bool RaiseChannel::ask(const std::filesystem::path&) { return false; }

}  // namespace engine
