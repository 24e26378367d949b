// A pool of games shared by several server processes ("nodes"). Codes live in
// a key-value store that refuses to create a key twice; messages for a player
// on another node go to that node as a note. The transport is behind Exchange,
// so this logic runs without a network in tests.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/exchange.h"
#include "server/pairing.h"
#include "server/rate_limit.h"
#include "server/registry.h"

namespace server {

// Local connections have small ids; a player on another node is seen here
// through a stand-in id from this range upwards.
constexpr PlayerId FIRST_REMOTE_ID = PlayerId{1} << 62;

class SharedRegistry final : public GameRegistry {
 public:
  // A node not heard from for `silence_limit` is taken for dead.
  SharedRegistry(Exchange& exchange, std::string node, CodeSource source = secure_code_number,
                 Clock::duration silence_limit = std::chrono::seconds(3))
      : exchange_(exchange), node_(std::move(node)), source_(std::move(source)), silence_limit_(silence_limit) {}

  // The answer comes once the store has answered; it finds the game as the
  // registry has it by then (the host may have left meanwhile).
  void open(PlayerId host, Opened done) override;
  void join(PlayerId guest, std::string_view code, Joined done) override;
  std::optional<PlayerId> partner(PlayerId player) const override { return pairs_.partner(player); }
  std::optional<std::string> code_of(PlayerId player) const override { return pairs_.code_of(player); }
  std::optional<PlayerId> end(PlayerId player) override;
  std::size_t games() const override { return pairs_.size(); }

  const std::string& node() const { return node_; }
  bool remote(PlayerId id) const { return id >= FIRST_REMOTE_ID; }
  // Sends one wire message to a player on another node.
  void forward(PlayerId to, const std::string& wire);

  // What a note from another node asks of this one.
  struct Delivery {
    PlayerId to;
    std::string wire;
  };
  // Reads a note; returns the wire messages to hand to local connections.
  std::vector<Delivery> receive(std::string_view note);

  // Liveness: a node was heard from now. This node's own beats, heard back,
  // say that its link to the others holds: no one is taken for dead on the
  // strength of a silence that was this node's own.
  void heard(const std::string& node, Clock::time_point now);
  // The work of every beat: erases again the codes of games that ended while
  // the store was out of reach; and once some node has died (and once after
  // start, for nodes that died before), the living node with the lowest name
  // sweeps the store of the codes whose players were all on dead nodes.
  void tend(Clock::time_point now);
  // Told how many codes each sweep freed, when it freed any.
  void on_swept(std::function<void(std::size_t)> told) { swept_ = std::move(told); }
  std::size_t unfreed() const { return unfreed_.size(); }
  // Local players whose partner's node has been silent for `timeout`.
  std::vector<PlayerId> orphans(Clock::time_point now, Clock::duration timeout) const;

 private:
  struct Remote {
    std::string node;
    PlayerId id;
  };
  PlayerId stand_in(const std::string& node, PlayerId id);
  void try_code(PlayerId host, int attempt, Opened done);
  void claim(PlayerId host, int attempt, const std::string& code, Opened done);
  // The code was taken: it is taken over when every node its game names is dead.
  void reclaim(PlayerId host, int attempt, const std::string& code, Opened done);
  void look_up(PlayerId guest, std::string code, int attempt, Joined done);
  // The store took the guest into the game: seats it here and tells the host's node.
  JoinResult seat(PlayerId guest, const std::string& code, const std::string& host_node, PlayerId host_id,
                  std::uint64_t revision);
  // This node's own beats have come back, without a gap, for the silence limit.
  bool link_steady(Clock::time_point now) const;
  bool dead(const std::string& node, Clock::time_point now) const;
  // A stored game (its words) whose players are all on dead nodes.
  bool abandoned(const std::vector<std::string>& game) const;
  // Erases the code of a game that `mine` (a local player) was in, as long as
  // the store still holds that game; kept for a retry when out of reach.
  void free_code(const std::string& code, PlayerId mine, std::uint64_t revision, int attempt);
  void free_if_ours(const std::string& code, PlayerId mine, int attempt);
  void retry_frees();
  void sweep();
  void sweep_some();
  void forget_retired();
  void drop_game(const std::string& code);

  Exchange& exchange_;
  std::string node_;
  CodeSource source_;
  Clock::duration silence_limit_;
  Pairings pairs_;
  std::unordered_map<PlayerId, Remote> remotes_;
  std::map<std::pair<std::string, PlayerId>, PlayerId> stand_ins_;
  std::vector<PlayerId> retired_;                               // stand-ins kept for the messages that follow an end
  std::unordered_map<PlayerId, std::string> ended_by_partner_;  // local player -> code
  std::unordered_map<std::string, Clock::time_point> last_heard_;
  std::unordered_map<std::string, std::uint64_t> revisions_;  // code -> its stored revision, as last written here
  std::unordered_map<std::string, PlayerId> unfreed_;         // code -> the local player whose ended game it was
  Clock::time_point self_heard_{};                            // this node's last beat heard back
  Clock::time_point self_since_{};                            // since when its beats have come back without a gap
  bool sweep_due_ = true;                                     // the first sweep, once the link has held
  bool sweeping_ = false;
  static constexpr int SWEEP_PER_BEAT = 256;
  std::deque<std::pair<std::string, std::uint64_t>> to_sweep_;  // abandoned codes and their revisions
  std::size_t sweep_in_flight_ = 0;
  std::size_t sweep_freed_ = 0;
  std::function<void(std::size_t)> swept_;
  PlayerId next_remote_ = FIRST_REMOTE_ID;
};

}  // namespace server
