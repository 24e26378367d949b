// The store over a NATS server: codes in a JetStream key-value bucket, notes
// on one subject per node, and a heartbeat subject every node listens to.
// Its calls wait for the NATS server: the program makes them off its loop
// (OffLoopExchange).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "server/exchange.h"

namespace server {

class NatsExchange final : public BlockingStore {
 public:
  // Called on the client's own threads; the receiver hands the work to its loop.
  using NoteHandler = std::function<void(std::string note)>;
  using HeartbeatHandler = std::function<void(std::string node)>;
  // A join let through on a node, from a client address.
  using JoinHandler = std::function<void(std::string node, std::string address)>;

  // Connects, binds (or makes) the bucket and subscribes. Returns nothing and
  // says why in `why` (when given) when the NATS server cannot be used.
  static std::unique_ptr<NatsExchange> connect(const std::string& url, const std::string& node, NoteHandler notes,
                                               HeartbeatHandler beats, JoinHandler joins, std::string* why = nullptr);
  ~NatsExchange() override;

  Written create(const std::string& key, const std::string& value) override;
  Found get(const std::string& key) override;
  Written update(const std::string& key, const std::string& value, std::uint64_t revision) override;
  Put erase(const std::string& key, std::uint64_t revision) override;
  Listing list() override;
  void publish(const std::string& node, const std::string& note) override;
  // Tells every node this one is alive.
  void beat();
  // Tells every node that this one let a join from `address` through.
  void join_counted(const std::string& address);
  // Waits until what was published has reached the NATS server.
  void flush();

  struct Handles;

 private:
  NatsExchange() = default;
  bool linked() const;
  std::unique_ptr<Handles> h_;
  std::string node_;
  NoteHandler notes_;
  HeartbeatHandler beats_;
  JoinHandler joins_;
};

// A random name for this process among the nodes.
std::string new_node_name();

}  // namespace server
