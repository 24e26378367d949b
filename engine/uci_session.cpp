#include "engine/uci_session.h"

#include <charconv>

#include "chess/movegen.h"
#include "chess/text.h"
#include "chess/uci.h"

namespace engine {

using namespace chess;

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string join(const std::vector<std::string_view>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to && i < words.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += words[i];
  }
  return out;
}

// Printable excerpt of outside text for an error message.
std::string excerpt(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
  if (text.size() > 40) out += "...";
  return out;
}

constexpr Variant ALL_VARIANTS[] = {Variant::Standard,    Variant::Suicide, Variant::Atomic,     Variant::KingOfTheHill,
                                    Variant::RacingKings, Variant::Horde,   Variant::ThreeCheck, Variant::Crazyhouse};

}  // namespace

UciSession::UciSession(std::ostream& out, int max_perft_depth) : out_(out), max_perft_depth_(max_perft_depth) {
  reset_position();
}

void UciSession::info(const std::string& text) { out_ << "info string " << text << std::endl; }

void UciSession::reset_position() {
  pos_ = chess960_ ? Position::chess960(518) : Position::start(variant_);
}

// A rejected "position": say why, and drop the old game.
void UciSession::no_position(const std::string& why) {
  info(why);
  pos_.reset();
}

// A "go" that cannot give a move still ends with "bestmove", which a GUI waits for.
void UciSession::no_move(const std::string& why) {
  info(why);
  out_ << "bestmove 0000" << std::endl;
}

bool UciSession::handle(std::string_view line) {
  auto words = split_words(line);
  if (words.empty()) return true;
  std::string_view cmd = words[0];
  if (cmd == "quit") return false;
  if (cmd == "uci") cmd_uci();
  else if (cmd == "isready") out_ << "readyok" << std::endl;
  else if (cmd == "setoption") cmd_setoption(words);
  else if (cmd == "ucinewgame") reset_position();
  else if (cmd == "position") cmd_position(words);
  else if (cmd == "go") cmd_go(words);
  else if (cmd == "d") {
    if (pos_) out_ << "Fen: " << pos_->fen() << std::endl;
    else info("no position: the last 'position' command was rejected");
  }
  else if (cmd == "stop" || cmd == "ponderhit") {
  } else info("unknown command: " + excerpt(cmd));
  return true;
}

void UciSession::cmd_uci() {
  out_ << "id name Velkaro\n";
  out_ << "id author the Velkaro developers\n\n";
  out_ << "option name UCI_Variant type combo default chess";
  for (Variant v : ALL_VARIANTS) out_ << " var " << variant_uci_name(v);
  out_ << "\noption name UCI_Chess960 type check default false\n";
  out_ << "uciok" << std::endl;
}

void UciSession::cmd_setoption(const std::vector<std::string_view>& words) {
  // setoption name <id...> [value <x...>]
  size_t value_at = words.size();
  for (size_t i = 2; i < words.size(); ++i)
    if (words[i] == "value") {
      value_at = i;
      break;
    }
  if (words.size() < 3 || words[1] != "name") return info("setoption needs 'name <option>'");
  std::string name = join(words, 2, value_at);
  std::string value = join(words, value_at + 1, words.size());
  if (equals_ignoring_case(name, "UCI_Variant")) {
    Variant v;
    if (!variant_from_uci_name(value, v)) return info("unknown variant: " + excerpt(value));
    variant_ = v;
    if (v != Variant::Standard) chess960_ = false;
    reset_position();
  } else if (equals_ignoring_case(name, "UCI_Chess960")) {
    if (value != "true" && value != "false") return info("UCI_Chess960 takes true or false, not: " + excerpt(value));
    chess960_ = value == "true" && variant_ == Variant::Standard;
    if (value == "true" && variant_ != Variant::Standard) info("Chess960 is only played with the chess variant");
    reset_position();
  } else {
    info("unknown option: " + excerpt(name));
  }
}

void UciSession::cmd_position(const std::vector<std::string_view>& words) {
  size_t moves_at = words.size();
  for (size_t i = 1; i < words.size(); ++i)
    if (words[i] == "moves") {
      moves_at = i;
      break;
    }
  Position next;
  if (words.size() >= 2 && words[1] == "startpos") {
    next = chess960_ ? Position::chess960(518) : Position::start(variant_);
    if (words.size() > 2 && moves_at != 2) return no_position("unexpected text after startpos");
  } else if (words.size() >= 3 && words[1] == "fen") {
    std::string error;
    auto parsed = Position::from_fen(join(words, 2, moves_at), variant_, chess960_, &error);
    if (!parsed) return no_position(error);
    next = *parsed;
  } else {
    return no_position("position needs 'startpos' or 'fen <fen>'");
  }
  for (size_t i = moves_at + 1; i < words.size(); ++i) {
    Move m;
    std::string error;
    if (parse_uci_move(next, words[i], m, &error) != MoveParse::Ok) {
      pos_ = next;
      return info(excerpt(error) + "; moves from it on were not played");
    }
    if (m.is_null()) {
      if (next.in_check()) {
        pos_ = next;
        return info("a null move is not possible in check; moves from it on were not played");
      }
      next.play_null();
    } else {
      next.play(m);
    }
  }
  pos_ = next;
}

void UciSession::cmd_go(const std::vector<std::string_view>& words) {
  if (!pos_) return no_move("no position: the last 'position' command was rejected");
  if (words.size() < 2 || words[1] != "perft")
    return no_move("searching is not available yet; only 'go perft <depth>' is supported so far");
  int depth = 0;
  std::string_view d = words.size() > 2 ? words[2] : std::string_view();
  auto [p, ec] = std::from_chars(d.data(), d.data() + d.size(), depth);
  if (d.empty() || ec != std::errc() || p != d.data() + d.size() || depth < 1 || depth > max_perft_depth_)
    return info("perft needs a depth from 1 to " + std::to_string(max_perft_depth_));
  const Position& pos = *pos_;
  MoveList list;
  generate_legal_moves(pos, list);
  std::uint64_t total = 0;
  for (Move m : list) {
    Position child = pos;
    child.play(m);
    std::uint64_t n = perft(child, depth - 1);
    total += n;
    out_ << move_to_uci(pos, m) << ": " << n << '\n';
  }
  out_ << "\nNodes searched: " << total << "\n" << std::endl;
}

}  // namespace engine
