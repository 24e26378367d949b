// Every sentence of the game's analysis, its hints and its evaluations: the
// progress, the summary, the verdict on a move, the score of a position from
// the player's side.
#pragma once

#include <optional>
#include <string>

#include "game/analysis/game_analysis.h"

namespace game {

// "Analysing move 23 of 61."
std::string analysing_sentence(int move, int of);
// "You made 2 mistakes and 1 blunder. The computer made none." ("Your
// friend made …" online); mistakes and blunders alone are counted.
std::string summary_sentence(const ErrorCount& player, const ErrorCount& opponent, bool online);
// The verdict on a move: "The best move.", "A good move.", "A mistake: it
// loses about two pawns. Better was bishop takes f7, check." `better` is the
// engine's move as the player's move style says it, when the assessment has one.
std::string verdict_sentence(const MoveAssessment& a, const std::optional<std::string>& better);
// A score from the player's side: "You are better by about one pawn.", "The
// position is about equal.", "You can mate in 3 moves.", "Your opponent can
// mate in 2 moves."
std::string evaluation_sentence(const EngineScore& for_player);
// "about two pawns" without "about": "half a pawn", "one pawn", "one and a
// half pawns", "two pawns"; centipawns rounded to the nearest half pawn, at
// least half a pawn.
std::string pawns_words(int centipawns);

std::string hint_sentence(const std::string& move);  // "Hint: knight from g1 to f3."
std::string hints_online_sentence();                 // "Hints are not available in online games."
std::string still_thinking_sentence();               // H or E again before the answer
std::string not_reviewed_sentence();                 // Ctrl+Down before any review
std::string no_more_mistakes_sentence(bool forward);
std::string analysis_stopped_sentence();  // the analysis could not go on (the game changed under it)

}  // namespace game
