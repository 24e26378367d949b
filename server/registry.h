// The pool of games: who hosts which code, who has joined whom.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/pairing.h"

namespace server {

struct JoinResult {
  enum class Status { Joined, NoSuchGame, Full };
  Status status;
  PlayerId host = 0;
};

// The games this server knows of. The one-process server keeps them in memory
// (LocalRegistry); a pool shared by several processes is another implementation.
// Opening and joining may wait for a store elsewhere: they answer through a
// callback on the caller's thread, at once or later; the rest answers at once.
class GameRegistry {
 public:
  using Opened = std::function<void(std::string code)>;
  using Joined = std::function<void(JoinResult)>;
  virtual ~GameRegistry() = default;
  // Opens a game hosted by `host` (who must be in none) and answers its code,
  // or an empty text when no code could be had (a shared store out of reach).
  virtual void open(PlayerId host, Opened done) = 0;
  // Puts `guest` (in no game) into the game with `code`.
  virtual void join(PlayerId guest, std::string_view code, Joined done) = 0;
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
  // Both answer before they return.
  void open(PlayerId host, Opened done) override { done(open(host)); }
  void join(PlayerId guest, std::string_view code, Joined done) override { done(join(guest, code)); }
  std::string open(PlayerId host);
  JoinResult join(PlayerId guest, std::string_view code);
  std::optional<PlayerId> partner(PlayerId player) const override { return pairs_.partner(player); }
  std::optional<std::string> code_of(PlayerId player) const override { return pairs_.code_of(player); }
  std::optional<PlayerId> end(PlayerId player) override;
  std::size_t games() const override { return pairs_.size(); }

 private:
  CodeSource source_;
  Pairings pairs_;
};

}  // namespace server
