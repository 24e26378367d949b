#include "game/board/move_entry.h"

#include "game/board/announcements.h"
#include "game/board/captured_pieces.h"
#include "game/board/game_end.h"
#include "game/board/square_text.h"
#include "game/online/server_lines.h"

namespace game {

using namespace chess;

namespace {

// Lines for the friend go out only in an online game.
struct Friend {
  Effects& out;
  bool online;
  void send(const std::string& line) const {
    if (online) out.send(line);
  }
};

void cancel_for_friend(const Friend& f) {
  f.send(play_line("cancel.ogg"));
  f.send(speak_line(friend_cancelled_sentence()));
}

// A destroyed piece: its cue, its part of the history entry, its sentence
// and the friend's three lines.
void destroyed(const PlacedPiece& victim, std::string& entry, Effects& out, const Friend& f) {
  const std::string sentence = destroyed_sentence(victim);
  out.play("capture.ogg");
  entry += destroyed_entry(victim);
  out.speak(sentence);
  f.send(speak_line(sentence));
  f.send(play_line("capture.ogg"));
  f.send(remove_line(victim.square));
}

EnterResult pick_up(SharedState& s, Effects& out, const Friend& f) {
  const Square square = make_square(s.x, s.y);
  const Piece piece = s.board.piece_at(square);
  if (piece == NO_PIECE) {
    out.speak("There is no piece here.");
    return EnterResult::Refused;
  }
  if (color_of(piece) != s.player_colour()) {
    out.speak("This is not your piece.");
    return EnterResult::Refused;
  }
  s.source = Source{square, s.x, s.y};
  out.speak(selected_sentence(piece));
  out.play("select.ogg");
  f.send(play_line("select.ogg"));
  f.send(speak_line(friend_picked_up_sentence(piece, square)));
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
  return play_player_move(s, out, *chosen, promotes, choose);
}

}  // namespace

EnterResult play_player_move(SharedState& s, Effects& out, Move move, bool promotes, const PromotionChoice& choose) {
  const Friend f{out, s.mode == "online"};
  const Square from = move.from(), to = move.to();
  const MoveDescription before = *s.board.describe(move);

  out.speak(move_sentence(before));
  out.play("select.ogg");
  s.move_stack.push_back(move_entry(before));
  std::string& entry = s.move_stack.back();
  f.send(speak_line(move_sentence(before)));
  f.send(play_line("select.ogg"));

  // The capturing piece explodes last, after the friend has moved it.
  std::optional<PlacedPiece> capturer_destroyed;
  if (before.captured != NO_PIECE) {
    out.speak(captured_sentence(before.captured));
    entry += captured_entry(before.captured);
    out.play("capture.ogg");
    f.send(speak_line(captured_sentence(before.captured)));
    f.send(play_line("capture2.ogg"));
    f.send(remove_line(before.captured_square));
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
  const Pocket pocket_before = pocket_of(s.board, s.player_colour());
  s.board.push(move);

  // The captured piece is the player's to drop (crazyhouse).
  note_captures(s.board, s.player_colour(), pocket_before, before, s.pieces);

  f.send(move_line(uci));
  if (capturer_destroyed) destroyed(*capturer_destroyed, entry, out, f);

  if (move.is_promotion() && !capturer_destroyed) {
    const Piece promoted = s.board.piece_at(to);
    const std::string sentence = promoted_sentence(before, promoted);
    out.speak(sentence);
    out.play("promotion.ogg");
    f.send(play_line("promotion.ogg"));
    f.send(speak_line(sentence));
    f.send(remove_line(to));
    f.send(set_line(file_of(to), rank_of(to), promoted));
  }

  s.source.reset();
  out.speak(turn_sentence(s.board.side_to_move()));
  s.droppedpiece = 0;
  const Outcome outcome = s.board.outcome();
  if (outcome.over()) {
    announce_game_end(outcome, s.player_colour(), f.online, out);
    return EnterResult::GameOver;
  }
  return EnterResult::Moved;
}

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
  if (s.board.side_to_move() != s.player_colour()) {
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
  const Piece piece = make_piece(s.player_colour(), type_of(chosen));
  const Square square = make_square(s.x, s.y);
  // In crazyhouse the piece comes out of the pocket too, so the two agree.
  const bool placed =
      s.board.variant() == Variant::Crazyhouse ? s.board.drop_at(square, piece) : s.board.set_piece_at(square, piece);
  if (!placed) {
    s.pieces.insert(s.pieces.begin(), chosen);
    out.speak("This piece cannot be dropped here.");
    return false;
  }
  s.droppedpiece = 1;
  const Friend f{out, s.mode == "online"};
  f.send(speak_line(friend_placed_sentence(piece, s.x, s.y)));
  f.send(set_line(s.x, s.y, piece));
  out.speak(square_description(s.board, s.x, s.y));
  return true;
}

}  // namespace game
