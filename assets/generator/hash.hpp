// Content hashes used to decide whether an output is up to date.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace assetgen {

// 64-bit FNV-1a. Not cryptographic: it only has to notice that an input changed.
class Hasher {
 public:
  void update(const void* data, std::size_t size);
  void update(std::string_view text) { update(text.data(), text.size()); }
  // Adds a separator so that ("ab","c") and ("a","bc") hash differently.
  void field(std::string_view text) {
    update(text);
    update("\0", 1);
  }
  std::uint64_t value() const { return state_; }
  std::string hex() const;

 private:
  std::uint64_t state_ = 14695981039346656037ull;
};

// Hash of a file's bytes; throws std::runtime_error if it cannot be read.
std::string hash_file(const std::filesystem::path& file);

// Whole file as a string; throws std::runtime_error if it cannot be read.
std::string read_file(const std::filesystem::path& file);

}  // namespace assetgen
