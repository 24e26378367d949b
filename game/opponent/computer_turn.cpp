// The computer's turn in an offline game: its drop in crazyhouse, asking the
// opponent for a move, polling for the answer and carrying it out.
#include "game/board/clock_turns.h"
#include "game/board/effects.h"
#include "game/board/game_end.h"
#include "game/game.h"
#include "game/opponent/builtin_levels.h"
#include "game/opponent/builtin_opponent.h"
#include "game/opponent/computer_move.h"
#include "game/opponent/engine_opponent.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "game/shell/voiced_controls.h"
#include "game/shell/pgn_export.h"

namespace game {

bool Mywin::start_opponent() {
  stop_opponent();
  std::string failure;
  if (g.chessengine.name == "standard") {
    opponent = std::make_unique<BuiltinOpponent>(builtin_strength(g.chessengine), g.mem ? &*g.mem : nullptr);
  } else {
    opponent = start_engine_opponent(g.chessengine, g.board, &failure);
  }
  if (!opponent) {
    message_box(wxString::FromUTF8(failure), "Game Error:", wxOK | wxICON_INFORMATION, this);
    return false;
  }
  // The answer is carried out as soon as it comes; the board's timer is the fallback.
  opponent->set_waker([this] { wxQueueEvent(this, new wxThreadEvent(wxEVT_THREAD, opponent_ready_id_)); });
  return true;
}

void Mywin::stop_opponent() {
  if (!opponent) return;
  opponent->stop();
  opponent.reset();
}

void Mywin::ai() {
  if (!opponent) return;
  if (auto drop = choose_computer_drop(g)) {
    LiveEffects out;
    make_computer_drop(g, *drop, out);
    sync_grid();
    // A placement that leaves the computer without a move ends the game.
    if (const chess::Outcome outcome = g.board.outcome(); outcome.over()) {
      announce_game_end(outcome, g.board.variant(), g.player_colour(), false, out);
      game_over(result_of(g));
      return;
    }
  }
  opponent->request_move(g.board, g.clock ? &g.clock->clock() : nullptr);
}

void Mywin::check_ai(wxTimerEvent&) {
  if (clock_tick()) take_opponent_reply();
}

void Mywin::opponent_ready(wxThreadEvent&) { take_opponent_reply(); }

void Mywin::take_opponent_reply() {
  if (!opponent) return;
  const std::optional<OpponentReply> reply = opponent->poll();
  if (!reply) return;
  if (timer) timer->Stop();
  if (reply->failed()) {
    opponent_failed(reply->failure);
    return;
  }
  if (!handle_ai_move(reply->move)) return;
  if (timer) timer->Start(board_tick_ms());
}

bool Mywin::handle_ai_move(chess::Move move) {
  // A move that comes after the computer's flag has fallen is not played.
  if (!clock_tick() || !clock_after_move()) return false;
  LiveEffects out;
  const chess::Color mover = g.board.side_to_move();
  switch (apply_computer_move(g, move, out)) {
    case ComputerMoveResult::Moved:
      note_clock_left(g, mover);
      sync_grid();
      return true;
    case ComputerMoveResult::GameOver:
      note_clock_left(g, mover);
      sync_grid();
      game_over(result_of(g));
      return false;
    case ComputerMoveResult::Unplayable:
      break;
  }
  // "No move" (the engines' (none) or 0000) while the game goes on is a fault too.
  opponent_failed(move.is_null() ? "The engine stopped working." : "The engine made an illegal move.");
  return false;
}

void Mywin::opponent_failed(const std::string& what) {
  speak(what);
  end_game();
}

}  // namespace game
