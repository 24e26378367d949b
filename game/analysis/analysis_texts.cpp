/*
 * Puts the numbers of an analysis into English sentences. Error counts become the summary, a
 * move's assessment becomes its verdict with what the move cost, and a score becomes an evaluation
 * from the player's side. The cost and the evaluation share pawns_words, so both round centipawns
 * alike. Nothing here keeps state: the text depends on the arguments alone.
 */
#include "game/analysis/analysis_texts.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace game {

namespace {

// Below this the position is "about equal": a third of a pawn, what a short
// search drifts by in a quiet position.
constexpr int EQUAL_MARGIN_CP = 30;

std::string number_word(int n) {
  static const std::array<const char*, 21> WORDS = {
      "zero",     "one",     "two",     "three",     "four",     "five",     "six",
      "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  // Words cover 0 to 20; a negative or larger number is written in digits.
  return n >= 0 && n < int(WORDS.size()) ? WORDS[n] : std::to_string(n);
}

// The number stays in digits, and only 1 takes the singular: "1 move", "0 moves".
std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "2 mistakes and 1 blunder", "1 mistake", "3 blunders"; empty for none.
std::string errors_words(const ErrorCount& c) {
  std::string text;
  if (c.mistakes > 0) text = counted(c.mistakes, "mistake", "mistakes");
  // The joining "and" appears only when mistakes were written before it.
  if (c.blunders > 0) text += (text.empty() ? "" : " and ") + counted(c.blunders, "blunder", "blunders");
  return text;
}

// No full stop here, because verdict_sentence may still add a colon and the cost.
const char* verdict_words(Verdict v) {
  switch (v) {
    case Verdict::Best:
      return "The best move";
    case Verdict::Good:
      return "A good move";
    case Verdict::Inaccuracy:
      return "An inaccuracy";
    case Verdict::Mistake:
      return "A mistake";
    case Verdict::Blunder:
      return "A blunder";
  }
  return "";
}

std::string moves_words(int n) { return counted(n, "move", "moves"); }

// What the move cost, for an inaccuracy or worse.
std::string cost_words(const MoveAssessment& a) {
  // Scores are from the mover's side, so a positive mate value is a mate the mover can give. A
  // mate in 2 that becomes a mate in 5 is not missed: the move still mates.
  const bool mate_missed = a.best_score.kind == EngineScore::Kind::Mate && a.best_score.value > 0 &&
                           !(a.after.kind == EngineScore::Kind::Mate && a.after.value > 0);
  if (mate_missed) return "it misses a mate in " + moves_words(a.best_score.value);
  // A value of zero or less means the mover gets mated. If the best move led to that too, this
  // move did not allow it, and the cost is told in pawns.
  const bool mate_allowed = a.after.kind == EngineScore::Kind::Mate && a.after.value <= 0 &&
                            !(a.best_score.kind == EngineScore::Kind::Mate && a.best_score.value <= 0);
  if (mate_allowed)
    return a.after.value < 0 ? "it allows a mate in " + moves_words(-a.after.value) : "it loses the game";
  // A difference of 210 centipawns gives "it loses about two pawns".
  return "it loses about " + pawns_words(centipawns_of(a.best_score) - centipawns_of(a.after));
}

}  // namespace

std::string analysing_sentence(int move, int of) {
  return "Analysing move " + std::to_string(move) + " of " + std::to_string(of) + ".";
}

std::string summary_sentence(const ErrorCount& player, const ErrorCount& opponent, bool online) {
  const std::string mine = errors_words(player), theirs = errors_words(opponent);
  const std::string who = online ? "Your friend" : "The computer";
  // With no errors the player gets a whole sentence of their own, while the other side's sentence
  // just ends in "none".
  return (mine.empty() ? std::string("You made no mistakes or blunders.") : "You made " + mine + ".") + " " + who +
         " made " + (theirs.empty() ? "none" : theirs) + ".";
}

std::string verdict_sentence(const MoveAssessment& a, const std::optional<std::string>& better) {
  std::string text = verdict_words(a.verdict);
  // This comparison needs the verdicts declared from best to worst, so that mistakes and blunders
  // count as at least an inaccuracy.
  if (a.verdict >= Verdict::Inaccuracy) text += ": " + cost_words(a);
  text += ".";
  if (better) text += " Better was " + *better + ".";
  return text;
}

std::string pawns_words(int centipawns) {
  // Works in half pawns and drops the sign. 170 / 50 = 3.4 rounds to 3 halves, "one and a half
  // pawns"; 20 rounds to 0 and is raised to 1, "half a pawn".
  const int halves = std::max(1, int(std::lround(std::abs(centipawns) / 50.0)));
  if (halves == 1) return "half a pawn";
  const int whole = halves / 2;
  if (halves % 2 == 0) return whole == 1 ? "one pawn" : number_word(whole) + " pawns";
  return number_word(whole) + " and a half pawns";
}

std::string evaluation_sentence(const EngineScore& s) {
  if (s.kind == EngineScore::Kind::Mate) {
    if (s.value > 0) return "You can mate in " + moves_words(s.value) + ".";
    if (s.value < 0) return "Your opponent can mate in " + moves_words(-s.value) + ".";
    // A mate in zero has already happened, against the player.
    return "You are checkmated.";
  }
  // The margin itself is outside: 29 is about equal, 30 is better by about half a pawn.
  if (std::abs(s.value) < EQUAL_MARGIN_CP) return "The position is about equal.";
  return std::string(s.value > 0 ? "You are better" : "You are worse") + " by about " + pawns_words(s.value) + ".";
}

std::string hint_sentence(const std::string& move) { return "Hint: " + move + "."; }
std::string hints_online_sentence() { return "Hints are not available in online games."; }
std::string still_thinking_sentence() { return "Still thinking."; }
std::string not_reviewed_sentence() {
  return "This game has not been reviewed. Choose Review this game. in the game menu.";
}
std::string no_more_mistakes_sentence(bool forward) {
  return forward ? "There are no more mistakes." : "There are no earlier mistakes.";
}
std::string analysis_stopped_sentence() { return "The review has stopped."; }

}  // namespace game
