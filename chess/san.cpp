#include "chess/san.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

#include "chess/board.h"
#include "chess/movegen.h"
#include "chess/variant_rules.h"

namespace chess {

namespace {

char upper_letter(PieceType t) { return piece_letter(make_piece(WHITE, t)); }

bool is_file_char(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank_char(char c) { return c >= '1' && c <= '8'; }

// The legal moves of the pieces on the board (drops are read apart).
MoveList board_moves(const Position& pos) {
  MoveList list;
  generate_legal_board_moves(pos, list);
  return list;
}

bool ends_with_a_winner(const Position& after) {
  const Outcome o = Board(after).outcome();
  return o.over() && o.winner != Winner::None;
}

// The least a piece move must say of its origin to tell it from the other
// pieces of its kind that can legally go to the same square.
std::string disambiguation(const Position& pos, Move m) {
  const Piece p = pos.piece_at(m.from());
  bool others = false, same_file = false, same_rank = false;
  for (Move other : board_moves(pos)) {
    if (other.kind() == CASTLING || other.to() != m.to() || other.from() == m.from()) continue;
    if (pos.piece_at(other.from()) != p) continue;
    others = true;
    same_file |= file_of(other.from()) == file_of(m.from());
    same_rank |= rank_of(other.from()) == rank_of(m.from());
  }
  if (!others) return "";
  const std::string from = square_name(m.from());
  if (!same_file) return from.substr(0, 1);
  if (!same_rank) return from.substr(1, 1);
  return from;
}

}  // namespace

std::string to_san(const Position& pos, Move m) {
  std::string san;
  if (m.is_drop()) {
    san = std::string(1, upper_letter(m.drop_type())) + "@" + square_name(m.to());
  } else if (m.kind() == CASTLING) {
    san = m.to() > m.from() ? "O-O" : "O-O-O";
  } else {
    const PieceType t = type_of(pos.piece_at(m.from()));
    const bool capture = pos.is_capture(m);
    if (t == PAWN) {
      if (capture) san += {char('a' + file_of(m.from())), 'x'};
    } else {
      san += upper_letter(t);
      san += disambiguation(pos, m);
      if (capture) san += 'x';
    }
    san += square_name(m.to());
    if (m.is_promotion()) san += {'=', upper_letter(m.promotion_type())};
  }
  Position after = pos;
  after.play(m);
  if (ends_with_a_winner(after))
    san += "#";
  else if (after.in_check())
    san += "+";
  return san;
}

namespace {

// What the text says of a move that is not castling or a drop.
struct Shape {
  PieceType piece = NO_PIECE_TYPE;  // named by a letter; none for a pawn or coordinates
  int from_file = -1, from_rank = -1;
  Square to = SQ_NONE;
  PieceType promotion = NO_PIECE_TYPE;
  bool coordinates() const { return piece == NO_PIECE_TYPE && from_file >= 0 && from_rank >= 0; }
};

// A piece letter in either case; none for any other character.
PieceType piece_of_letter(char c) {
  return type_of(piece_from_letter(char(std::toupper(static_cast<unsigned char>(c)))));
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// `b_is_bishop` decides how a leading lower-case "b" reads.
std::optional<Shape> read_shape(std::string_view text, bool b_is_bishop) {
  Shape shape;
  std::string rest;
  const char first = text.empty() ? '\0' : text[0];
  const bool letter =
      std::string_view("NBRQKPnrqkp").find(first) != std::string_view::npos || (first == 'b' && b_is_bishop);
  if (letter) {
    shape.piece = piece_of_letter(first);
    rest = lower(text.substr(1));
  } else {
    rest = lower(text);
  }
  // Promotion: "e8=q", "e8q", "e7e8q".
  if (rest.size() >= 3 && piece_of_letter(rest.back()) > PAWN && is_rank_char(rest[rest.size() - 2])) {
    shape.promotion = piece_of_letter(rest.back());
    rest.pop_back();
  } else if (rest.size() >= 4 && piece_of_letter(rest.back()) > PAWN && rest[rest.size() - 2] == '=') {
    shape.promotion = piece_of_letter(rest.back());
    rest.pop_back();
  }
  if (!rest.empty() && rest.back() == '=') {
    if (shape.promotion == NO_PIECE_TYPE) return std::nullopt;
    rest.pop_back();
  }
  if (rest.size() < 2 || !is_file_char(rest[rest.size() - 2]) || !is_rank_char(rest.back())) return std::nullopt;
  shape.to = make_square(rest[rest.size() - 2] - 'a', rest.back() - '1');
  rest.resize(rest.size() - 2);
  if (!rest.empty() && (rest.back() == 'x' || rest.back() == ':' || rest.back() == '-')) rest.pop_back();
  for (char c : rest) {
    if (is_file_char(c) && shape.from_file < 0 && shape.from_rank < 0)
      shape.from_file = c - 'a';
    else if (is_rank_char(c) && shape.from_rank < 0)
      shape.from_rank = c - '1';
    else
      return std::nullopt;
  }
  if (shape.piece == PAWN) shape.piece = NO_PIECE_TYPE;  // "Pe4" is "e4"
  if (shape.promotion != NO_PIECE_TYPE) {
    if (shape.piece != NO_PIECE_TYPE) return std::nullopt;
    if (rank_of(shape.to) != 0 && rank_of(shape.to) != 7) return std::nullopt;
  }
  // A pawn named by its file alone captures onto the next file.
  if (shape.piece == NO_PIECE_TYPE && shape.from_file >= 0 && shape.from_rank < 0 &&
      std::abs(shape.from_file - file_of(shape.to)) != 1)
    return std::nullopt;
  return shape;
}

// Whether the piece on `from` could go to `to` by its way of moving, its own
// king's safety and the variant's other rules aside.
bool reaches(const Position& pos, Square from, Square to) {
  const Piece p = pos.piece_at(from);
  const Color us = color_of(p);
  const Piece target = pos.piece_at(to);
  if (target != NO_PIECE && color_of(target) == us) return false;
  if (type_of(p) != PAWN) return attacks_of(type_of(p), from, pos.pieces()) & square_bb(to);
  const int step = pawn_push(us);
  if (file_of(from) == file_of(to)) {
    if (target != NO_PIECE) return false;
    if (to == from + step) return true;
    return to == from + 2 * step && (rules::double_step_ranks(pos.variant(), us) & square_bb(from)) &&
           pos.piece_at(from + step) == NO_PIECE;
  }
  return (pawn_attacks(us, from) & square_bb(to)) && (target != NO_PIECE || to == pos.ep_square());
}

// Why a move the piece could make is not legal.
TypedRefusal why_not_legal(const Position& pos, Square from, Square to, PieceType promotion) {
  const bool promotes = type_of(pos.piece_at(from)) == PAWN && (rank_of(to) == 0 || rank_of(to) == 7);
  const Move wanted =
      promotes ? Move::promotion(from, to, promotion == NO_PIECE_TYPE ? QUEEN : promotion) : Move::make(from, to);
  const std::optional<Move> playable = pos.playable(wanted);
  if (!playable) return TypedRefusal::NotAllowed;
  const Color us = pos.side_to_move();
  const Variant v = pos.variant();
  Position after = pos;
  after.play(*playable);
  const Square king = after.king_square(us), their_king = after.king_square(~us);
  if (v == Variant::Atomic && king == SQ_NONE && pos.king_square(us) != SQ_NONE) return TypedRefusal::ExplodesOwnKing;
  if (rules::king_is_royal(v) && king != SQ_NONE && after.attackers_to(king, ~us)) {
    const bool kings_touch = their_king != SQ_NONE && (king_attacks(king) & square_bb(their_king));
    if (v != Variant::Atomic || !kings_touch) return TypedRefusal::LeavesKingInCheck;
  }
  if (v == Variant::RacingKings && after.in_check()) return TypedRefusal::GivesCheckInRace;
  if (v == Variant::Suicide) return TypedRefusal::MustCapture;
  return TypedRefusal::NotAllowed;
}

TypedMove refused(TypedRefusal why) {
  TypedMove t;
  t.refusal = why;
  return t;
}

TypedMove read_castling(const Position& pos, bool king_side) {
  for (Move m : board_moves(pos))
    if (m.kind() == CASTLING && (m.to() > m.from()) == king_side) {
      TypedMove t;
      t.kind = TypedMove::Played;
      t.move = m;
      return t;
    }
  TypedMove t = refused(TypedRefusal::CannotCastle);
  t.king_side = king_side;
  return t;
}

TypedMove resolve(const Position& pos, const Shape& shape) {
  const Color us = pos.side_to_move();
  PieceType type = shape.piece == NO_PIECE_TYPE ? PAWN : shape.piece;
  if (shape.coordinates()) {
    const Square from = make_square(shape.from_file, shape.from_rank);
    const Piece p = pos.piece_at(from);
    if (p == NO_PIECE || color_of(p) != us) {
      TypedMove t = refused(p == NO_PIECE ? TypedRefusal::NoPieceOn : TypedRefusal::NotYourPiece);
      t.from = from;
      t.to = shape.to;
      return t;
    }
    type = type_of(p);
  }
  if (shape.promotion == KING && !rules::can_promote_to_king(pos.variant())) return refused(TypedRefusal::Unreadable);
  if (shape.promotion != NO_PIECE_TYPE && type != PAWN) return refused(TypedRefusal::Unreadable);
  const Piece piece = make_piece(us, type);
  auto matches = [&](Square from) {
    return pos.piece_at(from) == piece && (shape.from_file < 0 || file_of(from) == shape.from_file) &&
           (shape.from_rank < 0 || rank_of(from) == shape.from_rank);
  };
  // A pawn typed by its target alone: a push or a capture (never both: a
  // push needs the square empty, a capture, en passant aside, a piece on it).
  const bool bare_pawn = type == PAWN && shape.from_file < 0;

  // One move per origin: the plain move before castling, a queen for an open promotion.
  struct Choice {
    std::optional<Move> plain, castling;
    bool open = false;
  };
  std::map<Square, Choice> by_origin;
  for (Move m : board_moves(pos)) {
    if (!matches(m.from())) continue;
    if (m.kind() == CASTLING) {
      if (m.to() == shape.to || pos.describe(m).to == shape.to) by_origin[m.from()].castling = m;
      continue;
    }
    if (m.to() != shape.to) continue;
    Choice& c = by_origin[m.from()];
    if (!m.is_promotion()) {
      c.plain = m;
    } else if (shape.promotion != NO_PIECE_TYPE) {
      if (m.promotion_type() == shape.promotion) c.plain = m;
    } else if (m.promotion_type() == QUEEN || !c.plain) {
      c.plain = m;
      c.open = true;
    }
  }
  std::vector<std::pair<Move, bool>> found;
  for (const auto& [from, c] : by_origin)
    if (c.plain || c.castling) found.emplace_back(c.plain ? *c.plain : *c.castling, c.plain && c.open);

  TypedMove t;
  t.to = shape.to;
  t.piece = type;
  if (found.size() == 1) {
    t.kind = TypedMove::Played;
    t.move = found[0].first;
    t.promotion_open = found[0].second;
    return t;
  }
  if (found.size() > 1) {
    t.kind = TypedMove::Ambiguous;
    for (const auto& f : found) t.choices.push_back(f.first);
    t.promotion_open = found[0].second;
    return t;
  }
  // Nothing legal: the first piece that could go there says why not; else
  // the pieces that were meant, or that there are none.
  for (Square from : squares_of(pos.pieces(us, type)))
    if (matches(from) && reaches(pos, from, shape.to)) {
      t.refusal = why_not_legal(pos, from, shape.to, shape.promotion);
      t.from = from;
      return t;
    }
  for (Square from : squares_of(pos.pieces(us, type)))
    if (matches(from) && (!bare_pawn || file_of(from) == file_of(shape.to))) t.pieces.push_back(from);
  t.refusal = t.pieces.empty() ? TypedRefusal::NoPieceCanGo : TypedRefusal::PiecesCannotGo;
  return t;
}

// The text without spaces and the marks that only comment on the move.
std::string bare(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  while (!out.empty() && std::string_view("+#!?").find(out.back()) != std::string_view::npos) out.pop_back();
  if (out.size() > 4 && lower(out.substr(out.size() - 4)) == "e.p.") out.resize(out.size() - 4);
  return out;
}

}  // namespace

TypedMove read_typed_move(const Position& pos, std::string_view text) {
  const std::string t = bare(text);
  const std::string l = lower(t);
  if (l == "o-o" || l == "0-0" || l == "oo" || l == "00") return read_castling(pos, true);
  if (l == "o-o-o" || l == "0-0-0" || l == "ooo" || l == "000") return read_castling(pos, false);

  if (const std::size_t at = t.find('@'); at != std::string::npos) {
    if (at > 1 || t.size() != at + 3 || !is_file_char(l[at + 1]) || !is_rank_char(l[at + 2]))
      return refused(TypedRefusal::Unreadable);
    const PieceType type = at == 0 ? PAWN : piece_of_letter(t[0]);
    if (type == NO_PIECE_TYPE || type == KING) return refused(TypedRefusal::Unreadable);
    TypedMove drop;
    drop.kind = TypedMove::Drop;
    drop.drop_type = type;
    drop.to = make_square(l[at + 1] - 'a', l[at + 2] - '1');
    return drop;
  }

  std::optional<Shape> as_read = read_shape(t, false);
  if (!as_read && !t.empty() && t[0] == 'B') as_read = read_shape(l, false);  // "B4" is the square b4
  if (t.empty() || t[0] != 'b') return as_read ? resolve(pos, *as_read) : refused(TypedRefusal::Unreadable);
  // A lower-case "b": the pawn's file when that reads as a legal move, else the bishop.
  const std::optional<Shape> as_bishop = read_shape(t, true);
  std::optional<TypedMove> pawn, bishop;
  if (as_read) {
    pawn = resolve(pos, *as_read);
    if (pawn->kind != TypedMove::Refused) return *pawn;
  }
  if (as_bishop) {
    bishop = resolve(pos, *as_bishop);
    if (bishop->kind != TypedMove::Refused) return *bishop;
  }
  if (pawn && (!bishop || pawn->refusal != TypedRefusal::NoPieceCanGo)) return *pawn;
  return bishop ? *bishop : refused(TypedRefusal::Unreadable);
}

}  // namespace chess
