#include "server/shared_registry.h"

#include <charconv>
#include <sstream>
#include <utility>

namespace server {

namespace {
// The stored value of a code: "HOSTNODE HOSTID", then " GUESTNODE GUESTID" once joined.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole text must be a number that fits: "12" gives 12, while "", "12x" and "-1" give nothing.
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

// The attempt number travels through claim and reclaim and back, so one request makes at most 1000
// tries in all, whether a code is taken here or in the store. Then the answer is an empty code.
void SharedRegistry::try_code(PlayerId host, int attempt, Opened done) {
  for (; attempt < 1000; ++attempt) {
    auto code = std::to_string(100000 + source_() % 900000);
    if (pairs_.contains(code)) continue;
    return claim(host, attempt, code, std::move(done));
  }
  done({});
}

void SharedRegistry::claim(PlayerId host, int attempt, const std::string& code, Opened done) {
  exchange_.create(code, node_ + " " + std::to_string(host),
                   [this, host, attempt, code, done = std::move(done)](Written put) mutable {
                     if (put.put == Put::Taken) return reclaim(host, attempt, code, std::move(done));
                     if (put.put == Put::Failed) return done({});
                     // The game is recorded only once the store has the key; the revision is kept
                     // because erasing the key must name it.
                     pairs_.add(code, host);
                     revisions_[code] = put.revision;
                     done(code);
                   });
}

// A taken code may belong to a game whose nodes are dead. In that case its key is erased at the
// revision just read and the same code is claimed again; otherwise another code is drawn.
void SharedRegistry::reclaim(PlayerId host, int attempt, const std::string& code, Opened done) {
  if (attempt + 1 >= 1000) return done({});
  exchange_.get(code, [this, host, attempt, code, done = std::move(done)](Found found) mutable {
    if (!found.reached) return done({});
    if (!found.entry) return claim(host, attempt + 1, code, std::move(done));  // erased meanwhile
    if (!abandoned(words(found.entry->value))) return try_code(host, attempt + 1, std::move(done));
    exchange_.erase(code, found.entry->revision, [this, host, attempt, code, done = std::move(done)](Put put) mutable {
      if (put == Put::Failed) return done({});
      claim(host, attempt + 1, code, std::move(done));  // if another node took it first, it is theirs
    });
  });
}

void SharedRegistry::join(PlayerId guest, std::string_view code, Joined done) {
  forget_retired();
  ended_by_partner_.erase(guest);
  look_up(guest, std::string(code), 0, std::move(done));
}

// An update that fails starts over from a fresh read, so the value is judged anew: if another
// guest got in first, it now has four words and the answer is Full. Three lost rounds also end in
// Full.
void SharedRegistry::look_up(PlayerId guest, std::string code, int attempt, Joined done) {
  if (attempt == 3) return done({JoinResult::Status::Full});
  exchange_.get(code, [this, guest, code, attempt, done = std::move(done)](Found found) mutable {
    if (!found.entry) return done({JoinResult::Status::NoSuchGame});
    const auto& entry = *found.entry;
    auto w = words(entry.value);
    if (abandoned(w)) {
      // Its players' nodes are dead: there is no game any more, and the code is set free.
      exchange_.erase(code, entry.revision, [](Put) {});
      return done({JoinResult::Status::NoSuchGame});
    }
    if (w.size() != 2) return done({JoinResult::Status::Full});
    auto host_id = id_of(w[1]);
    if (!host_id) return done({JoinResult::Status::NoSuchGame});
    // The key names this node as host, yet the game is unknown here: the key has outlived it.
    if (w[0] == node_ && !pairs_.contains(code)) return done({JoinResult::Status::NoSuchGame});
    // For example, "n1 7" becomes "n1 7 n2 12" when player 12 of node n2 joins.
    auto value = entry.value + " " + node_ + " " + std::to_string(guest);
    exchange_.update(
        code, value, entry.revision,
        [this, guest, code, attempt, node = w[0], id = *host_id, done = std::move(done)](Written put) mutable {
          if (put.put != Put::Done) return look_up(guest, code, attempt + 1, std::move(done));  // someone moved first
          done(seat(guest, code, node, id, put.revision));
        });
  });
}

JoinResult SharedRegistry::seat(PlayerId guest, const std::string& code, const std::string& host_node, PlayerId host_id,
                                std::uint64_t revision) {
  if (host_node == node_) {
    // The host may have left while the store answered; its end erases the
    // key after this update, so the store holds no game either.
    const auto* game = pairs_.find(code);
    if (!game || game->host != host_id || game->guest) return {JoinResult::Status::NoSuchGame};
    pairs_.seat(code, guest);
    revisions_[code] = revision;
    return {JoinResult::Status::Joined, host_id};
  }
  auto host = stand_in(host_node, host_id);
  pairs_.add(code, host, guest);
  revisions_[code] = revision;
  exchange_.publish(host_node,
                    "join " + code + " " + std::to_string(host_id) + " " + node_ + " " + std::to_string(guest));
  // Starts the clock for a node not heard yet; without an entry, orphans would count it as silent
  // at once.
  if (!last_heard_.contains(host_node)) last_heard_[host_node] = Clock::now();
  return {JoinResult::Status::Joined, host};
}

void SharedRegistry::drop_game(const std::string& code) {
  auto game = pairs_.remove(code);
  revisions_.erase(code);
  if (!game) return;
  for (auto id : {std::optional<PlayerId>(game->host), game->guest})
    if (id && remote(*id)) retired_.push_back(*id);
}

std::optional<PlayerId> SharedRegistry::end(PlayerId player) {
  forget_retired();
  auto code = pairs_.code_of(player);
  if (!code) return std::nullopt;
  auto other = Pairings::other(*pairs_.find(*code), player);
  // The revision and the far partner's address are read before drop_game forgets the game.
  auto revision = revisions_.find(*code);
  auto written = revision == revisions_.end() ? 0 : revision->second;
  if (other && remote(*other)) {
    const auto& r = remotes_.at(*other);
    // This note has to go ahead of the caller's parting messages: it makes the partner's node
    // accept messages tagged "-", which is how forward marks them once the game is gone here.
    exchange_.publish(r.node, "end " + std::to_string(r.id) + " " + *code);
  }
  drop_game(*code);
  free_code(*code, player, written, 0);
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
    // A message passes if its code is that of the player's present game, or if it is tagged "-"
    // and the partner's end has been noted. One left over from an earlier game matches neither.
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
      // revisions_ still holds the number from before the guest's write; free_code finds that out
      // when it erases, and reads the key again.
      pairs_.seat(code, proxy);
      if (!last_heard_.contains(head[3])) last_heard_[head[3]] = Clock::now();
      return out;
    }
    // The game ended before the guest's note came: the guest hears it left.
    auto to = "msg " + head[4] + " -\n";
    // The end goes first, or the guest's node would drop the two messages tagged "-".
    exchange_.publish(head[3], "end " + head[4] + " " + code);
    exchange_.publish(head[3], to + "speak|Your friend has left the game.\r\n");
    exchange_.publish(head[3], to + "quit\r\n");
    return out;
  }
  if (head[0] == "end" && head.size() == 3) {
    auto who = id_of(head[1]);
    if (!who || remote(*who)) return out;
    auto current = code_of(*who);
    // The player may have ended this game too, or be in a newer one, which a late note must not
    // end.
    if (!current || *current != head[2]) return out;
    forget_retired();
    // Only the local record goes: the node that sent the end frees the code in the store.
    drop_game(head[2]);
    ended_by_partner_[*who] = head[2];
    return out;
  }
  return out;
}

void SharedRegistry::heard(const std::string& node, Clock::time_point now) {
  if (node != node_) {
    last_heard_[node] = now;
    return;
  }
  // A gap of more than half the limit breaks the run of beats heard back.
  if (self_heard_ == Clock::time_point{} || now - self_heard_ > silence_limit_ / 2) self_since_ = now;
  self_heard_ = now;
}

// This node's own beats come back over the link, so the silence of others means something only
// while these are heard. With a limit of 3 s, the last must be at most 1.5 s old and the unbroken
// run at least 3 s long.
bool SharedRegistry::link_steady(Clock::time_point now) const {
  return self_heard_ != Clock::time_point{} && now - self_heard_ <= silence_limit_ / 2 &&
         now - self_since_ >= silence_limit_;
}

bool SharedRegistry::dead(const std::string& node, Clock::time_point now) const {
  if (node == node_ || !link_steady(now)) return false;
  // A node not heard of for all that time (or forgotten as dead) is dead.
  auto heard = last_heard_.find(node);
  return heard == last_heard_.end() || now - heard->second >= silence_limit_;
}

// Even places hold node names. One living node is enough to keep the game, and a value with any
// other number of words is never taken for abandoned.
bool SharedRegistry::abandoned(const std::vector<std::string>& game) const {
  if (game.size() != 2 && game.size() != 4) return false;
  auto now = Clock::now();
  for (std::size_t i = 0; i < game.size(); i += 2)
    if (!dead(game[i], now)) return false;
  return true;
}

// The host's revision goes stale when a guest on another node joins. Created at 5 and updated to
// 6, the key refuses an erase at 5; free_if_ours then reads it, finds the player in it and comes
// back with 6. Revision 0 means unknown and goes straight to the read.
void SharedRegistry::free_code(const std::string& code, PlayerId mine, std::uint64_t revision, int attempt) {
  if (revision == 0) return free_if_ours(code, mine, attempt);
  exchange_.erase(code, revision, [this, code, mine, attempt](Put put) {
    if (put == Put::Failed)
      unfreed_[code] = mine;
    else if (put == Put::Taken)
      free_if_ours(code, mine, attempt + 1);  // written since (a guest joined): read it again
  });
}

void SharedRegistry::free_if_ours(const std::string& code, PlayerId mine, int attempt) {
  if (attempt >= 5) {  // it keeps moving: try again on the next beat
    unfreed_[code] = mine;
    return;
  }
  exchange_.get(code, [this, code, mine, attempt](Found found) {
    if (!found.reached) {
      unfreed_[code] = mine;
      return;
    }
    if (!found.entry || pairs_.contains(code)) return;  // gone already, or a new game of this node's
    auto w = words(found.entry->value);
    bool ours = false;
    // The code may have been drawn again by someone else since, so the key is erased only if it
    // still names this very player.
    for (std::size_t i = 0; i + 1 < w.size(); i += 2) ours = ours || (w[i] == node_ && id_of(w[i + 1]) == mine);
    if (ours) free_code(code, mine, found.entry->revision, attempt);
  });
}

void SharedRegistry::tend(Clock::time_point now) {
  retry_frees();
  sweep_some();
  // A dead node is forgotten: one heard of again is met as new.
  for (auto it = last_heard_.begin(); it != last_heard_.end();) {
    if (dead(it->first, now)) {
      sweep_due_ = true;
      it = last_heard_.erase(it);
    } else {
      ++it;
    }
  }
  if (!sweep_due_ || sweeping_ || !link_steady(now)) return;
  // Dead nodes have just been removed, so these count as living. The smallest name does the sweep:
  // of n1, n2 and n3 it is n1, and the others stand back.
  for (const auto& [node, at] : last_heard_)
    if (node < node_) {
      sweep_due_ = false;  // the sweep is that node's
      return;
    }
  sweep_due_ = false;
  sweep();
}

void SharedRegistry::sweep() {
  sweeping_ = true;
  exchange_.list([this](Listing all) {
    sweeping_ = false;
    if (!all) {
      sweep_due_ = true;
      return;
    }
    // The revision is kept with the code, so a key rewritten before its turn comes is left alone.
    for (auto& [code, entry] : *all)
      if (abandoned(words(entry.value))) to_sweep_.emplace_back(std::move(code), entry.revision);
    sweep_some();
  });
}

void SharedRegistry::sweep_some() {
  // A few at a time: joins and new games are not to wait behind thousands of deletions.
  for (int i = 0; i < SWEEP_PER_BEAT && !to_sweep_.empty(); ++i) {
    auto [code, revision] = std::move(to_sweep_.front());
    to_sweep_.pop_front();
    ++sweep_in_flight_;
    exchange_.erase(code, revision, [this](Put put) {
      if (put == Put::Done) ++sweep_freed_;
      --sweep_in_flight_;
      // The count runs over several beats and is reported once, when the queue is empty and the
      // last answer is in.
      if (to_sweep_.empty() && sweep_in_flight_ == 0 && sweep_freed_ > 0) {
        if (swept_) swept_(sweep_freed_);
        sweep_freed_ = 0;
      }
    });
  }
}

void SharedRegistry::retry_frees() {
  // The map is emptied before the loop, since free_if_ours may put codes back into it.
  for (const auto& [code, mine] : std::exchange(unfreed_, {})) free_if_ours(code, mine, 0);
}

// Lists the players here whose partner sits on a node silent for the timeout, going by silence
// alone without asking link_steady. It changes nothing: ending those games is left to the caller.
std::vector<PlayerId> SharedRegistry::orphans(Clock::time_point now, Clock::duration timeout) const {
  std::vector<PlayerId> out;
  for (const auto& [code, game] : pairs_.all()) {
    if (!game.guest) continue;
    PlayerId far = remote(game.host) ? game.host : *game.guest;
    PlayerId near = remote(game.host) ? *game.guest : game.host;
    if (!remote(far)) continue;
    auto node = remotes_.at(far).node;
    auto heard = last_heard_.find(node);
    // tend removes dead nodes from last_heard_, so a missing entry has to count as silence too.
    if (heard == last_heard_.end() || now - heard->second >= timeout) out.push_back(near);
  }
  return out;
}

}  // namespace server
