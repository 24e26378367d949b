#include "registry.h"

#include <random>
#include <stdexcept>
#if defined(__linux__)
#include <sys/random.h>
#endif

namespace velkaro::server {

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
  constexpr std::uint32_t limit = (0xFFFFFFFFu / range) * range;  // no bias
  for (;;) {
    auto word = random_word();
    if (word < limit) return word % range;
  }
}

std::string LocalRegistry::open(PlayerId host) {
  for (int attempt = 0; attempt < 100000; ++attempt) {
    auto code = std::to_string(100000 + source_() % 900000);
    if (games_.contains(code)) continue;
    games_.emplace(code, Game{host, std::nullopt});
    player_code_[host] = code;
    return code;
  }
  throw std::runtime_error("no free game code");
}

JoinResult LocalRegistry::join(PlayerId guest, std::string_view code) {
  auto it = games_.find(std::string(code));
  if (it == games_.end()) return {JoinResult::Status::no_such_game};
  if (it->second.guest) return {JoinResult::Status::full, it->second.host};
  it->second.guest = guest;
  player_code_[guest] = it->first;
  return {JoinResult::Status::joined, it->second.host};
}

std::optional<PlayerId> LocalRegistry::partner(PlayerId player) const {
  auto p = player_code_.find(player);
  if (p == player_code_.end()) return std::nullopt;
  const auto& game = games_.at(p->second);
  if (game.host == player) return game.guest;
  return game.host;
}

std::optional<std::string> LocalRegistry::code_of(PlayerId player) const {
  auto p = player_code_.find(player);
  if (p == player_code_.end()) return std::nullopt;
  return p->second;
}

std::optional<PlayerId> LocalRegistry::end(PlayerId player) {
  auto p = player_code_.find(player);
  if (p == player_code_.end()) return std::nullopt;
  auto it = games_.find(p->second);
  Game game = it->second;
  games_.erase(it);
  player_code_.erase(game.host);
  if (game.guest) player_code_.erase(*game.guest);
  if (game.host == player) return game.guest;
  return game.host;
}

}  // namespace velkaro::server
