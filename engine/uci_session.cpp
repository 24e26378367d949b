/*
 * Answers UCI commands line by line and runs each search or perft on one background thread, so
 * that "stop" and "isready" can be read meanwhile. handle() ends that thread before a command that
 * changes the position, the options or the searcher, or starts new work. The thread works on
 * copies of the position and history and shares the stop_ flag, the searcher and the output, which
 * is written through say(). An empty pos_ means the last "position" was rejected, and history_
 * holds the keys of the positions before pos_.
 */
#include "engine/uci_session.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "chess/movegen.h"
#include "chess/text.h"
#include "chess/uci.h"
#include "engine/go_command.h"
#include "engine/search_output.h"
#include "tables/levels.h"
#include "tables/strength.h"

namespace engine {

using namespace chess;

namespace {

// The casts matter: std::tolower is undefined for a negative char other than EOF.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Joins the words in [from, to) with single spaces. A `from` beyond the end is allowed and gives
// an empty text, which cmd_setoption needs when no "value" was sent.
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
  // Replacing control characters keeps outside text from breaking the one-line form of a reply. It
  // works byte by byte, so one accented letter in UTF-8 shows as two question marks.
  for (char c : text.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
  if (text.size() > 40) out += "...";
  return out;
}

constexpr int DEFAULT_HASH_MB = 16;
// The range of UCI_Elo: the ratings of the weakest and the strongest level.
const int ELO_MIN = ::tables::level(1).rating;
const int ELO_MAX = ::tables::level(::tables::LEVEL_COUNT).rating;

// A whole number within [low, high], or nothing.
std::optional<int> spin_value(std::string_view text, int low, int high) {
  int value = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over after the digits, as in "20x", and numbers too large for an int are refused
  // along with those out of range.
  if (text.empty() || ec != std::errc() || p != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

// The moves `depth` plies below pos, counted as chess::perft counts them;
// nothing once `stop` is set. The last plies are counted without a look at
// it: they take a millisecond or so.
std::optional<std::uint64_t> count_until_stopped(const Position& pos, int depth, const std::atomic<bool>& stop) {
  // Relaxed order is enough, since the flag publishes no other data.
  if (stop.load(std::memory_order_relaxed)) return std::nullopt;
  if (depth <= 3) return chess::perft(pos, depth);
  MoveList list;
  generate_legal_moves(pos, list);
  std::uint64_t nodes = 0;
  for (Move m : list) {
    // Each move is played on a copy, so nothing has to be taken back.
    Position next = pos;
    next.play(m);
    const std::optional<std::uint64_t> n = count_until_stopped(next, depth - 1, stop);
    // An interrupted count is dropped at every level on the way up, so a partial sum is not
    // mistaken for a full one.
    if (!n) return std::nullopt;
    nodes += *n;
  }
  return nodes;
}

// The order in which cmd_uci offers the variants. A new variant belongs here and in the name table
// of chess/types.cpp; without a name there it would be offered as "chess".
constexpr Variant ALL_VARIANTS[] = {Variant::Standard,    Variant::Suicide, Variant::Atomic,     Variant::KingOfTheHill,
                                    Variant::RacingKings, Variant::Horde,   Variant::ThreeCheck, Variant::Crazyhouse};

}  // namespace

// Works with the caller's searcher when one is passed and with its own otherwise. The rating
// starts at ELO_MAX, matching the default that cmd_uci announces.
UciSession::UciSession(std::ostream& out, SessionCaps caps, ::tables::Searcher* searcher)
    : out_(out), caps_(caps), elo_(ELO_MAX), searcher_(searcher ? *searcher : own_searcher_) {
  // The Hash option has a minimum of 1, so a smaller cap would leave it an empty range.
  caps_.max_hash_mb = std::max(caps_.max_hash_mb, 1);
  searcher_.set_hash(std::size_t(std::min(DEFAULT_HASH_MB, caps_.max_hash_mb)));
  reset_position();
}

// Destroying a std::thread that is still joinable terminates the program, and the running thread
// uses this object's members, so it has to be joined first.
UciSession::~UciSession() { stop_search(); }

// Writes and flushes the whole text under one lock, so output from the search thread and the
// command reader cannot mix within a call. Lines that belong together should therefore be passed
// in one call.
void UciSession::say(const std::string& text) {
  std::lock_guard lock(out_mutex_);
  out_ << text << std::flush;
}

void UciSession::info(const std::string& text) { say("info string " + text + "\n"); }

void UciSession::reset_position() {
  // Number 518 is the ordinary setup: it puts the bishops on f and c, the queen on d, the knights
  // on b and g, then rook, king, rook on a, e and h. The variant is not consulted in this branch,
  // which relies on chess960_ being set only with Variant::Standard.
  pos_ = chess960_ ? Position::chess960(518) : Position::start(variant_);
  history_.clear();
}

void UciSession::stop_search() {
  // The flag must be set before joining, or an endless search would never finish. When this
  // returns, the thread has written its last line, "bestmove" in the case of a search.
  stop_ = true;
  if (search_thread_.joinable()) search_thread_.join();
}

// Joins without raising stop_, so a perft runs to its full count.
void UciSession::wait_for_search() {
  if (search_thread_.joinable()) search_thread_.join();
}

void UciSession::finish_perft_or_stop_search() {
  // counting_ describes the thread last started and is not cleared when that one ends; joining a
  // finished thread returns at once, so the old value does no harm.
  if (counting_)
    wait_for_search();
  else
    stop_search();
}

// A rejected "position": say why, and drop the old game.
void UciSession::no_position(const std::string& why) {
  info(why);
  // From here on "go" answers with the null move and "d" with a message, until a good "position"
  // or a reset fills pos_ again.
  pos_.reset();
}

// A "go" that cannot give a move still ends with "bestmove", which a GUI waits for.
void UciSession::no_move(const std::string& why) {
  info(why);
  say("bestmove 0000\n");
}

// Returns false only for "quit", which tells the caller to stop reading. The words are views into
// `line`, so they must not be kept beyond this call or handed to the thread.
bool UciSession::handle(std::string_view line) {
  auto words = split_words(line);
  if (words.empty()) return true;
  std::string_view cmd = words[0];
  if (cmd == "quit") {
    // Unlike the commands below, "quit" cuts a perft short too.
    stop_search();
    return false;
  }
  // Commands that change what is searched end the running search first, and
  // wait for a perft, as they did when it was counted before reading on.
  if (cmd == "setoption" || cmd == "ucinewgame" || cmd == "position" || cmd == "go") finish_perft_or_stop_search();
  if (cmd == "uci")
    cmd_uci();
  else if (cmd == "isready")
    say("readyok\n");
  else if (cmd == "setoption")
    cmd_setoption(words);
  else if (cmd == "ucinewgame") {
    reset_position();
    // The searcher may be touched here because the thread using it was joined above.
    searcher_.new_game();
  } else if (cmd == "position")
    cmd_position(words);
  else if (cmd == "go")
    cmd_go(words);
  else if (cmd == "stop")
    stop_search();
  else if (cmd == "d") {
    if (pos_)
      say("Fen: " + pos_->fen() + "\n");
    else
      info("no position: the last 'position' command was rejected");
  } else if (cmd == "ponderhit") {
  } else
    info("unknown command: " + excerpt(cmd));
  return true;
}

void UciSession::cmd_uci() {
  // The whole answer is gathered into one string and sent by a single say(), so no line of a
  // running search can land between the options and "uciok".
  std::string text = "id name Velkaro\nid author the Velkaro developers\n\n";
  text += "option name UCI_Variant type combo default chess";
  for (Variant v : ALL_VARIANTS) text += std::string(" var ") + variant_uci_name(v);
  text += "\noption name UCI_Chess960 type check default false\n";
  text += "option name Skill Level type spin default 20 min 0 max 20\n";
  // The same minimum as in the constructor, so the announced default is the size really set.
  text += "option name Hash type spin default " + std::to_string(std::min(DEFAULT_HASH_MB, caps_.max_hash_mb)) +
          " min 1 max " + std::to_string(caps_.max_hash_mb) + "\n";
  text += "option name Casual type check default false\n";
  // As Stockfish offers them: the rating asked for plays the level nearest to it.
  text += "option name UCI_LimitStrength type check default false\n";
  text += "option name UCI_Elo type spin default " + std::to_string(ELO_MAX) + " min " + std::to_string(ELO_MIN) +
          " max " + std::to_string(ELO_MAX) + "\n";
  text += "uciok\n";
  say(text);
}

// Sets one option, or reports why not and leaves its old value in force. The strength options are
// only stored here; cmd_go reads them when the next search starts.
void UciSession::cmd_setoption(const std::vector<std::string_view>& words) {
  // setoption name <id...> [value <x...>]
  size_t value_at = words.size();
  // Option names may have several words, so the name runs up to the first "value". In "setoption
  // name Skill Level value 5" that is word 4: words 2 and 3 make the name and word 5 the value.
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
    // Keeps chess960_ true only together with the standard variant, as reset_position and
    // cmd_position need.
    if (v != Variant::Standard) chess960_ = false;
    reset_position();
  } else if (equals_ignoring_case(name, "UCI_Chess960")) {
    if (value != "true" && value != "false") return info("UCI_Chess960 takes true or false, not: " + excerpt(value));
    // The wish is not remembered for other variants: after a switch back to chess the option has
    // to be sent again.
    chess960_ = value == "true" && variant_ == Variant::Standard;
    if (value == "true" && variant_ != Variant::Standard) info("Chess960 is only played with the chess variant");
    reset_position();
  } else if (equals_ignoring_case(name, "Skill Level")) {
    auto level = spin_value(value, 0, 20);
    if (!level) return info("Skill Level takes a whole number from 0 to 20, not: " + excerpt(value));
    skill_level_ = *level;
  } else if (equals_ignoring_case(name, "Hash")) {
    auto megabytes = spin_value(value, 1, caps_.max_hash_mb);
    if (!megabytes)
      return info("Hash takes megabytes from 1 to " + std::to_string(caps_.max_hash_mb) + ", not: " + excerpt(value));
    // Safe only without a running search, which handle() has ended by now.
    searcher_.set_hash(std::size_t(*megabytes));
  } else if (equals_ignoring_case(name, "Casual")) {
    if (value != "true" && value != "false") return info("Casual takes true or false, not: " + excerpt(value));
    casual_ = value == "true";
  } else if (equals_ignoring_case(name, "UCI_LimitStrength")) {
    if (value != "true" && value != "false")
      return info("UCI_LimitStrength takes true or false, not: " + excerpt(value));
    limit_strength_ = value == "true";
  } else if (equals_ignoring_case(name, "UCI_Elo")) {
    auto elo = spin_value(value, ELO_MIN, ELO_MAX);
    if (!elo)
      return info("UCI_Elo takes a whole number from " + std::to_string(ELO_MIN) + " to " + std::to_string(ELO_MAX) +
                  ", not: " + excerpt(value));
    elo_ = *elo;
  } else {
    info("unknown option: " + excerpt(name));
  }
}

// Builds the game in `next` and `earlier` and stores them at the end. A bad start position drops
// the old game altogether, while a bad move keeps the new game up to the move before it.
void UciSession::cmd_position(const std::vector<std::string_view>& words) {
  // Without "moves" this stays at the word count, so the loop over the moves below starts past the
  // end and does nothing.
  size_t moves_at = words.size();
  for (size_t i = 1; i < words.size(); ++i)
    if (words[i] == "moves") {
      moves_at = i;
      break;
    }
  Position next;
  std::vector<std::uint64_t> earlier;
  if (words.size() >= 2 && words[1] == "startpos") {
    next = chess960_ ? Position::chess960(518) : Position::start(variant_);
    // Only "moves" may follow "startpos", so it has to be word 2.
    if (words.size() > 2 && moves_at != 2) return no_position("unexpected text after startpos");
  } else if (words.size() >= 3 && words[1] == "fen") {
    std::string error;
    // A FEN contains spaces and was split with the rest of the line, so its fields are joined
    // again up to "moves".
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
      history_ = std::move(earlier);
      return info(excerpt(error) + "; moves from it on were not played");
    }
    // parse_uci_move accepts "0000" in any position and leaves this rule to its caller; passing
    // while in check would leave the king attacked.
    if (m.is_null() && next.in_check()) {
      pos_ = next;
      history_ = std::move(earlier);
      return info("a null move is not possible in check; moves from it on were not played");
    }
    // Stored before the move is played, so the current position is not among the keys: after "e2e4
    // e7e5" there are two, for the start and for the position after e2e4.
    earlier.push_back(next.key());
    if (m.is_null())
      next.play_null();
    else
      next.play(m);
  }
  pos_ = next;
  history_ = std::move(earlier);
}

// Starts a search or a perft. handle() has already joined the previous thread, which is essential:
// assigning to a std::thread that is still joinable terminates the program.
void UciSession::cmd_go(const std::vector<std::string_view>& words) {
  if (!pos_) return no_move("no position: the last 'position' command was rejected");
  GoRequest go = parse_go(words);
  if (go.perft) {
    if (*go.perft < 1 || *go.perft > caps_.max_perft_depth)
      return info("perft needs a depth from 1 to " + std::to_string(caps_.max_perft_depth));
    return perft(*go.perft);
  }
  // Here "perft" came without a usable number, so go.perft is empty. Without this test the line
  // would be taken for a bare "go" and start a search.
  if (words.size() >= 2 && words[1] == "perft")
    return info("perft needs a depth from 1 to " + std::to_string(caps_.max_perft_depth));
  // Problems are only reported; the search still runs with what was understood.
  for (const std::string& problem : go.problems) info(problem);
  const Position root = *pos_;
  // A limited strength comes before the casual setting, and that before the skill level.
  const ::tables::SearchLimits strength = limit_strength_ ? ::tables::limits_for_level(::tables::level_for_elo(elo_))
                                          : casual_       ? ::tables::limits_for_setting(1)
                                                          : ::tables::limits_for_skill(skill_level_);
  ::tables::SearchLimits limits_base = limits_for(go, root.side_to_move(), strength);
  if (caps_.max_search_depth > 0) limits_base.max_depth = std::min(limits_base.max_depth, caps_.max_search_depth);
  // Zero means no limit on either side, so a plain minimum would turn an unlimited search into a
  // limit of 0. With a cap of 5000, both 0 and 20000 become 5000.
  if (const std::uint64_t cap = caps_.max_search_nodes)
    limits_base.max_nodes = limits_base.max_nodes ? std::min(limits_base.max_nodes, cap) : cap;
  const std::vector<std::uint64_t> history = history_;
  const bool until_stopped = go.infinite;
  // Still set from the last stop_search(). It is cleared before the thread exists, since clearing
  // it inside the thread could wipe out a "stop" that arrives at once.
  stop_ = false;
  counting_ = false;
  // The position, limits and history are captured by value because this function returns while the
  // search runs; `this` stays valid because the destructor joins the thread.
  search_thread_ = std::thread([this, root, limits_base, history, until_stopped] {
    ::tables::SearchLimits limits = limits_base;
    limits.stop = &stop_;
    ::tables::SearchReport report =
        searcher_.run(root, limits, history, [&](const ::tables::SearchReport& r) { say(info_line(root, r) + "\n"); });
    // An endless search gives its move only when told to stop.
    while (until_stopped && !stop_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Written last, so a "bestmove" follows all "info" lines of its search.
    say(bestmove_line(root, report.best) + "\n");
  });
}

// Counts the legal move sequences of `depth` plies, split by first move. cmd_go has checked that
// pos_ holds a position and that depth is at least 1, so depth - 1 below is not negative.
void UciSession::perft(int depth) {
  const Position root = *pos_;
  stop_ = false;
  // Makes the next command that changes or starts something wait for the full count instead of
  // cutting it off.
  counting_ = true;
  search_thread_ = std::thread([this, root, depth] {
    MoveList list;
    generate_legal_moves(root, list);
    std::uint64_t total = 0;
    for (int i = 0; i < list.size(); ++i) {
      Position child = root;
      child.play(list[i]);
      const std::optional<std::uint64_t> n = count_until_stopped(child, depth - 1, stop_);
      if (!n) {
        // The moves counted whole stand; no "Nodes searched" line, so that
        // the part counted is never taken for the whole.
        return info("perft stopped after " + std::to_string(i) + " of " + std::to_string(list.size()) +
                    " moves: " + std::to_string(total) + " nodes counted");
      }
      total += *n;
      // Sent as soon as the move is counted, so a long perft shows its progress.
      say(move_to_uci(root, list[i]) + ": " + std::to_string(*n) + "\n");
    }
    say("\nNodes searched: " + std::to_string(total) + "\n\n");
  });
}

}  // namespace engine
