// The UCI conversation of velkaro-engine: reads one command line at a time and
// writes the answers. Bad input gets an "info string" line and is otherwise
// ignored, except a rejected "position": after it the session holds no
// position, and every "go" answers "bestmove 0000" until the next good one
// (or "ucinewgame", or a change of variant), so it never works on a game the
// GUI has left.
//
// "go" searches on a thread of its own, so that "stop" and "isready" are
// answered while it thinks; it reports each finished depth in an "info" line
// and ends with "bestmove". A search without end ("infinite", "ponder") waits
// for "stop" before it gives its move. "go perft N" counts moves instead, on
// the same thread: each move's count as it is known, then the total; "stop"
// and "quit" cut it short ("stop" with an "info string" of what was counted,
// and no total).
// Every line goes out whole and flushed under one lock, from either thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "chess/position.h"
#include "tables/search.h"

namespace engine {

// The most one command may cost. The program keeps the defaults; a host that
// runs very many short sessions (the fuzzer) makes them small.
struct SessionCaps {
  int max_perft_depth = 32;
  int max_hash_mb = 1024;
  int max_search_depth = 0;            // 0: no cap beyond what "go" asks for
  std::uint64_t max_search_nodes = 0;  // 0: likewise
};

class UciSession {
 public:
  // `searcher`, when given, searches in place of one of the session's own and
  // must outlive it: a host that runs very many short sessions (the fuzzer)
  // then takes the search's memory once. It keeps its table from one session
  // to the next, as a program does between games without "ucinewgame".
  explicit UciSession(std::ostream& out, SessionCaps caps = {}, tables::Searcher* searcher = nullptr);
  ~UciSession();  // ends a running search without waiting for its move
  UciSession(const UciSession&) = delete;
  UciSession& operator=(const UciSession&) = delete;

  // Handles one line; returns false after "quit".
  bool handle(std::string_view line);
  // Empty after a rejected "position" command.
  const std::optional<chess::Position>& position() const { return pos_; }
  // Blocks until a search that ends by itself has given its move.
  void wait_for_search();
  // Ends what the search thread does: a perft is counted to the end (only
  // "stop", "quit" and the session's end cut it short), a search is stopped.
  // Before a command that changes what is searched, and at the end of input,
  // so that commands piped in one after another are each answered whole.
  void finish_perft_or_stop_search();

 private:
  void say(const std::string& text);  // one whole answer, flushed, never interleaved
  void info(const std::string& text);
  void cmd_uci();
  void cmd_setoption(const std::vector<std::string_view>& words);
  void cmd_position(const std::vector<std::string_view>& words);
  void cmd_go(const std::vector<std::string_view>& words);
  void perft(int depth);  // on the search thread
  void reset_position();
  void no_position(const std::string& why);
  void no_move(const std::string& why);
  void stop_search();

  std::ostream& out_;
  std::mutex out_mutex_;
  SessionCaps caps_;
  chess::Variant variant_ = chess::Variant::Standard;
  bool chess960_ = false;
  std::optional<chess::Position> pos_;
  std::vector<std::uint64_t> history_;  // keys of the positions before pos_ in this game
  int skill_level_ = 20;
  bool casual_ = false;          // the game's casual setting, in place of the skill level
  bool limit_strength_ = false;  // UCI_LimitStrength: the level nearest to elo_ plays
  int elo_ = 0;                  // UCI_Elo (the strongest level's rating until set)
  tables::Searcher own_searcher_;
  tables::Searcher& searcher_;
  std::thread search_thread_;
  std::atomic<bool> stop_{false};
  bool counting_ = false;  // what search_thread_ runs is a perft
};

}  // namespace engine
