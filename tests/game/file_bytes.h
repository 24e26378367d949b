// A file's bytes, read and written whole by the tests of files the game reads and writes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace game_test {

inline std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void write(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace game_test
