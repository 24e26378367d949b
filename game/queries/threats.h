// What D, Shift+A and Shift+D say: who defends a square, and which pieces
// stand attacked with how well each is defended. Attackers and defenders
// are the pieces that attack the square as the variant's rules count it
// (kings too).
#pragma once

#include <string>
#include <vector>

#include "chess/board.h"

namespace game::queries {

// The side whose pieces defend `square`: the colour of the piece on it, or
// the player's on an empty square.
chess::Color defending_side(const chess::Board& board, chess::Square square, chess::Color player);

// One utterance per defender in ascending square order ("The knight defends
// from f6."), or "No one is defending here.", as attack_texts is for attackers.
std::vector<std::string> defence_texts(const chess::Board& board, chess::Square square, chess::Color player);

// How a piece under attack stands, which decides the order it is read in.
enum class Danger { InCheck, Undefended, UnderDefended, Defended };

// A piece under attack is under-defended when it is defended, but by fewer
// pieces than attack it, or an attacker is worth less than it is (a pawn
// against a knight; the king is worth the most).
Danger danger_of(const chess::Board& board, chess::Square square);

// The player's pieces under attack, a royal king in check first, then the
// undefended, the under-defended and the rest, each group from a1 up: "Your
// knight on f3 is attacked by the bishop on g4 and defended once." or "None
// of your pieces is attacked."
std::vector<std::string> your_threatened_texts(const chess::Board& board, chess::Color player);

// The opponent's pieces the player attacks, in the same order: "The black
// rook on a8 is attacked by your bishop on g2 and not defended." or "None of
// the opponent's pieces is attacked."
std::vector<std::string> their_threatened_texts(const chess::Board& board, chess::Color player);

}  // namespace game::queries
