/*
 * Keeps two maps in step: games by code, and the code of each seated player. Lookups by player go
 * through the second map into the first, so a player's entry must not outlive its game; add, seat
 * and remove therefore touch both maps.
 */
#include "server/pairing.h"

namespace server {

const Pairings::Game* Pairings::find(const std::string& code) const {
  auto it = games_.find(code);
  return it == games_.end() ? nullptr : &it->second;
}

void Pairings::add(const std::string& code, PlayerId host, std::optional<PlayerId> guest) {
  games_[code] = Game{host, guest};
  player_code_[host] = code;
  if (guest) player_code_[*guest] = code;
}

void Pairings::seat(const std::string& code, PlayerId guest) {
  games_.at(code).guest = guest;
  player_code_[guest] = code;
}

// Whoever is not the host is taken for the guest, so the player must be in the game; a host still
// alone gets nothing.
std::optional<PlayerId> Pairings::other(const Game& game, PlayerId player) {
  if (game.host == player) return game.guest;
  return game.host;
}

std::optional<PlayerId> Pairings::partner(PlayerId player) const {
  auto p = player_code_.find(player);
  if (p == player_code_.end()) return std::nullopt;
  return other(games_.at(p->second), player);
}

std::optional<std::string> Pairings::code_of(PlayerId player) const {
  auto p = player_code_.find(player);
  if (p == player_code_.end()) return std::nullopt;
  return p->second;
}

std::optional<Pairings::Game> Pairings::remove(const std::string& code) {
  auto it = games_.find(code);
  if (it == games_.end()) return std::nullopt;
  Game game = it->second;
  games_.erase(it);
  player_code_.erase(game.host);
  if (game.guest) player_code_.erase(*game.guest);
  return game;
}

}  // namespace server
