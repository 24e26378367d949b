// The receive loop: every 300 ms (100 ms in a game on a clock), what the
// server has sent is read and each whole message is checked, then handled
// where the player is; then the clocks are looked at.
#include "game/board/announcements.h"
#include "game/board/effects.h"
#include "game/game.h"
#include "game/online/apply_server_message.h"
#include "game/online/online_session.h"
#include "game/online/server_lines.h"
#include "game/online/server_message.h"
#include "game/shell/state.h"
#include "game/shell/voiced_controls.h"

namespace game {

namespace {

constexpr std::size_t READ_SIZE = 102400;

}  // namespace

bool Mywin::friend_asks(const std::string& question) {
  const bool agreed =
      message_box(wxString::FromUTF8(question), "Your friend asks.", wxYES_NO | wxICON_QUESTION, this) == wxYES;
  // The messages that came while the box was open have been handled: a
  // "quit" among them leaves no question to answer, a lost connection no session.
  return agreed;
}

void Mywin::okread(wxTimerEvent&) {
  if (!online_ || !g.socket) return;
  OnlineSession& session = *online_;
  std::string bytes;
  const Received got = g.socket->receive(bytes, READ_SIZE);
  if (got == Received::Closed || g.socket->failed()) return connection_lost();
  if (session.keepalive.due(Keepalive::Clock::now()) && !g.socket->send(hello_line())) return connection_lost();
  // A peer that sends without ever ending its line is not speaking the protocol.
  if (got == Received::Data && !session.recv.append(bytes)) return connection_lost();

  LiveEffects effects;
  // Each message leaves the buffer before it is handled: a dialog opened by
  // one lets this handler run again, and that pass takes the next message.
  while (online_ && g.socket) {
    auto message = online_->recv.take_message();
    if (!message) break;
    const ReadResult read = read_server_message(*message);
    if (read.status == MessageStatus::Skipped) continue;
    // A message that fails its checks is dropped, and the rest wait for the next tick.
    if (read.status == MessageStatus::Invalid || !read.message) break;
    switch (apply_server_message(g, online_->friend_move, online_->offers, online_->clocks, *read.message, effects)) {
      case AfterMessage::Nothing:
        break;
      case AfterMessage::BoardEdited:
        sync_grid();
        break;
      case AfterMessage::Refused:
        sync_grid();
        return;
      case AfterMessage::GameStarted:
        changescreen(&Mywin::board);
        break;
      case AfterMessage::Paired:
        chooseonlinemode();
        break;
      case AfterMessage::TakebackAsked: {
        const bool agreed = friend_asks(takeback_question());
        if (!online_) return;
        if (answer_takeback(g, online_->friend_move, online_->offers, agreed, effects)) sync_grid();
        break;
      }
      case AfterMessage::DrawOffered: {
        const bool agreed = friend_asks(draw_question());
        if (!online_) return;
        if (answer_draw(online_->offers, agreed, effects)) return end_game();
        break;
      }
      case AfterMessage::Quit:
        // Messages already here are still handled; nothing more is read.
        stop_timer();
        changescreen(&Mywin::mainmenu);
        break;
    }
  }
  // The clocks of the game on the board, looked at as the board timer does
  // offline: a warning, a cue, the player's fall or the friend's, claimed.
  if (online_ && g.clock && grid != nullptr) clock_tick();
}

}  // namespace game
