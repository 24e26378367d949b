#include "server/shared_registry.h"

#include <charconv>
#include <sstream>

namespace server {

namespace {
// The stored value of a code: "HOSTNODE HOSTID", then " GUESTNODE GUESTID" once joined.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::optional<PlayerId> id_of(const std::string& text) {
  PlayerId value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

void SharedRegistry::forget_retired() {
  for (auto id : retired_) {
    auto it = remotes_.find(id);
    if (it == remotes_.end()) continue;
    stand_ins_.erase({it->second.node, it->second.id});
    remotes_.erase(it);
  }
  retired_.clear();
}

PlayerId SharedRegistry::stand_in(const std::string& node, PlayerId id) {
  auto key = std::make_pair(node, id);
  if (auto it = stand_ins_.find(key); it != stand_ins_.end()) return it->second;
  auto local = next_remote_++;
  stand_ins_.emplace(key, local);
  remotes_.emplace(local, Remote{node, id});
  return local;
}

void SharedRegistry::open(PlayerId host, Opened done) {
  forget_retired();
  ended_by_partner_.erase(host);
  try_code(host, 0, std::move(done));
}

void SharedRegistry::try_code(PlayerId host, int attempt, Opened done) {
  for (; attempt < 1000; ++attempt) {
    auto code = std::to_string(100000 + source_() % 900000);
    if (pairs_.contains(code)) continue;
    exchange_.create(code, node_ + " " + std::to_string(host),
                     [this, host, attempt, code, done = std::move(done)](Put put) mutable {
                       if (put == Put::Taken) return try_code(host, attempt + 1, std::move(done));
                       if (put == Put::Failed) return done({});
                       pairs_.add(code, host);
                       done(code);
                     });
    return;
  }
  done({});
}

void SharedRegistry::join(PlayerId guest, std::string_view code, Joined done) {
  forget_retired();
  ended_by_partner_.erase(guest);
  look_up(guest, std::string(code), 0, std::move(done));
}

void SharedRegistry::look_up(PlayerId guest, std::string code, int attempt, Joined done) {
  if (attempt == 3) return done({JoinResult::Status::Full});
  exchange_.get(
      code, [this, guest, code, attempt, done = std::move(done)](std::optional<Exchange::Entry> entry) mutable {
        if (!entry) return done({JoinResult::Status::NoSuchGame});
        auto w = words(entry->value);
        if (w.size() != 2) return done({JoinResult::Status::Full});
        auto host_id = id_of(w[1]);
        if (!host_id) return done({JoinResult::Status::NoSuchGame});
        bool here = w[0] == node_;
        if (here && !pairs_.contains(code)) return done({JoinResult::Status::NoSuchGame});
        if (!here) {
          // A host on a dead node has no game any more; its code is set free.
          auto heard = last_heard_.find(w[0]);
          auto since = heard == last_heard_.end() ? started_ : heard->second;
          if (Clock::now() - since >= silence_limit_) {
            exchange_.erase(code);
            return done({JoinResult::Status::NoSuchGame});
          }
        }
        auto value = entry->value + " " + node_ + " " + std::to_string(guest);
        exchange_.update(
            code, value, entry->revision,
            [this, guest, code, attempt, node = w[0], id = *host_id, done = std::move(done)](bool stored) mutable {
              if (!stored) return look_up(guest, code, attempt + 1, std::move(done));  // someone moved first
              done(seat(guest, code, node, id));
            });
      });
}

JoinResult SharedRegistry::seat(PlayerId guest, const std::string& code, const std::string& host_node,
                                PlayerId host_id) {
  if (host_node == node_) {
    // The host may have left while the store answered; its end erases the
    // key after this update, so the store holds no game either.
    const auto* game = pairs_.find(code);
    if (!game || game->host != host_id || game->guest) return {JoinResult::Status::NoSuchGame};
    pairs_.seat(code, guest);
    return {JoinResult::Status::Joined, host_id};
  }
  auto host = stand_in(host_node, host_id);
  pairs_.add(code, host, guest);
  exchange_.publish(host_node,
                    "join " + code + " " + std::to_string(host_id) + " " + node_ + " " + std::to_string(guest));
  if (!last_heard_.contains(host_node)) last_heard_[host_node] = Clock::now();
  return {JoinResult::Status::Joined, host};
}

void SharedRegistry::drop_game(const std::string& code) {
  auto game = pairs_.remove(code);
  if (!game) return;
  for (auto id : {std::optional<PlayerId>(game->host), game->guest})
    if (id && remote(*id)) retired_.push_back(*id);
}

std::optional<PlayerId> SharedRegistry::end(PlayerId player) {
  forget_retired();
  auto code = pairs_.code_of(player);
  if (!code) return std::nullopt;
  auto other = Pairings::other(*pairs_.find(*code), player);
  exchange_.erase(*code);
  if (other && remote(*other)) {
    const auto& r = remotes_.at(*other);
    exchange_.publish(r.node, "end " + std::to_string(r.id) + " " + *code);
  }
  drop_game(*code);
  return other;
}

void SharedRegistry::forward(PlayerId to, const std::string& wire) {
  auto it = remotes_.find(to);
  if (it == remotes_.end()) return;
  // The code travels along so that a message late for a game that is over is
  // dropped; "-" marks the words that follow an end (the game is gone here).
  auto code = code_of(to);
  std::string_view tag = code ? std::string_view(*code) : std::string_view("-");
  exchange_.publish(it->second.node, "msg " + std::to_string(it->second.id) + " " + std::string(tag) + "\n" + wire);
}

std::vector<SharedRegistry::Delivery> SharedRegistry::receive(std::string_view note) {
  std::vector<Delivery> out;
  auto newline = note.find('\n');
  auto head = words(note.substr(0, newline));
  if (head.empty()) return out;
  if (head[0] == "msg" && head.size() >= 2 && newline != std::string_view::npos) {
    auto to = id_of(head[1]);
    if (!to || remote(*to)) return out;
    std::string code = head.size() >= 3 ? head[2] : "-";
    auto current = code_of(*to);
    auto ended = ended_by_partner_.find(*to);
    bool in_game = current && *current == code;
    bool just_ended = code == "-" && ended != ended_by_partner_.end();
    std::string wire(note.substr(newline + 1));
    if (just_ended && wire == "quit\r\n") ended_by_partner_.erase(ended);  // always the last word
    if (in_game || just_ended) out.push_back({*to, std::move(wire)});
    return out;
  }
  if (head[0] == "join" && head.size() == 5) {
    const auto& code = head[1];
    auto host = id_of(head[2]);
    auto guest = id_of(head[4]);
    if (!host || !guest) return out;
    const auto* game = pairs_.find(code);
    if (game && game->host == *host && !game->guest) {
      auto proxy = stand_in(head[3], *guest);
      pairs_.seat(code, proxy);
      if (!last_heard_.contains(head[3])) last_heard_[head[3]] = Clock::now();
      return out;
    }
    // The game ended before the guest's note came: the guest hears it left.
    auto to = "msg " + head[4] + " -\n";
    exchange_.publish(head[3], "end " + head[4] + " " + code);
    exchange_.publish(head[3], to + "speak|Your friend has left the game.\r\n");
    exchange_.publish(head[3], to + "quit\r\n");
    return out;
  }
  if (head[0] == "end" && head.size() == 3) {
    auto who = id_of(head[1]);
    if (!who || remote(*who)) return out;
    auto current = code_of(*who);
    if (!current || *current != head[2]) return out;
    forget_retired();
    drop_game(head[2]);
    ended_by_partner_[*who] = head[2];
    return out;
  }
  return out;
}

void SharedRegistry::heard(const std::string& node, Clock::time_point now) { last_heard_[node] = now; }

std::vector<PlayerId> SharedRegistry::orphans(Clock::time_point now, Clock::duration timeout) const {
  std::vector<PlayerId> out;
  for (const auto& [code, game] : pairs_.all()) {
    if (!game.guest) continue;
    PlayerId far = remote(game.host) ? game.host : *game.guest;
    PlayerId near = remote(game.host) ? *game.guest : game.host;
    if (!remote(far)) continue;
    auto node = remotes_.at(far).node;
    auto heard = last_heard_.find(node);
    if (heard == last_heard_.end() || now - heard->second >= timeout) out.push_back(near);
  }
  return out;
}

}  // namespace server
