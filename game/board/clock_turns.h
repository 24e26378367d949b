// What the player hears of the clocks, against the computer or a friend
// online: both clocks on demand (T), a tick's warning and cue, and the end on
// time, which online the friend is told too.
#pragma once

#include <memory>
#include <string>

#include "game/board/effects.h"
#include "game/clock/clock_in_play.h"
#include "game/shell/options.h"
#include "game/shell/state.h"

namespace game {

inline constexpr const char* NO_CLOCK_SENTENCE = "This game has no clock.";
// The cue of each of the player's last ten seconds.
inline constexpr const char* CLOCK_TICK_CUE = "clock.ogg";

// "You have 4 minutes 12 seconds. The computer has 3 minutes 58 seconds.",
// or that the game has no clock.
std::string clocks_sentence(const clock::ClockInPlay* clock, clock::Opponent opponent = clock::Opponent::Computer);

// The warning, unless the player has turned the warnings off, and the cue.
void tell_tick(const clock::ClockTick& tick, const GameOptions& options, Effects& out);

// "Your time is up. You lose!" with lose.ogg, "The computer's time is up.
// You win!" with win.ogg, or the draw when the other side cannot win.
void announce_time_up(const clock::TimeUp& end, chess::Color player, Effects& out,
                      clock::Opponent opponent = clock::Opponent::Computer);

// The end on time as this side saw it, for the friend: "timeup|<colour>"
// first, which a newer friend announces in its own words, then the cue and
// words from the friend's side for an older one (which a newer friend, its
// game over, no longer says), then the end of the game for the server.
void tell_friend_time_up(const clock::TimeUp& end, chess::Color player, Effects& out);

// The end on time seen on this side: the player hears it, in the words of a
// game against the computer or, online, against the friend, who is told too.
void end_on_time_told(const clock::TimeUp& end, chess::Color player, bool online, Effects& out);

// The mover has moved and its clock has stopped: its last move's record
// keeps what it has left (the PGN's clock comment). Nothing without a clock.
void note_clock_left(SharedState& s, chess::Color mover);

// The outputs of the player's turn, silent once the game has ended on time
// while one of the turn's dialogs (promotion, drop, typed move) was open:
// nothing is said of a move after the game's end.
class TurnEffects : public Effects {
 public:
  TurnEffects(Effects& out, const std::unique_ptr<clock::ClockInPlay>& clock) : out_(out), clock_(clock) {}
  void speak(const std::string& text) override {
    if (!over()) out_.speak(text);
  }
  void play(const std::string& cue) override {
    if (!over()) out_.play(cue);
  }
  void send(const std::string& line) override {
    if (!over()) out_.send(line);
  }

 private:
  bool over() const { return clock_ && clock_->ended(); }
  Effects& out_;
  const std::unique_ptr<clock::ClockInPlay>& clock_;
};

}  // namespace game
