// Who hosts which code and who is whose partner: the bookkeeping both the
// in-memory and the shared pool of games keep on the loop thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

using PlayerId = std::uint64_t;

class Pairings {
 public:
  struct Game {
    PlayerId host;
    std::optional<PlayerId> guest;
  };

  bool contains(const std::string& code) const { return games_.contains(code); }
  // The game with `code`, or nothing.
  const Game* find(const std::string& code) const;
  // Records a game with its host alone (or with a guest already, for a game
  // whose host is elsewhere).
  void add(const std::string& code, PlayerId host, std::optional<PlayerId> guest = std::nullopt);
  // Seats `guest` in the game with `code`, which must exist.
  void seat(const std::string& code, PlayerId guest);
  std::optional<PlayerId> partner(PlayerId player) const;
  std::optional<std::string> code_of(PlayerId player) const;
  // Forgets the game and both its players; returns what it was.
  std::optional<Game> remove(const std::string& code);
  // The partner of `player` in the game it is in (none if it is in none).
  static std::optional<PlayerId> other(const Game& game, PlayerId player);
  std::size_t size() const { return games_.size(); }
  const std::unordered_map<std::string, Game>& all() const { return games_; }

 private:
  std::unordered_map<std::string, Game> games_;
  std::unordered_map<PlayerId, std::string> player_code_;
};

}  // namespace server
