/*
 * Keeps a pool of games in memory and draws their codes. Opening tries random codes until one is
 * free, joining seats a guest where none sits yet, and ending removes the game for both players at
 * once. Who is with whom is kept by Pairings; an answer of Full or NoSuchGame changes nothing
 * there.
 */
#include "server/registry.h"

#include <random>
#include <stdexcept>
#if defined(__linux__)
#include <sys/random.h>
#endif

namespace server {

namespace {
std::uint32_t random_word() {
#if defined(__linux__)
  std::uint32_t word;
  char* at = reinterpret_cast<char*>(&word);
  std::size_t got = 0;
  while (got < sizeof word) {
    auto n = getrandom(at + got, sizeof word - got, 0);
    if (n < 0) throw std::runtime_error("getrandom failed");
    got += static_cast<std::size_t>(n);
  }
  return word;
#else
  static std::random_device device;  // the system's source (rand_s on Windows)
  return static_cast<std::uint32_t>(device());
#endif
}
}  // namespace

std::uint32_t secure_code_number() {
  constexpr std::uint32_t range = 900000;
  // 4294967295 / 900000 is 4772, so the limit is 4294800000; a word from there up is drawn again,
  // as it would favour the small remainders.
  constexpr std::uint32_t limit = (0xFFFFFFFFu / range) * range;  // no bias
  for (;;) {
    auto word = random_word();
    if (word < limit) return word % range;
  }
}

std::string LocalRegistry::open(PlayerId host) {
  for (int attempt = 0; attempt < 100000; ++attempt) {
    auto code = std::to_string(100000 + source_() % 900000);
    if (pairs_.contains(code)) continue;
    pairs_.add(code, host);
    return code;
  }
  throw std::runtime_error("no free game code");
}

JoinResult LocalRegistry::join(PlayerId guest, std::string_view code_view) {
  std::string code(code_view);
  const auto* game = pairs_.find(code);
  if (!game) return {JoinResult::Status::NoSuchGame};
  if (game->guest) return {JoinResult::Status::Full, game->host};
  PlayerId host = game->host;
  pairs_.seat(code, guest);
  return {JoinResult::Status::Joined, host};
}

std::optional<PlayerId> LocalRegistry::end(PlayerId player) {
  auto code = pairs_.code_of(player);
  if (!code) return std::nullopt;
  return Pairings::other(*pairs_.remove(*code), player);
}

}  // namespace server
