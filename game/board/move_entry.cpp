#include "game/board/move_entry.h"

#include "game/board/captured_pieces.h"
#include "game/board/game_end.h"
#include "game/board/square_text.h"

namespace game {

using namespace chess;

namespace {

Color player_colour(const SharedState& s) { return s.wantturn ? WHITE : BLACK; }

// Lines for the friend go out only in an online game.
struct Friend {
  Effects& out;
  bool online;
  void send(const std::string& kind, const std::string& rest) const {
    if (online) out.send("send " + kind + "|" + rest + "\n");
  }
};

void cancel_for_friend(const Friend& f) {
  f.send("play", "cancel.ogg");
  f.send("speak", "Friend canceled the move.");
}

// A destroyed piece: its cue, its part of the history entry, its sentence
// and the friend's three lines.
void destroyed(const PlacedPiece& victim, std::string& entry, Effects& out, const Friend& f) {
  const std::string name = piece_name(victim.piece), square = square_name(victim.square);
  const std::string sentence =
      std::string("The ") + colour_word(color_of(victim.piece)) + " " + name + " at " + square + " has been destroyed!";
  out.play("capture.ogg");
  entry += " - explode " + name + " at " + square;
  out.speak(sentence);
  f.send("speak", sentence);
  f.send("play", "capture.ogg");
  f.send("remove", std::to_string(victim.square));
}

EnterResult pick_up(SharedState& s, Effects& out, const Friend& f) {
  const Square square = make_square(s.x, s.y);
  const Piece piece = s.board.piece_at(square);
  if (piece == NO_PIECE) {
    out.speak("There is no piece here.");
    return EnterResult::Refused;
  }
  if (color_of(piece) != player_colour(s)) {
    out.speak("This is not your piece.");
    return EnterResult::Refused;
  }
  s.source = Source{square, s.x, s.y};
  out.speak(piece_name(piece) + ") selected.");
  out.play("select.ogg");
  f.send("play", "select.ogg");
  f.send("speak", "Friend has picked up the " + piece_name(piece) + " at " + square_name(square) + ".");
  return EnterResult::PickedUp;
}

EnterResult put_down(SharedState& s, Effects& out, const Friend& f, const PromotionChoice& choose) {
  const Square from = s.source->square, to = make_square(s.x, s.y);
  if (from == to) {
    s.source.reset();
    out.speak("Cancelled.");
    out.play("cancel.ogg");
    cancel_for_friend(f);
    return EnterResult::Cancelled;
  }
  bool promotes = false;
  std::optional<Move> chosen = player_move(s.board, from, to, &promotes);
  if (!chosen) {
    out.speak("Invalid move, source cleared.");
    s.source.reset();
    cancel_for_friend(f);
    return EnterResult::Invalid;
  }
  Move move = *chosen;
  const MoveDescription before = *s.board.describe(move);
  const std::string name = piece_name(before.piece);
  const std::string origin = square_name(from), destination = square_name(before.to);

  out.speak(name + " at " + origin + " to " + destination + ".");
  out.play("select.ogg");
  s.move_stack.push_back(std::string(colour_word(before.side)) + " " + name + " from " + origin + " to " + destination);
  std::string& entry = s.move_stack.back();
  f.send("speak", name + " at " + origin + " to " + destination + ".");
  f.send("play", "select.ogg");

  // The capturing piece explodes last, after the friend has moved it.
  std::optional<PlacedPiece> capturer_destroyed;
  if (before.captured != NO_PIECE) {
    const std::string captured = piece_name(before.captured);
    out.speak(captured + " captured!");
    entry += " - captured " + captured;
    out.play("capture.ogg");
    f.send("speak", captured + " captured!");
    f.send("play", "capture2.ogg");
    f.send("remove", std::to_string(before.captured_square));
    for (const PlacedPiece& victim : before.destroyed) {
      if (victim.square == before.to && color_of(victim.piece) == before.side)
        capturer_destroyed = victim;
      else
        destroyed(victim, entry, out, f);
    }
  }

  // A pawn that explodes with its capture promotes to nothing: no question.
  if (promotes && !capturer_destroyed) {
    const PieceType wanted = choose(before.piece, to);
    const Move promotion = Move::promotion(from, to, wanted);
    if (s.board.is_legal(promotion)) move = promotion;
  }
  // The friend is sent the squares of the move as UCI gives them (castling
  // in Chess960 as the king onto its rook), never a promotion letter.
  const std::string uci = s.board.uci(move);
  const Pocket pocket_before = pocket_of(s.board, player_colour(s));
  s.board.push(move);

  // The captured piece is the player's to drop (crazyhouse).
  note_captures(s.board, player_colour(s), pocket_before, before, s.pieces);

  f.send("move", uci.substr(0, 2) + "|" + uci.substr(2, 2));
  if (capturer_destroyed) destroyed(*capturer_destroyed, entry, out, f);

  if (move.is_promotion() && !capturer_destroyed) {
    const Piece promoted = s.board.piece_at(to);
    const std::string sentence =
        "The " + name + " at " + destination + " has been promoted to a " + piece_name(promoted) + ".";
    out.speak(sentence);
    out.play("promotion.ogg");
    f.send("play", "promotion.ogg");
    f.send("speak", sentence);
    f.send("remove", std::to_string(to));
    f.send("set", std::to_string(file_of(to)) + "|" + std::to_string(rank_of(to)) + "|" + piece_letter(promoted));
  }

  s.source.reset();
  out.speak(s.board.turn() == WHITE ? "It is white's turn." : "It is black's turn.");
  s.droppedpiece = 0;
  const Outcome outcome = s.board.outcome();
  if (outcome.over()) {
    announce_game_end(outcome, player_colour(s), f.online, out);
    return EnterResult::GameOver;
  }
  return EnterResult::Moved;
}

}  // namespace

std::optional<Move> player_move(const Board& board, Square from, Square to, bool* promotes) {
  std::optional<Move> plain, promotion, castling;
  for (Move m : board.legal_moves()) {
    if (m.from() != from) continue;
    if (m.kind() == CASTLING) {
      if (m.to() == to || board.describe(m)->to == to) castling = m;
    } else if (m.to() == to) {
      if (!m.is_promotion())
        plain = m;
      else if (!promotion || m.promotion_type() == QUEEN)
        promotion = m;
    }
  }
  if (promotes) *promotes = !plain && promotion;
  if (plain) return plain;
  if (promotion) return promotion;
  return castling;
}

EnterResult press_enter(SharedState& s, Effects& out, const PromotionChoice& choose) {
  const Friend f{out, s.mode == "online"};
  if (s.board.turn() != player_colour(s)) {
    out.speak("It is not your turn.");
    return EnterResult::Refused;
  }
  return s.source ? put_down(s, out, f, choose) : pick_up(s, out, f);
}

std::optional<std::string> drop_refusal(const SharedState& s) {
  if (s.pieces.empty()) return "You have not captured any pieces.";
  if (s.droppedpiece == 1) return "You can only drop one piece per turn.";
  if (s.board.piece_at(make_square(s.x, s.y)) != NO_PIECE) return "There is already a piece here.";
  return std::nullopt;
}

std::optional<std::string> placement_refusal(const SharedState& s, Piece chosen) {
  if (type_of(chosen) == PAWN && (s.y == 0 || s.y == 7)) return "A pawn cannot be placed on the first or last rank.";
  return std::nullopt;
}

bool drop_piece(SharedState& s, Piece chosen, Effects& out) {
  if (auto refusal = placement_refusal(s, chosen)) {
    s.pieces.insert(s.pieces.begin(), chosen);
    out.speak(*refusal);
    return false;
  }
  const Piece piece = make_piece(player_colour(s), type_of(chosen));
  const Square square = make_square(s.x, s.y);
  // In crazyhouse the piece comes out of the pocket too, so the two agree.
  const bool placed = s.board.variant() == Variant::Crazyhouse ? s.board.drop_at(square, piece)
                                                               : s.board.set_piece_at(square, piece);
  if (!placed) {
    s.pieces.insert(s.pieces.begin(), chosen);
    out.speak("This piece cannot be dropped here.");
    return false;
  }
  s.droppedpiece = 1;
  const Friend f{out, s.mode == "online"};
  // The friend hears the square as its two grid numbers ("4, 3"), not its name: intended, as the game has always said it.
  f.send("speak", "Friend places a " + piece_name(piece) + " at " + std::to_string(s.x) + ", " + std::to_string(s.y) + ".");
  f.send("set", std::to_string(s.x) + "|" + std::to_string(s.y) + "|" + piece_letter(piece));
  out.speak(square_description(s.board, s.x, s.y));
  return true;
}

}  // namespace game
