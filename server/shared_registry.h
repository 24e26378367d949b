// A pool of games shared by several server processes ("nodes"). Codes live in
// a key-value store that refuses to create a key twice; messages for a player
// on another node go to that node as a note. The transport is behind Exchange,
// so this logic runs without a network in tests.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rate_limit.h"
#include "registry.h"

namespace velkaro::server {

class Exchange {
 public:
  struct Entry {
    std::string value;
    std::uint64_t revision = 0;
  };
  enum class Put { done, taken, failed };
  virtual ~Exchange() = default;
  // Stores the value only if the key is absent (or was erased).
  virtual Put create(const std::string& key, const std::string& value) = 0;
  virtual std::optional<Entry> get(const std::string& key) = 0;
  // Stores the value only if the key is still at `revision`.
  virtual bool update(const std::string& key, const std::string& value, std::uint64_t revision) = 0;
  virtual void erase(const std::string& key) = 0;
  // Sends a note to another node; notes from one node to another keep their order.
  virtual void publish(const std::string& node, const std::string& note) = 0;
};

// Local connections have small ids; a player on another node is seen here
// through a stand-in id from this range upwards.
constexpr PlayerId first_remote_id = PlayerId{1} << 62;

class SharedRegistry final : public GameRegistry {
 public:
  // A node not heard from for `silence_limit` is taken for dead.
  SharedRegistry(Exchange& exchange, std::string node, CodeSource source = secure_code_number,
                 Clock::duration silence_limit = std::chrono::seconds(3))
      : exchange_(exchange),
        node_(std::move(node)),
        source_(std::move(source)),
        silence_limit_(silence_limit),
        started_(Clock::now()) {}

  std::string open(PlayerId host) override;
  JoinResult join(PlayerId guest, std::string_view code) override;
  std::optional<PlayerId> partner(PlayerId player) const override;
  std::optional<std::string> code_of(PlayerId player) const override;
  std::optional<PlayerId> end(PlayerId player) override;
  std::size_t games() const override { return games_.size(); }

  const std::string& node() const { return node_; }
  bool remote(PlayerId id) const { return id >= first_remote_id; }
  // Sends one wire message to a player on another node.
  void forward(PlayerId to, const std::string& wire);

  // What a note from another node asks of this one.
  struct Delivery {
    PlayerId to;
    std::string wire;
  };
  // Reads a note; returns the wire messages to hand to local connections.
  std::vector<Delivery> receive(std::string_view note);

  // Liveness: a node was heard from now.
  void heard(const std::string& node, Clock::time_point now);
  // Local players whose partner's node has been silent for `timeout`.
  std::vector<PlayerId> orphans(Clock::time_point now, Clock::duration timeout) const;

 private:
  struct Game {
    PlayerId host;
    std::optional<PlayerId> guest;
  };
  struct Remote {
    std::string node;
    PlayerId id;
  };
  PlayerId stand_in(const std::string& node, PlayerId id);
  void forget_retired();
  void drop_game(const std::string& code);

  Exchange& exchange_;
  std::string node_;
  CodeSource source_;
  Clock::duration silence_limit_;
  std::unordered_map<std::string, Game> games_;
  std::unordered_map<PlayerId, std::string> player_code_;
  std::unordered_map<PlayerId, Remote> remotes_;
  std::map<std::pair<std::string, PlayerId>, PlayerId> stand_ins_;
  std::vector<PlayerId> retired_;  // stand-ins kept for the messages that follow an end
  std::unordered_map<PlayerId, std::string> ended_by_partner_;  // local player -> code
  std::unordered_map<std::string, Clock::time_point> last_heard_;
  Clock::time_point started_;
  PlayerId next_remote_ = first_remote_id;
};

}  // namespace velkaro::server
