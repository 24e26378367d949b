// The pool of games: who hosts which code, who has joined whom.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velkaro::server {

using PlayerId = std::uint64_t;

struct JoinResult {
  enum class Status { joined, no_such_game, full };
  Status status;
  PlayerId host = 0;
};

// The games this server knows of. The one-process server keeps them in memory
// (LocalRegistry); a pool shared by several processes is another implementation.
class GameRegistry {
 public:
  virtual ~GameRegistry() = default;
  // Opens a game hosted by `host` (who must be in none) and returns its code,
  // or an empty text when no code could be had (a shared store out of reach).
  virtual std::string open(PlayerId host) = 0;
  // Puts `guest` (in no game) into the game with `code`.
  virtual JoinResult join(PlayerId guest, std::string_view code) = 0;
  virtual std::optional<PlayerId> partner(PlayerId player) const = 0;
  virtual std::optional<std::string> code_of(PlayerId player) const = 0;
  // Ends the player's game, if any; returns the partner who was in it.
  virtual std::optional<PlayerId> end(PlayerId player) = 0;
  virtual std::size_t games() const = 0;
};

// Draws a number from 0 to 899999; the code is that number plus 100000, so
// codes have six digits and no leading zero.
using CodeSource = std::function<std::uint32_t()>;

// Numbers from the operating system's cryptographic random source.
std::uint32_t secure_code_number();

class LocalRegistry final : public GameRegistry {
 public:
  explicit LocalRegistry(CodeSource source = secure_code_number) : source_(std::move(source)) {}
  std::string open(PlayerId host) override;
  JoinResult join(PlayerId guest, std::string_view code) override;
  std::optional<PlayerId> partner(PlayerId player) const override;
  std::optional<std::string> code_of(PlayerId player) const override;
  std::optional<PlayerId> end(PlayerId player) override;
  std::size_t games() const override { return games_.size(); }

 private:
  struct Game {
    PlayerId host;
    std::optional<PlayerId> guest;
  };
  CodeSource source_;
  std::unordered_map<std::string, Game> games_;
  std::unordered_map<PlayerId, std::string> player_code_;
};

}  // namespace velkaro::server
