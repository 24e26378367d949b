#include "game/board/move_entry.h"

#include "game/board/announcements.h"
#include "game/board/captured_pieces.h"
#include "game/board/game_end.h"
#include "game/board/review.h"
#include "game/board/square_text.h"
#include "game/board/takeback.h"
#include "game/online/server_lines.h"

namespace game {

using namespace chess;

namespace {

const char* const NOT_YOUR_TURN = "It is not your turn.";
const char* const CANNOT_DROP_HERE = "This piece cannot be dropped here.";

// Lines for the friend go out only in an online game.
struct Friend {
  Effects& out;
  bool online;
  void send(const std::string& line) const {
    if (online) out.send(line);
  }
};

// On a clock, the move's lines tell the friend what the player has left once
// it is made, so that both games show the same clocks.
void send_clock(const SharedState& s, const Friend& f) {
  if (s.clock && !s.clock->ended()) f.send(clock_line(s.clock->left_after_move()));
}

void cancel_for_friend(const Friend& f) {
  f.send(play_line("cancel.ogg"));
  f.send(speak_line(friend_cancelled_sentence()));
}

// What the player hears of their own move, and the friend in any case: the
// game's own sentences with plain squares. In the game's own sentences the
// player hears each part as it happens; in short algebraic, the whole move
// once it is played.
struct Telling {
  const GameOptions& options;
  bool sentences() const { return options.move_style == MoveStyle::Sentences; }
  SquareLetters letters() const { return options.square_letters; }
};

// A destroyed piece: its cue, its part of the history entry, its sentence
// and the friend's three lines.
void destroyed(const PlacedPiece& victim, std::string& entry, Effects& out, const Friend& f, const Telling& t) {
  out.play("capture.ogg");
  entry += destroyed_entry(victim);
  if (t.sentences()) out.speak(destroyed_sentence(victim, t.letters()));
  f.send(speak_line(destroyed_sentence(victim)));
  f.send(play_line("capture.ogg"));
  f.send(remove_line(victim.square));
}

// The player's move is made (its record the last of s.move_records): in
// short algebraic the move itself, then the end of the game, or the check
// and whose turn it is.
EnterResult end_of_turn(SharedState& s, Effects& out, const Friend& f, const Telling& t) {
  s.source.reset();
  s.droppedpiece = 0;
  // Short algebraic says the check as part of the move.
  if (!t.sentences()) out.speak(short_algebraic_phrase(s.move_records.back(), t.letters()));
  // A move that ends the game is followed by its end alone: no check, no turn.
  const Outcome outcome = s.board.outcome();
  if (outcome.over()) {
    announce_game_end(outcome, s.board.variant(), s.player_colour(), f.online, out);
    return EnterResult::GameOver;
  }
  // Three-check is scored in checks, so the player hears each one counted;
  // elsewhere the sentences say a check only when the player asked for it.
  if (s.board.variant() == Variant::ThreeCheck && s.board.in_check())
    out.speak(check_sentence(s.board));
  else if (t.sentences() && s.options.check_after_own_move && s.board.in_check())
    out.speak(check_sentence());
  out.speak(turn_sentence(s.board.side_to_move()));
  return EnterResult::Moved;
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
  const Telling t{s.options};
  note_turn_start(s);

  if (t.sentences()) out.speak(move_sentence(before, t.letters()));
  out.play("select.ogg");
  s.move_stack.push_back(move_entry(before));
  std::string& entry = s.move_stack.back();
  f.send(speak_line(move_sentence(before)));
  f.send(play_line("select.ogg"));

  // The capturing piece explodes last, after the friend has moved it.
  std::optional<PlacedPiece> capturer_destroyed;
  if (before.captured != NO_PIECE) {
    if (t.sentences()) out.speak(captured_sentence(before, t.letters()));
    entry += captured_entry(before);
    out.play("capture.ogg");
    f.send(speak_line(captured_sentence(before)));
    f.send(play_line("capture2.ogg"));
    f.send(remove_line(before.captured_square));
    for (const PlacedPiece& victim : before.destroyed) {
      if (victim.square == before.to && color_of(victim.piece) == before.side)
        capturer_destroyed = victim;
      else
        destroyed(victim, entry, out, f, t);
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
  s.move_records.push_back(record_move(s.board, move));
  s.board.push(move);

  // The captured piece is the player's to drop (crazyhouse).
  note_captures(s.board, s.player_colour(), pocket_before, before, s.pieces);

  send_clock(s, f);
  f.send(move_line(uci));
  if (capturer_destroyed) destroyed(*capturer_destroyed, entry, out, f, t);

  if (move.is_promotion() && !capturer_destroyed) {
    const Piece promoted = s.board.piece_at(to);
    if (t.sentences()) out.speak(promoted_sentence(before, promoted, t.letters()));
    out.play("promotion.ogg");
    f.send(play_line("promotion.ogg"));
    f.send(speak_line(promoted_sentence(before, promoted)));
    f.send(remove_line(to));
    f.send(set_line(file_of(to), rank_of(to), promoted));
  }

  return end_of_turn(s, out, f, t);
}

// The drop rule Move: the drop of the rules library, played as the turn,
// told and sent as a move. `refuse` gives the piece back and says why.
template <class Refuse>
DropResult drop_as_move(SharedState& s, Piece chosen, Effects& out, const Refuse& refuse,
                        const std::vector<Piece>* pieces_before) {
  const Friend f{out, s.mode == "online"};
  const Color player = s.player_colour();
  const Square square = make_square(s.x, s.y);
  const Piece piece = make_piece(player, type_of(chosen));
  const Move drop = Move::drop(type_of(chosen), square);
  if (s.board.side_to_move() != player) return refuse(NOT_YOUR_TURN);
  if (!s.board.is_legal(drop)) {
    // A drop the pocket and the square allow fails only by leaving the king in check.
    const bool possible =
        s.board.piece_at(square) == NO_PIECE && s.board.position().pocket_count(player, type_of(chosen)) > 0;
    return refuse(possible ? king_left_in_check_sentence() : CANNOT_DROP_HERE);
  }
  const Telling t{s.options};
  note_turn_start(s, pieces_before);
  const std::string sentence = drop_move_sentence(piece, square);
  if (t.sentences()) out.speak(drop_move_sentence(piece, square, t.letters()));
  out.play("select.ogg");
  s.move_stack.push_back(drop_move_entry(piece, square));
  f.send(speak_line(sentence));
  f.send(play_line("select.ogg"));
  send_clock(s, f);
  f.send(move_line(s.board.uci(drop)));
  // The list has lost the piece already: the caller took it out to choose it.
  s.move_records.push_back(record_move(s.board, drop));
  s.board.push(drop);
  return end_of_turn(s, out, f, t) == EnterResult::GameOver ? DropResult::GameOver : DropResult::Moved;
}

// Sorts the legal moves that start on `from` into three slots in one pass. When a king's plain
// step and castling share a square, as can happen in Chess960, the plain step wins.
std::optional<Move> player_move(const Board& board, Square from, Square to, bool* promotes) {
  std::optional<Move> plain, promotion, castling;
  for (Move m : board.legal_moves()) {
    if (m.from() != from) continue;
    if (m.kind() == CASTLING) {
      // Either square names castling, the move's own or the king's destination from describe(), so
      // e1 to h1 and e1 to g1 both find it.
      if (m.to() == to || board.describe(m)->to == to) castling = m;
    } else if (m.to() == to) {
      // The first promotion found fills the slot and a queen replaces it, whatever order the moves
      // come in.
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
  if (auto refusal = looking_back_refusal(s)) {
    out.speak(*refusal);
    return EnterResult::Refused;
  }
  if (s.board.side_to_move() != s.player_colour()) {
    out.speak(NOT_YOUR_TURN);
    return EnterResult::Refused;
  }
  return s.source ? put_down(s, out, f, choose) : pick_up(s, out, f);
}

std::optional<std::string> drop_refusal(const SharedState& s) {
  if (auto refusal = looking_back_refusal(s)) return refusal;
  // Under the rule Move the drop is the turn: the player's turn only.
  const bool as_move = s.drop_rule == DropRule::Move;
  if (as_move && s.board.side_to_move() != s.player_colour()) return NOT_YOUR_TURN;
  if (s.pieces.empty()) return "You have not captured any pieces.";
  if (!as_move && s.droppedpiece == 1) return "You can only drop one piece per turn.";
  if (s.board.piece_at(make_square(s.x, s.y)) != NO_PIECE) return "There is already a piece here.";
  return std::nullopt;
}

std::optional<std::string> placement_refusal(const SharedState& s, Piece chosen) {
  if (type_of(chosen) == PAWN && (s.y == 0 || s.y == 7)) return "A pawn cannot be placed on the first or last rank.";
  return std::nullopt;
}

bool drop_piece(SharedState& s, Piece chosen, Effects& out, const std::vector<Piece>* pieces_before) {
  return drop_from_hand(s, chosen, out, pieces_before) != DropResult::Refused;
}

DropResult drop_from_hand(SharedState& s, Piece chosen, Effects& out, const std::vector<Piece>* pieces_before) {
  const auto refuse = [&](const std::string& why) {
    s.pieces.insert(s.pieces.begin(), chosen);
    out.speak(why);
    return DropResult::Refused;
  };
  if (auto refusal = placement_refusal(s, chosen)) return refuse(*refusal);
  if (s.drop_rule == DropRule::Move) return drop_as_move(s, chosen, out, refuse, pieces_before);
  const Piece piece = make_piece(s.player_colour(), type_of(chosen));
  const Square square = make_square(s.x, s.y);
  // The turn starts here, unless it already has (one placement a turn).
  std::optional<TurnStart> start;
  if (s.droppedpiece == 0) start = turn_start_of(s, pieces_before);
  // In crazyhouse the piece comes out of the pocket too, so the two agree.
  const bool placed =
      s.board.variant() == Variant::Crazyhouse ? s.board.drop_at(square, piece) : s.board.set_piece_at(square, piece);
  if (!placed) return refuse(CANNOT_DROP_HERE);
  if (start) keep_turn_start(s, std::move(*start));
  s.droppedpiece = 1;
  const Friend f{out, s.mode == "online"};
  s.move_records.push_back(record_placement(s.board, piece, square));
  f.send(speak_line(friend_placed_sentence(piece, s.x, s.y)));
  f.send(set_line(s.x, s.y, piece));
  out.speak(square_description(s.board, s.x, s.y, s.options.square_letters));
  return DropResult::Placed;
}

}  // namespace game
