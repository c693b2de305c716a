/*
 * Folds bytes into a running 64-bit hash and reads whole files in 64 KiB chunks. Hashing by chunks
 * gives the same result as hashing in one go, because the state carries over between updates. Both
 * readers share one opener, whose handle closes itself even when they throw.
 */
#include "hash.hpp"

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace assetgen {

void Hasher::update(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::uint64_t h = state_;
  for (std::size_t i = 0; i < size; ++i) {
    // Xor before multiply is the FNV-1a order; swapping the two would change the hashes and make
    // stored ones mismatch.
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  state_ = h;
}

std::string Hasher::hex() const {
  // Sixteen hex digits and the terminating zero.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(state_));
  return buf;
}

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File open_or_throw(const std::filesystem::path& file) {
  File f(std::fopen(file.c_str(), "rb"));
  if (!f) throw std::runtime_error("cannot read " + file.string());
  return f;
}
}  // namespace

std::string hash_file(const std::filesystem::path& file) {
  File f = open_or_throw(file);
  Hasher h;
  std::vector<char> buf(1 << 16);
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f.get())) > 0) h.update(buf.data(), n);
  // fread returns 0 both at the end and on an error, so the two are told apart here.
  if (std::ferror(f.get())) throw std::runtime_error("cannot read " + file.string());
  return h.hex();
}

std::string read_file(const std::filesystem::path& file) {
  File f = open_or_throw(file);
  std::string out;
  std::vector<char> buf(1 << 16);
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f.get())) > 0) out.append(buf.data(), n);
  if (std::ferror(f.get())) throw std::runtime_error("cannot read " + file.string());
  return out;
}

}  // namespace assetgen
