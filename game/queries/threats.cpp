/*
 * Describes how pieces stand under attack and who defends a square. Both threatened lists go
 * through threatened_texts, which finds the attacked pieces of one side, has danger_of grade them,
 * builds their sentences and sorts them by grade and then square. Attackers and defenders come
 * from the same board query, asked once for the other colour and once for the piece's own.
 */
#include "game/queries/threats.h"

#include <algorithm>

#include "chess/bitboard.h"
#include "chess/variant_rules.h"
#include "game/board/square_text.h"
#include "game/queries/side_pieces.h"

namespace game::queries {

namespace {

// Pawn 1, knight and bishop 3, rook 5, queen 9, the king above all.
int value_of(chess::PieceType t) {
  // Indexed by the enum's value, so the order here must match chess::PieceType; slot 0 belongs to
  // no piece.
  static const int VALUES[chess::PIECE_TYPE_NB] = {0, 1, 3, 3, 5, 9, 100};
  return VALUES[t];
}

std::string defended_text(int defenders) {
  switch (defenders) {
    case 0:
      return "not defended";
    case 1:
      return "defended once";
    case 2:
      return "defended twice";
    default:
      return "defended " + count_word(defenders) + " times";
  }
}

// In a variant whose king is not royal, the king is graded and described like other pieces, with
// defenders counted, instead of being "in check".
bool royal_king_at(const chess::Board& board, chess::Square s) {
  return chess::type_of(board.piece_at(s)) == chess::KING && chess::rules::king_is_royal(board.variant());
}

// The attacked pieces of `victims`, a sentence each in the reading order.
// `owner` names the piece ("Your knight", "The black rook"), `whose` the
// attackers ("the", "your").
std::vector<std::string> threatened_texts(const chess::Board& board, chess::Color victims, const std::string& owner,
                                          const std::string& whose) {
  // The grade and square are kept beside the finished text because they are the sort keys.
  struct Entry {
    Danger danger;
    chess::Square square;
    std::string text;
  };
  std::vector<Entry> entries;
  for (chess::PieceType t = chess::PAWN; t <= chess::KING; t = chess::PieceType(t + 1)) {
    for (chess::Square s : chess::squares_of(board.pieces(victims, t))) {
      const chess::Bitboard attackers = board.attackers_to(s, ~victims);
      // danger_of expects an attacked piece, so the others must be dropped before it is called.
      if (attackers == 0) continue;
      std::vector<std::string> names;
      for (chess::Square from : chess::squares_of(attackers))
        names.push_back(whose + " " + piece_name(board.piece_at(from)) + " on " + chess::square_name(from));
      const std::string piece = owner + " " + piece_name(board.piece_at(s)) + " on " + chess::square_name(s);
      const Danger danger = danger_of(board, s);
      // A check sentence leaves out the defenders. Otherwise the comma before "and" separates the
      // defence from a list that already holds an "and": "attacked by the bishop on g4 and the
      // rook on f8, and defended once."
      std::string text = danger == Danger::InCheck
                             ? piece + " is in check from " + spoken_list(names) + "."
                             : piece + " is attacked by " + spoken_list(names) +
                                   (names.size() > 1 ? ", and " : " and ") +
                                   defended_text(chess::popcount(board.attackers_to(s, victims))) + ".";
      entries.push_back({danger, s, std::move(text)});
    }
  }
  // Comparing grades relies on the order in which Danger declares them, so moving an enumerator
  // changes the reading order. Squares are unique here, so no two entries tie.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.danger != b.danger ? a.danger < b.danger : a.square < b.square;
  });
  std::vector<std::string> texts;
  for (Entry& e : entries) texts.push_back(std::move(e.text));
  return texts;
}

}  // namespace

chess::Color defending_side(const chess::Board& board, chess::Square square, chess::Color player) {
  const chess::Piece p = board.piece_at(square);
  return p == chess::NO_PIECE ? player : chess::color_of(p);
}

// `player` matters on an empty square alone; on an occupied one the piece's own colour decides, so
// an opponent's piece is reported with the opponent's defenders.
std::vector<std::string> defence_texts(const chess::Board& board, chess::Square square, chess::Color player) {
  std::vector<std::string> texts;
  for (chess::Square from : chess::squares_of(board.attackers_to(square, defending_side(board, square, player))))
    texts.push_back("The " + piece_name(board.piece_at(from)) + " defends from " + chess::square_name(from) + ".");
  if (texts.empty()) texts.push_back("No one is defending here.");
  return texts;
}

// The square must hold a piece that is under attack, which is not checked here: a royal king
// yields InCheck even when nothing attacks it, and an unattacked piece without defenders yields
// Undefended.
Danger danger_of(const chess::Board& board, chess::Square square) {
  const chess::Piece piece = board.piece_at(square);
  const chess::Color side = chess::color_of(piece);
  if (royal_king_at(board, square)) return Danger::InCheck;
  const std::vector<chess::Square> attackers = chess::squares_of(board.attackers_to(square, ~side));
  const int defenders = chess::popcount(board.attackers_to(square, side));
  // Has to precede the count comparison, or one attacker against no defenders would be graded
  // UnderDefended.
  if (defenders == 0) return Danger::Undefended;
  if (int(attackers.size()) > defenders) return Danger::UnderDefended;
  // Reached when defenders at least match attackers in number. The comparison is strict: a
  // defended rook (5) attacked by a bishop (3) is under-defended, while a knight attacked by a
  // bishop, 3 against 3, counts as defended.
  for (chess::Square from : attackers)
    if (value_of(chess::type_of(board.piece_at(from))) < value_of(chess::type_of(piece))) return Danger::UnderDefended;
  return Danger::Defended;
}

std::vector<std::string> your_threatened_texts(const chess::Board& board, chess::Color player) {
  std::vector<std::string> texts = threatened_texts(board, player, "Your", "the");
  if (texts.empty()) texts.push_back("None of your pieces is attacked.");
  return texts;
}

// Mirrors your_threatened_texts with the sides swapped: the opponent's pieces are the victims, so
// "your" now marks the attackers and the owner is named by colour.
std::vector<std::string> their_threatened_texts(const chess::Board& board, chess::Color player) {
  const chess::Color opponent = ~player;
  std::vector<std::string> texts =
      threatened_texts(board, opponent, std::string("The ") + colour_word(opponent), "your");
  if (texts.empty()) texts.push_back("None of the opponent's pieces is attacked.");
  return texts;
}

}  // namespace game::queries
