/*
 * Turns the outcome of a finished game into one sentence giving the reason, then tells the result
 * from the player's side and, when asked, from the friend's. The reason is worked out once and
 * used for both, so the two hear the same explanation. The player's speech and cues go straight to
 * the Effects passed in, while the friend's are wrapped as server lines and sent through the same
 * object.
 */
#include "game/board/game_end.h"

#include "game/online/server_lines.h"

namespace game {

using chess::EndReason;

std::string end_reason_text(const chess::Outcome& outcome, chess::Variant variant) {
  switch (outcome.reason) {
    case EndReason::Checkmate:
      return "Checkmate!";
    case EndReason::Stalemate:
      // Suicide counts the pieces of a stalemate: fewer wins, as many draws.
      if (variant != chess::Variant::Suicide) return "Stalemate.";
      // The winner alone tells a drawn suicide stalemate from a decided one; the pieces are not
      // counted again here.
      return outcome.winner == chess::Winner::None ? "Stalemate: both sides have the same number of pieces."
                                                   : "Stalemate: the side with fewer pieces wins.";
    case EndReason::InsufficientMaterial:
      return "Neither side has enough material to win.";
    case EndReason::FiftyMoves:
      return "Fifty moves have been played without a capture or a pawn move.";
    case EndReason::Repetition:
      return "The same position has occurred three times.";
    case EndReason::KingExploded:
      return "The king has exploded!";
    case EndReason::KingOnTheHill:
      return "The king has reached the centre.";
    case EndReason::ThreeChecks:
      return "The third check has been given!";
    case EndReason::KingReachedEighthRank:
      return outcome.winner == chess::Winner::None ? "Both kings have reached the eighth rank."
                                                   : "The king has reached the eighth rank.";
    case EndReason::HordeDestroyed:
      return "The horde has been destroyed.";
    case EndReason::NoPiecesLeft:
      return "No pieces are left.";
    case EndReason::None:
      break;
  }
  return "";
}

void announce_game_end(const chess::Outcome& outcome, chess::Variant variant, chess::Color player, bool tell_friend,
                       Effects& out) {
  const std::string what = end_reason_text(outcome, variant);
  const auto friend_hears = [&](const std::string& line) {
    if (tell_friend) out.send(line);
  };
  // A draw has to be taken out first: with no winner, the colour test below would compare false
  // with false for a Black player and announce a win.
  if (outcome.winner == chess::Winner::None) {
    out.speak(what);
    out.speak("The game is a draw.");
    friend_hears(speak_line(what));
    friend_hears(speak_line("The game is a draw."));
  } else if ((outcome.winner == chess::Winner::White) == (player == chess::WHITE)) {
    out.speak(what);
    out.play("win.ogg");
    out.speak("You win!");
    friend_hears(speak_line(what));
    friend_hears(play_line("lose.ogg"));
  } else {
    out.speak(what);
    out.play("lose.ogg");
    out.speak("You lose!");
    friend_hears(speak_line(what));
    friend_hears(play_line("win.ogg"));
    friend_hears(speak_line("You win!"));
  }
  // Comes after the friend's lines in all three results.
  if (tell_friend) out.send(quit_line());
}

}  // namespace game
