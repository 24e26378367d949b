#include "game/online/friend_messages.h"

#include <algorithm>

#include "chess/uci.h"
#include "game/board/announcements.h"
#include "game/board/captured_pieces.h"
#include "game/board/square_text.h"
#include "game/shell/game_start.h"
#include "game/shell/variants.h"

namespace game {

using namespace chess;

namespace {

// A state left by another position (the player has moved since) no longer applies.
void forget_if_stale(const SharedState& s, FriendMoveState& st) {
  if (st.left_fen != s.board.fen()) st = FriendMoveState{};
}

// Takes the new position: the state remembers it as its own.
void settle(SharedState& s, FriendMoveState& st, Board board) {
  s.board = std::move(board);
  st.left_fen = s.board.fen();
}

// No edit may give a side a king it did not have, or take one away, where the
// variant has no such thing (kings are captured only in suicide, destroyed
// only in atomic, and made by promotion only in suicide).
bool kings_allowed(const Board& was, const Board& now) {
  const Variant v = now.variant();
  for (Color c : {WHITE, BLACK}) {
    const int before = popcount(was.pieces(c, KING)), after = popcount(now.pieces(c, KING));
    if (after > before && v != Variant::Suicide) return false;
    if (after < before && v != Variant::Suicide && v != Variant::Atomic) return false;
  }
  return true;
}

bool acceptable(const Board& was, const Board& now) { return now.is_consistent() && kings_allowed(was, now); }

// The friend's squares as a move of `board`: castling and en passant as the
// position reads them; a pawn reaching its last rank promotes (to a queen
// until the friend's placement says which piece it became).
std::optional<Move> read_move(const Board& board, const MoveMessage& m) {
  if (m.drop != NO_PIECE_TYPE) return Move::drop(m.drop, m.to);
  Move move;
  if (parse_uci_move_unchecked(board.position(), square_name(m.from) + square_name(m.to), move) != MoveParse::Ok)
    return std::nullopt;
  const Piece piece = board.piece_at(m.from);
  if (move.kind() == NORMAL && type_of(piece) == PAWN && relative_rank(color_of(piece), m.to) == 7)
    move = Move::promotion(m.from, m.to, QUEEN);
  return move;
}

// The squares the friend empties before sending the move: what it captures and
// what the capture destroys, the capturer aside (that one comes after the move).
std::vector<Square> removed_before(const MoveDescription& d) {
  std::vector<Square> squares;
  if (d.captured == NO_PIECE) return squares;
  squares.push_back(d.captured_square);
  for (const PlacedPiece& victim : d.destroyed)
    if (!(victim.square == d.to && color_of(victim.piece) == d.side)) squares.push_back(victim.square);
  std::sort(squares.begin(), squares.end());
  return squares;
}

bool capturer_destroyed(const MoveDescription& d) {
  return std::any_of(d.destroyed.begin(), d.destroyed.end(), [&](const PlacedPiece& victim) {
    return victim.square == d.to && color_of(victim.piece) == d.side;
  });
}

// Plays the friend's move on the position from before its lines, when it is a
// legal move there and the removes received are exactly the ones it makes.
bool replay(SharedState& s, FriendMoveState& st, const MoveMessage& m, Piece& moved, MoveRecord& record) {
  const Board base = st.before ? *st.before : s.board;
  const std::optional<Move> move = read_move(base, m);
  if (!move || !base.is_legal(*move)) return false;
  const MoveDescription d = *base.describe(*move);
  std::vector<Square> removed = st.removed;
  std::sort(removed.begin(), removed.end());
  if (removed != removed_before(d)) return false;

  record = record_move(base, *move);
  Board after = base;
  if (!after.push(*move)) return false;
  moved = d.piece;
  note_captures(after, d.side, pocket_of(base, d.side), d, s.aipieces);
  FriendMoveState next;
  next.before = base;
  next.played = *move;
  if (capturer_destroyed(d)) {
    next.follow_ups = {d.to};
  } else if (move->is_promotion()) {
    next.follow_ups = {d.to};
    next.promotion_square = d.to;
  }
  st = std::move(next);
  settle(s, st, std::move(after));
  return true;
}

// The move as an edit of the position as it stands, when it cannot be replayed.
bool play_as_edit(SharedState& s, FriendMoveState& st, const MoveMessage& m, Piece& moved, MoveRecord& record) {
  const std::optional<Move> move = read_move(s.board, m);
  if (!move) return false;
  record = record_move(s.board, *move);
  Board after = s.board;
  moved = m.drop != NO_PIECE_TYPE ? make_piece(after.side_to_move(), m.drop) : after.piece_at(m.from);
  if (!after.push(*move) || !acceptable(s.board, after)) return false;
  st = FriendMoveState{};
  if (move->is_promotion()) {
    st.follow_ups = {m.to};
    st.promotion_square = m.to;
    st.played = *move;
  }
  settle(s, st, std::move(after));
  return true;
}

// The friend's promotion piece: the move is played again as that promotion.
bool replay_promotion(SharedState& s, FriendMoveState& st, Square square, Piece piece) {
  if (!st.before || !st.played || st.played->to() != square) return false;
  if (color_of(piece) != color_of(st.before->piece_at(st.played->from()))) return false;
  const Move promotion = Move::promotion(st.played->from(), square, type_of(piece));
  Board after = *st.before;
  if (!after.is_legal(promotion)) return false;
  const MoveRecord record = record_move(after, promotion);
  if (!after.push(promotion)) return false;
  // The move's record, made when it came as a queen's, takes the piece it became.
  if (!s.move_records.empty() && s.move_records.back().d.to == square) s.move_records.back() = record;
  st.promotion_square.reset();
  st.follow_ups.clear();
  settle(s, st, std::move(after));
  return true;
}

// A crazyhouse drop: the friend's piece out of its pocket onto an empty square.
bool drop(SharedState& s, FriendMoveState& st, Square square, Piece piece) {
  const Color side = color_of(piece);
  if (s.board.variant() != Variant::Crazyhouse || side == s.player_colour() || st.before) return false;
  Board after = s.board;
  const Pocket pocket_before = pocket_of(after, side);
  if (!after.drop_at(square, piece)) return false;
  note_captures(after, side, pocket_before, MoveDescription{}, s.aipieces);
  s.move_records.push_back(record_placement(after, piece, square));
  st = FriendMoveState{};
  settle(s, st, std::move(after));
  return true;
}

// What the player hears once the friend's move is complete: check (counted
// in three-check) and that it is the player's turn; nothing when the move
// ended the game, whose end the friend's own lines announce.
void announce_turn(const SharedState& s, Effects& out) {
  const bool sentences = s.options.move_style == MoveStyle::Sentences;
  if (retells_friend_moves(s.options) && !s.move_records.empty()) {
    const MoveRecord& r = s.move_records.back();
    if (sentences)
      for (const std::string& text : sentences_texts(r, s.options.square_letters)) out.speak(text);
    else
      out.speak(short_algebraic_phrase(r, s.options.square_letters, !s.options.name_checking_piece));
  }
  if (s.board.outcome().over()) return;
  // Three-check is scored in checks: each is counted aloud.
  if (s.board.in_check()) {
    if (s.board.variant() == Variant::ThreeCheck)
      out.speak(check_sentence(s.board));
    else if (sentences || s.options.name_checking_piece)
      out.speak(opponent_check_sentence(s.board, s.options));
  }
  out.speak(your_turn_sentence());
}

// The friend's last move in the history, marked as a check or not.
void mark_check(SharedState& s) {
  const std::string capture = FRIEND_CAPTURE_MARK, check = CHECK_MARK;
  for (auto line = s.move_stack.rbegin(); line != s.move_stack.rend(); ++line) {
    if (line->rfind(capture, 0) == 0) continue;
    if (line->rfind(check, 0) == 0) line->erase(0, check.size());
    if (s.board.in_check()) *line = with_check_mark(*line);
    return;
  }
}

}  // namespace

bool apply_friend_move(SharedState& s, FriendMoveState& st, const MoveMessage& m, Effects& out) {
  forget_if_stale(s, st);
  // A drop is a move only under the game's rule Move, and only the friend's.
  if (m.drop != NO_PIECE_TYPE && (s.drop_rule != DropRule::Move || s.board.side_to_move() == s.player_colour()))
    return false;
  // A new move: what followed the last one is over.
  if (st.played) st = FriendMoveState{};
  Piece moved = NO_PIECE;
  MoveRecord record;
  if (!replay(s, st, m, moved, record) && !play_as_edit(s, st, m, moved, record)) return false;
  s.move_records.push_back(record);
  if (m.drop != NO_PIECE_TYPE) {
    s.move_stack.push_back(drop_move_entry(moved, m.to));
    if (s.board.in_check()) s.move_stack.back() = with_check_mark(s.move_stack.back());
    announce_turn(s, out);
    return true;
  }

  // Castling is heard as the king's move to where it stands now, also in
  // Chess960, where the line names the rook's square.
  Square to = m.to;
  if (st.played && st.played->kind() == CASTLING)
    if (const Bitboard kings = s.board.pieces(color_of(moved), KING); popcount(kings) == 1) to = lsb(kings);
  s.move_stack.push_back(move_entry(moved, m.from, to));
  s.lastmove = {m.from, to};
  // A promotion's piece comes in a later line, and with it what the move gives.
  if (st.promotion_square && st.before) return true;
  if (s.board.in_check()) s.move_stack.back() = with_check_mark(s.move_stack.back());
  announce_turn(s, out);
  return true;
}

bool apply_removal(SharedState& s, FriendMoveState& st, const RemoveMessage& m) {
  forget_if_stale(s, st);
  const Square square = m.square;
  const std::string line = friend_capture_entry(square);
  // Already done by the move played.
  if (auto it = std::find(st.follow_ups.begin(), st.follow_ups.end(), square); it != st.follow_ups.end()) {
    st.follow_ups.erase(it);
    s.move_stack.push_back(line);
    return true;
  }
  if (s.board.piece_at(square) == NO_PIECE) return false;
  Board after = s.board;
  after.capture_at(square);
  if (!acceptable(s.board, after)) return false;
  // A remove that no move explains starts the friend's next move.
  FriendMoveState next = st.played ? FriendMoveState{} : st;
  if (!next.before) next.before = s.board;
  next.removed.push_back(square);
  st = std::move(next);
  settle(s, st, std::move(after));
  s.move_stack.push_back(line);
  return true;
}

bool apply_placement(SharedState& s, FriendMoveState& st, const SetMessage& m, Effects& out) {
  forget_if_stale(s, st);
  if (m.file < 0 || m.file > 7 || m.rank < 0 || m.rank > 7 || !is_piece(m.piece)) return false;
  const Square square = make_square(m.file, m.rank);
  const Piece piece = m.piece;
  if (type_of(piece) == PAWN && (m.rank == 0 || m.rank == 7)) return false;
  if (type_of(s.board.piece_at(square)) == KING) return false;

  // A promotion's piece keeps its mark even when put down as an edit.
  const bool promoted = st.promotion_square == square;
  if (promoted && replay_promotion(s, st, square, piece)) {
    mark_check(s);
    announce_turn(s, out);
    return true;
  }
  if (st.played) st = FriendMoveState{};
  if (drop(s, st, square, piece)) return true;

  // A placement nothing explains: put as it is.
  Board after = s.board;
  if (!after.set_piece_at(square, piece, promoted) || !acceptable(s.board, after)) return false;
  st = FriendMoveState{};
  settle(s, st, std::move(after));
  if (promoted) mark_check(s);
  return true;
}

bool retells_friend_moves(const GameOptions& options) {
  return options.move_style != MoveStyle::Sentences || options.square_letters != SquareLetters::Plain;
}

// The texts the friend's game sends of a move the friend may be making:
// its legal moves in the positions where the friend is to move.
bool is_friend_move_text(const SharedState& s, const FriendMoveState& st, const std::string& text) {
  const Color friend_colour = ~s.player_colour();
  auto said_in = [&](const Board& board) {
    if (board.side_to_move() != friend_colour) return false;
    for (Move move : board.legal_moves()) {
      const std::optional<MoveDescription> d = board.describe(move);
      if (!d) continue;
      if (text == move_sentence(*d) || (d->captured != NO_PIECE && text == captured_sentence(d->captured)) ||
          (d->promotion != NO_PIECE && text == promoted_sentence(*d, d->promotion)))
        return true;
      for (const PlacedPiece& victim : d->destroyed)
        if (text == destroyed_sentence(victim)) return true;
    }
    return false;
  };
  return said_in(s.board) || (st.before && said_in(*st.before));
}

void start_guest_game(SharedState& s, FriendMoveState& st, const BoardMessage& m,
                      std::optional<clock::TimeControl> control) {
  // The message was read against the table of variants: its tag is known.
  auto board = board_for_tag(m.tag, m.chess960_number);
  if (!board) return;
  // The host's drop rule, whatever the guest's own option says.
  start_game(s, {"online", m.receiver_plays_white, m.tag, std::move(*board), m.drops, control});
  st = FriendMoveState{};
}

}  // namespace game
