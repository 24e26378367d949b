// The game menu (Escape on the board) and the commands it alone offers or
// shares with a key: taking back, offering a draw, resigning.
#include <iterator>

#include "game/board/announcements.h"
#include "game/board/effects.h"
#include "game/board/resignation.h"
#include "game/board/review.h"
#include "game/board/takeback.h"
#include "game/game.h"
#include "game/online/friend_offers.h"
#include "game/online/online_session.h"
#include "game/opponent/draw_offer.h"
#include "game/shell/dialogs.h"
#include "game/shell/speech.h"
#include "game/shell/state.h"
#include "game/shell/voiced_controls.h"

namespace game {

namespace {

struct MenuEntry {
  const char* text;
  void (Mywin::*handler)(wxCommandEvent&);
};

const MenuEntry GAME_MENU[] = {
    {"Take back my last move.", &Mywin::take_back_move},
    {"Offer a draw.", &Mywin::offer_draw},
    {"Resign.", &Mywin::resign_game},
    {"Save the game.", &Mywin::savegame},
    {"Export the move list.", &Mywin::exm},
    {"Export the game as PGN.", &Mywin::export_pgn},
    {"Review this game.", &Mywin::review_game},
    {"Help.", &Mywin::help},
    {"Leave the game.", &Mywin::back},
};

}  // namespace

void Mywin::game_menu(wxCommandEvent& event) {
  wxArrayString entries;
  for (const MenuEntry& entry : GAME_MENU) entries.Add(wxString::FromUTF8(entry.text));
  int chosen = -1;
  {
    gamemenudialog dialog(entries);
    if (dialog.ShowModal() == 1) chosen = dialog.bmenu->FocusedItem();
  }
  // The menu has closed: the entry runs on the board, if the game is still there.
  if (chosen < 0 || chosen >= int(std::size(GAME_MENU)) || grid == nullptr) return;
  (this->*GAME_MENU[chosen].handler)(event);
}

void Mywin::take_back_move(wxCommandEvent&) {
  // Online the friend is asked; the answer comes through the receive loop.
  if (g.mode == "online") {
    LiveEffects out;
    if (online_) ask_takeback(g, online_->offers, out);
    return;
  }
  const bool computer_thinking = g.mode == "offline" && g.board.side_to_move() != g.player_colour();
  LiveEffects out;
  // The takeback acts on the game: the player is back in it, also when nothing can be taken back.
  stop_looking_back(g);
  if (!take_back(g, out)) {
    sync_grid();
    return;
  }
  // The search in progress was for a position that is gone: a fresh
  // opponent has nothing in hand.
  if (computer_thinking && !start_opponent()) {
    end_game();
    return;
  }
  sync_grid();
}

void Mywin::offer_draw(wxCommandEvent&) {
  LiveEffects out;
  // A finished game, opened to look back through, has ended already.
  if (g.finished) return out.speak(finished_game_refusal_sentence());
  if (g.mode == "online") {
    if (online_) offer_draw_to_friend(online_->offers, out);
    return;
  }
  if (!opponent) return;
  const std::optional<EngineScore> score = opponent->draw_score(g.board, ~g.player_colour());
  if (answer_draw_offer(g.board, score) == DrawAnswer::Declined) {
    out.speak(computer_declines_draw_sentence());
    return;
  }
  out.speak(draw_by_agreement_sentence());
  end_game();
}

void Mywin::resign_game(wxCommandEvent&) {
  if (g.finished) return speak(finished_game_refusal_sentence());
  if (message_box(wxString::FromUTF8(resign_question()), "Confirmation.", wxYES_NO, this) != wxYES) return;
  LiveEffects out;
  resign(g, out);
  end_game();
}

}  // namespace game
