/*
 * Turns clients' lines into game actions and decides who is told what. A connection must pass
 * admit before its lines count, and gone undoes what admit recorded. Opening and joining go to the
 * registry, whose answer may come at once or later; until then an entry in waiting_ holds back the
 * client's further lines and its going, and resume replays them in order. The callbacks keep a
 * pointer to the relay, so it must outlive the requests still unanswered. Nothing here locks: all
 * calls belong on one thread.
 */
#include "server/relay.h"

#include "server/command.h"
#include "server/framing.h"

namespace server {

namespace {
constexpr std::string_view FRIEND_LEFT = "speak|Your friend has left the game.";
std::string tag(PlayerId who) { return "connection " + std::to_string(who); }
}  // namespace

Relay::Relay(GameRegistry& games, Outbox& out, Limits limits)
    : games_(games),
      out_(out),
      limits_(limits),
      joins_by_connection_(limits.joins_per_minute, std::chrono::minutes(1)),
      joins_by_address_(limits.address_joins_per_minute, std::chrono::minutes(1)) {}

void Relay::say(PlayerId to, std::string_view message) { out_.send(to, frame(message)); }

bool Relay::admit(PlayerId who, const std::string& address) {
  auto& count = per_address_[address];
  if (address_.size() >= limits_.max_connections || count >= limits_.max_per_address) {
    // The lookup above makes an entry of 0 for a new address, so a refusal takes it away again.
    // The refused client is not in address_, and its later lines and its closing are ignored.
    if (count == 0) per_address_.erase(address);
    out_.log(tag(who) + " from " + address + " refused: too many connections");
    say(who, "speak|The server is busy. Please try again later.");
    say(who, "quit");
    out_.close(who);
    return false;
  }
  ++count;
  address_.emplace(who, address);
  out_.log(tag(who) + " from " + address + " accepted");
  return true;
}

void Relay::line(PlayerId who, std::string_view text, Clock::time_point now) {
  if (!address_.contains(who)) return;
  if (auto held = waiting_.find(who); held != waiting_.end()) {
    auto& h = held->second;
    if (h.gone) return;
    // The 1 stands for the line feed: a held line of 9 characters counts as 10 bytes. Past the
    // limit nothing more is stored, and the reason set here is kept when gone comes with another.
    h.bytes += text.size() + 1;
    if (h.bytes > limits_.max_held_bytes) {
      h.gone = "too many lines while waiting for the game";
      out_.close(who);
      return;
    }
    h.lines.emplace_back(std::string(text), now);
    return;
  }
  auto command = parse_command(text);
  using K = Command::Kind;
  switch (command.kind) {
    case K::Hello:
    case K::Unknown:
      return;
    case K::Open:
      open(who);
      return;
    case K::Join:
      join(who, command.argument, now);
      return;
    case K::Code:
      if (auto code = games_.code_of(who))
        say(who, "speak|Your game code is " + *code + ".");
      else
        say(who, "speak|You have no game yet.");
      return;
    case K::Quit: {
      // Read first: end forgets the code, and the log line needs it to find the game's number.
      auto code = games_.code_of(who);
      auto partner = games_.end(who);
      if (code) out_.log(tag(who) + " left " + game_ended(*code));
      if (partner) say(*partner, "quit");
      say(who, "quit");
      return;
    }
    case K::Send:
      if (auto partner = games_.partner(who); partner && relayable(command.argument)) {
        ++lines_relayed_;
        say(*partner, command.argument);
      }
      return;
  }
}

void Relay::leave(PlayerId who) {
  auto code = games_.code_of(who);
  if (!code) return;
  auto partner = games_.end(who);
  out_.log(tag(who) + " left " + game_ended(*code));
  if (partner) {
    say(*partner, FRIEND_LEFT);
    say(*partner, "quit");
  }
}

std::string Relay::game_name(const std::string& code) {
  // A game ended elsewhere (by a partner on another process) leaves its number
  // here: now and then the numbers of games none of this process's players is
  // in are forgotten.
  if (game_numbers_.size() > 2 * address_.size() + 64) {
    // With 10 clients this starts at 85 numbers and leaves 10 at most, as a client is in one game
    // at a time.
    std::unordered_map<std::string, std::uint64_t> live;
    for (const auto& [who, address] : address_)
      if (auto in = games_.code_of(who); in && game_numbers_.contains(*in)) live.emplace(*in, game_numbers_.at(*in));
    game_numbers_ = std::move(live);
  }
  auto [it, added] = game_numbers_.try_emplace(code, next_game_number_);
  if (added) ++next_game_number_;
  return "game number " + std::to_string(it->second);
}

std::string Relay::game_ended(const std::string& code) {
  auto name = game_name(code);
  // With the number erased, a later game that draws the same code gets a new one.
  game_numbers_.erase(code);
  return name;
}

void Relay::partner_lost(PlayerId who) {
  auto code = games_.code_of(who);
  if (!code) return;
  games_.end(who);
  out_.log(tag(who) + " lost its partner in " + game_ended(*code));
  say(who, FRIEND_LEFT);
  say(who, "quit");
}

void Relay::open(PlayerId who) {
  // A second "new" ends the game the client had; its partner is told.
  leave(who);
  // The entry must stand before the registry is called: the answer may come within the call, and
  // resume then removes it. Made afterwards, it would hold the client's lines for ever.
  waiting_[who];
  games_.open(who, [this, who](std::string code) {
    if (code.empty()) {
      out_.log(tag(who) + " could not open a game");
      say(who, "speak|The server is busy. Please try again later.");
    } else {
      out_.log(tag(who) + " opened " + game_name(code));
      say(who, "speak|Your game code is " + code + ".");
    }
    resume(who);
  });
}

void Relay::resume(PlayerId who) {
  auto it = waiting_.find(who);
  if (it == waiting_.end()) return;
  Held held = std::move(it->second);
  waiting_.erase(it);
  while (!held.lines.empty()) {
    auto [text, at] = std::move(held.lines.front());
    held.lines.pop_front();
    held.bytes -= text.size() + 1;
    // The time of arrival goes along, so that a held join counts in the window in which it was
    // sent.
    line(who, text, at);
    if (auto again = waiting_.find(who); again != waiting_.end()) {
      // Another request went out: the rest waits behind it.
      again->second.lines.insert(again->second.lines.begin(), std::make_move_iterator(held.lines.begin()),
                                 std::make_move_iterator(held.lines.end()));
      again->second.bytes += held.bytes;
      again->second.gone = std::move(held.gone);
      return;
    }
  }
  // The closing comes last, so that commands sent before it still take effect.
  if (held.gone) gone(who, *held.gone);
}

void Relay::join_elsewhere(const std::string& address, Clock::time_point now) {
  joins_by_address_.attempt(address, now);
}

void Relay::refuse_join(PlayerId who, std::string_view why) {
  say(who, why);
  say(who, "quit");
}

void Relay::join(PlayerId who, std::string_view code_text, Clock::time_point now) {
  const auto& address = address_.at(who);
  // Two statements, not one condition: both limiters have to record the attempt even when the
  // first refuses.
  bool by_connection = joins_by_connection_.attempt(tag(who), now);
  bool by_address = joins_by_address_.attempt(address, now);
  if (!by_connection || !by_address) {
    out_.log(tag(who) + " join refused: too many attempts");
    refuse_join(who, "speak|Too many attempts to join. Please wait a minute and try again.");
    return;
  }
  out_.join_counted(address);
  // The old game ends before the code is looked at, so even an empty or malformed code costs the
  // client its game.
  leave(who);
  auto code = read_code(code_text);
  switch (code.shape) {
    case CodeText::Shape::Empty:
      refuse_join(who, "speak|You gave no game code.");
      return;
    case CodeText::Shape::Malformed:
      refuse_join(who, "speak|A game code has six digits.");
      return;
    case CodeText::Shape::Digits:
      break;
  }
  std::string digits(code.digits);
  waiting_[who];
  games_.join(who, digits, [this, who, digits](JoinResult result) {
    joined(who, digits, result);
    resume(who);
  });
}

void Relay::joined(PlayerId who, const std::string& digits, JoinResult result) {
  switch (result.status) {
    case JoinResult::Status::NoSuchGame:
      refuse_join(who, "speak|There is no game with code " + digits + ".");
      return;
    case JoinResult::Status::Full:
      refuse_join(who, "speak|Game " + digits + " already has two players.");
      return;
    case JoinResult::Status::Joined:
      out_.log(tag(who) + " joined " + game_name(digits));
      say(result.host, "joined");
      say(who, "speak|You have joined the game. Your friend chooses the variant and the colours.");
      return;
  }
}

void Relay::gone(PlayerId who, std::string_view reason) {
  auto it = address_.find(who);
  if (it == address_.end()) return;
  // An answer is still due, so only the first reason is noted; resume calls here again once the
  // held lines are done.
  if (auto held = waiting_.find(who); held != waiting_.end()) {
    if (!held->second.gone) held->second.gone = std::string(reason);
    return;
  }
  leave(who);
  auto count = per_address_.find(it->second);
  if (count != per_address_.end() && --count->second == 0) per_address_.erase(count);
  out_.log(tag(who) + " closed: " + std::string(reason));
  joins_by_connection_.forget(tag(who));
  address_.erase(it);
}

void Relay::shutdown() {
  for (const auto& [who, address] : address_) {
    say(who, "speak|The server is shutting down.");
    say(who, "quit");
    // close must not call gone before it returns, as gone erases from the map this loop walks.
    out_.close(who);
  }
}

}  // namespace server
