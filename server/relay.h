// The server's conduct towards its clients, apart from the network.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/rate_limit.h"
#include "server/registry.h"

namespace server {

// Where the relay's decisions go: the network layer, or a recorder in tests.
class Outbox {
 public:
  virtual ~Outbox() = default;
  // Queues one whole wire message (text and CR LF) for the connection.
  virtual void send(PlayerId to, std::string wire) = 0;
  // Closes the connection once what is queued has been written.
  virtual void close(PlayerId who) = 0;
  virtual void log(std::string line) = 0;
  // A join from this address was let through here; servers sharing a pool
  // tell each other, so the limit per address holds across all of them.
  virtual void join_counted(const std::string& address) { (void)address; }
};

struct Limits {
  std::size_t max_connections = 1000;
  std::size_t max_per_address = 20;
  std::size_t joins_per_minute = 5;          // per connection
  std::size_t address_joins_per_minute = 5;  // per client address, all its connections
  std::size_t max_held_bytes = 65536;        // lines a client sends while its "new" or "join" waits for an answer
};

class Relay {
 public:
  Relay(GameRegistry& games, Outbox& out, Limits limits = {});

  // Lines from a client whose "new" or "join" awaits the registry's answer wait
  // behind it, and so does its going: the client sees what it would if the
  // answer had come at once.

  // A new connection. Returns false (after telling the client why and asking
  // for its connection to be closed) when a connection cap is reached.
  bool admit(PlayerId who, const std::string& address);
  // One line from the client, without its line feed.
  void line(PlayerId who, std::string_view text, Clock::time_point now);
  // The connection is gone (closed by the client or by the server).
  void gone(PlayerId who, std::string_view reason);
  // The player's partner vanished without a word (its server died): the player
  // is told the friend has left, and its game ends.
  void partner_lost(PlayerId who);
  // Another server of the pool let a join from this address through: it
  // counts here too.
  void join_elsewhere(const std::string& address, Clock::time_point now);
  // Tells every client that the server stops, and closes every connection.
  void shutdown();

  std::size_t connections() const { return address_.size(); }
  std::size_t games() const { return games_.games(); }
  std::uint64_t lines_relayed() const { return lines_relayed_; }

 private:
  void say(PlayerId to, std::string_view message);
  void open(PlayerId who);
  void join(PlayerId who, std::string_view code_text, Clock::time_point now);
  void refuse_join(PlayerId who, std::string_view why);
  void joined(PlayerId who, const std::string& code, JoinResult result);
  // The registry answered: the lines held meanwhile are handled, in order.
  void resume(PlayerId who);
  // Ends the player's game; a partner still in it hears that the friend has left.
  void leave(PlayerId who);
  // The log names a game by a number of this process's own: its code is the
  // key to it and never written down.
  std::string game_name(const std::string& code);
  std::string game_ended(const std::string& code);

  GameRegistry& games_;
  Outbox& out_;
  Limits limits_;
  std::unordered_map<PlayerId, std::string> address_;
  std::unordered_map<std::string, std::size_t> per_address_;
  RateLimiter joins_by_connection_;
  RateLimiter joins_by_address_;
  struct Held {
    std::deque<std::pair<std::string, Clock::time_point>> lines;
    std::size_t bytes = 0;
    std::optional<std::string> gone;  // the connection closed meanwhile, and why
  };
  std::unordered_map<PlayerId, Held> waiting_;  // connections whose request is in flight
  std::unordered_map<std::string, std::uint64_t> game_numbers_;
  std::uint64_t next_game_number_ = 1;
  std::uint64_t lines_relayed_ = 0;
};

}  // namespace server
