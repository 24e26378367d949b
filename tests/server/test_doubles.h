// Stand-ins for the network in the server's unit tests: a store and note
// queue in memory whose answers the test may hold back, and an outbox that
// records what the relay sends.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/exchange.h"
#include "server/registry.h"
#include "server/relay.h"

namespace server::doubles {

struct Store {
  struct Slot {
    std::string value;
    std::uint64_t revision = 0;
    bool present = false;
  };
  std::map<std::string, Slot> slots;
  std::uint64_t next = 1;
  std::deque<std::pair<std::string, std::string>> notes;  // to node, note
};

// Answers at once, or, while `hold` is set, only when the test releases them:
// each call reaches the store when released, in the order made.
class FakeExchange final : public Exchange {
 public:
  explicit FakeExchange(Store& store) : store_(store) {}
  bool hold = false;
  // Lets the oldest held call reach the store and answer; false if none is held.
  bool release() {
    if (held_.empty()) return false;
    auto call = std::move(held_.front());
    held_.pop_front();
    call();
    return true;
  }
  void release_all() {
    while (release()) {
    }
  }
  std::size_t held() const { return held_.size(); }

  // While `unreachable`, every call answers that the store could not be asked.
  bool unreachable = false;

  void create(const std::string& key, const std::string& value, std::function<void(Written)> done) override {
    run([=, this] {
      if (unreachable) return done({});
      auto& slot = store_.slots[key];
      if (slot.present) return done({Put::Taken});
      slot = {value, store_.next++, true};
      done({Put::Done, slot.revision});
    });
  }
  void get(const std::string& key, std::function<void(Found)> done) override {
    run([=, this] { done(unreachable ? Found{std::nullopt, false} : Found{now(key)}); });
  }
  void update(const std::string& key, const std::string& value, std::uint64_t revision,
              std::function<void(Written)> done) override {
    run([=, this] {
      if (unreachable) return done({});
      auto& slot = store_.slots[key];
      if (!slot.present || slot.revision != revision) return done({Put::Taken});
      slot = {value, store_.next++, true};
      done({Put::Done, slot.revision});
    });
  }
  void erase(const std::string& key, std::uint64_t revision, std::function<void(Put)> done) override {
    run([=, this] {
      if (unreachable) return done(Put::Failed);
      auto& slot = store_.slots[key];
      if (slot.revision != revision) return done(Put::Taken);
      slot = {"", store_.next++, false};
      done(Put::Done);
    });
  }
  void list(std::function<void(Listing)> done) override {
    run([=, this] {
      if (unreachable) return done(std::nullopt);
      std::vector<std::pair<std::string, Entry>> out;
      for (const auto& [key, slot] : store_.slots)
        if (slot.present) out.emplace_back(key, Entry{slot.value, slot.revision});
      done(out);
    });
  }
  void publish(const std::string& node, const std::string& note) override { store_.notes.emplace_back(node, note); }
  // What the store holds now, without waiting.
  std::optional<Entry> now(const std::string& key) const {
    auto it = store_.slots.find(key);
    if (it == store_.slots.end() || !it->second.present) return std::nullopt;
    return Entry{it->second.value, it->second.revision};
  }

 private:
  void run(std::function<void()> call) {
    if (hold)
      held_.push_back(std::move(call));
    else
      call();
  }
  Store& store_;
  std::deque<std::function<void()>> held_;
};

// The answer of a registry whose store answers at once.
inline std::string open_now(GameRegistry& games, PlayerId host) {
  std::optional<std::string> code;
  games.open(host, [&](std::string c) { code = std::move(c); });
  EXPECT_TRUE(code) << "no answer";
  return code.value_or("");
}

inline JoinResult join_now(GameRegistry& games, PlayerId guest, const std::string& code) {
  std::optional<JoinResult> result;
  games.join(guest, code, [&](JoinResult r) { result = r; });
  EXPECT_TRUE(result) << "no answer";
  return result.value_or(JoinResult{JoinResult::Status::Full});
}

struct Recorder : Outbox {
  std::map<PlayerId, std::vector<std::string>> sent;
  std::vector<PlayerId> closed;
  std::vector<std::string> logged;
  void send(PlayerId to, std::string wire) override { sent[to].push_back(std::move(wire)); }
  void close(PlayerId who) override { closed.push_back(who); }
  void log(std::string line) override { logged.push_back(std::move(line)); }
  // What `who` received since the last look.
  std::vector<std::string> take(PlayerId who) { return std::exchange(sent[who], {}); }
};

}  // namespace server::doubles
