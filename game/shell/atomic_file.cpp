#include "game/shell/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace game {

namespace fs = std::filesystem;

namespace {

// A name beside the target that no other writer is using at this moment.
fs::path temporary_beside(const fs::path& file) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  fs::path temp = file;
  temp += ".tmp" + std::to_string(rng() % 1000000000);
  return temp;
}

bool flush_to_disk(std::FILE* out) {
  if (std::fflush(out) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(out)) == 0;
#else
  return ::fsync(::fileno(out)) == 0;
#endif
}

}  // namespace

bool write_file_atomically(const fs::path& file, std::string_view bytes) {
  if (file.empty() || !file.has_filename()) return false;
  std::error_code ec;
  const fs::path temp = temporary_beside(file);
#ifdef _WIN32
  std::FILE* out = _wfopen(temp.c_str(), L"wb");  // the name is fresh; msvcrt lacks "x"
#else
  std::FILE* out = std::fopen(temp.c_str(), "wbx");  // x: never open an existing file
#endif
  if (out == nullptr) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = flush_to_disk(out) && ok;
  ok = std::fclose(out) == 0 && ok;
  if (ok) {
    fs::rename(temp, file, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(temp, ec);
  return ok;
}

}  // namespace game
