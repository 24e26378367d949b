// What a shared pool of games needs from its transport: a key-value store
// that refuses to create a key twice, and notes to other nodes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct StoreEntry {
  std::string value;
  std::uint64_t revision = 0;
};
enum class Put { Done, Taken, Failed };
// A write's answer: Taken when the key was not as required (present for a
// create, moved past the revision for an update or erase); the revision the
// write made when Done.
struct Written {
  Put put = Put::Failed;
  std::uint64_t revision = 0;
};
// A read's answer: `reached` is false when the store could not be asked, so
// that "no such key" and "no answer" are told apart.
struct Found {
  std::optional<StoreEntry> entry;
  bool reached = true;
};

// Every key the store holds with its entry, or nothing when it could not be read whole.
using Listing = std::optional<std::vector<std::pair<std::string, StoreEntry>>>;

// The store's answers come later, through callbacks on the caller's thread:
// a round trip to the store must not hold up the other connections.
class Exchange {
 public:
  using Entry = StoreEntry;
  using Put = server::Put;
  virtual ~Exchange() = default;
  // Stores the value only if the key is absent (or was erased).
  virtual void create(const std::string& key, const std::string& value, std::function<void(Written)> done) = 0;
  virtual void get(const std::string& key, std::function<void(Found)> done) = 0;
  // Stores the value only if the key is still at `revision`.
  virtual void update(const std::string& key, const std::string& value, std::uint64_t revision,
                      std::function<void(Written)> done) = 0;
  // Erases the key only if it is still at `revision`: a process that was cut
  // off for a while never erases a code someone has taken since.
  virtual void erase(const std::string& key, std::uint64_t revision, std::function<void(Put)> done) = 0;
  virtual void list(std::function<void(Listing)> done) = 0;
  // Sends a note to another node; notes from one node to another keep their order.
  virtual void publish(const std::string& node, const std::string& note) = 0;
};

// The same store as calls that wait for their answer (the NATS client's),
// for a worker thread to make.
class BlockingStore {
 public:
  virtual ~BlockingStore() = default;
  virtual Written create(const std::string& key, const std::string& value) = 0;
  virtual Found get(const std::string& key) = 0;
  virtual Written update(const std::string& key, const std::string& value, std::uint64_t revision) = 0;
  virtual Put erase(const std::string& key, std::uint64_t revision) = 0;
  virtual Listing list() = 0;
  // Does not wait: notes are queued by the client.
  virtual void publish(const std::string& node, const std::string& note) = 0;
};

}  // namespace server
