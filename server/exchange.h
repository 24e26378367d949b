// What a shared pool of games needs from its transport: a key-value store
// that refuses to create a key twice, and notes to other nodes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace server {

struct StoreEntry {
  std::string value;
  std::uint64_t revision = 0;
};
enum class Put { Done, Taken, Failed };

// The store's answers come later, through callbacks on the caller's thread:
// a round trip to the store must not hold up the other connections.
class Exchange {
 public:
  using Entry = StoreEntry;
  using Put = server::Put;
  virtual ~Exchange() = default;
  // Stores the value only if the key is absent (or was erased).
  virtual void create(const std::string& key, const std::string& value, std::function<void(Put)> done) = 0;
  virtual void get(const std::string& key, std::function<void(std::optional<Entry>)> done) = 0;
  // Stores the value only if the key is still at `revision`.
  virtual void update(const std::string& key, const std::string& value, std::uint64_t revision,
                      std::function<void(bool)> done) = 0;
  // Erases the key; nothing waits for it.
  virtual void erase(const std::string& key) = 0;
  // Sends a note to another node; notes from one node to another keep their order.
  virtual void publish(const std::string& node, const std::string& note) = 0;
};

// The same store as calls that wait for their answer (the NATS client's),
// for a worker thread to make.
class BlockingStore {
 public:
  virtual ~BlockingStore() = default;
  virtual Put create(const std::string& key, const std::string& value) = 0;
  virtual std::optional<StoreEntry> get(const std::string& key) = 0;
  virtual bool update(const std::string& key, const std::string& value, std::uint64_t revision) = 0;
  virtual void erase(const std::string& key) = 0;
  // Does not wait: notes are queued by the client.
  virtual void publish(const std::string& node, const std::string& note) = 0;
};

}  // namespace server
