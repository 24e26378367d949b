#include "chess/movegen.h"

#include "chess/variant_rules.h"

namespace chess {

namespace {

// KING stands last so that a count of 4 stops before it and a count of 5 takes it in. Reordering
// changes both the move order and which pieces a count of 4 allows.
constexpr PieceType PROMOTIONS[] = {QUEEN, ROOK, BISHOP, KNIGHT, KING};

// Generators write to a sink: a MoveList collects the moves, a MoveCounter
// only counts them (perft's last ply needs no more than that).
struct ListSink {
  MoveList& list;
  void add(Move m) { list.push(m); }
  void targets(Square from, Bitboard to) {
    while (to) list.push(Move::make(from, pop_lsb(to)));
  }
  void pawn_moves(Bitboard to, int delta) {
    while (to) {
      Square t = pop_lsb(to);
      // The origin is rebuilt from the step: target 28 with delta 8 came from square 20. This is
      // why one call may only hold pawns that moved by the same delta.
      list.push(Move::make(t - delta, t));
    }
  }
  void promotions(Bitboard to, int delta, int count) {
    while (to) {
      Square t = pop_lsb(to);
      for (int i = 0; i < count; ++i) list.push(Move::promotion(t - delta, t, PROMOTIONS[i]));
    }
  }
  void drops(PieceType t, Bitboard to) {
    while (to) list.push(Move::drop(t, pop_lsb(to)));
  }
  int size() const { return list.size(); }
};

// Collects every legal move except the drops.
struct BoardMovesSink : ListSink {
  // Hides the base version by name; nothing is virtual. It works because the generators are
  // templates that call the sink by its own type, so passing this as a ListSink& would bring the
  // drops back.
  void drops(PieceType, Bitboard) {}
};

// Keeps the captures, the promotions to a queen, the king steps onto the
// chosen squares, the direct checks when asked and whatever else the chooser
// accepts, in the order the moves come; counts every legal move it is shown.
class ForcingSink {
 public:
  ForcingSink(const Position& pos, const ForcingMoves& which, MoveList& list)
      : pos_(pos),
        which_(which),
        list_(list),
        victims_(pos.pieces(~pos.side_to_move())),
        kings_(pos.pieces(pos.side_to_move(), KING)) {
    // Where each kind of piece would attack the enemy king from. (A piece
    // moving away along a line through that king cannot open the line for
    // itself: it would already be giving check.)
    const Square their_king = pos.king_square(~pos.side_to_move());
    if (which.direct_checks && their_king != SQ_NONE)
      for (PieceType t : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING})
        checking_[t] =
            t == PAWN ? pawn_attacks(~pos.side_to_move(), their_king) : attacks_of(t, their_king, pos.pieces());
  }

  void add(Move m) {
    ++seen_;
    if (wanted(m)) list_.push(m);
  }
  void targets(Square from, Bitboard to) {
    seen_ += popcount(to);
    const Bitboard sure =
        victims_ | (kings_ & square_bb(from) ? which_.king_goal : 0) | checking_[type_of(pos_.piece_at(from))];
    keep(to, sure, [from](Square t) { return Move::make(from, t); });
  }
  void pawn_moves(Bitboard to, int delta) {
    seen_ += popcount(to);
    keep(to, victims_ | checking_[PAWN], [delta](Square t) { return Move::make(t - delta, t); });
  }
  void promotions(Bitboard to, int delta, int count) {
    seen_ += popcount(to) * count;
    while (to) {
      const Square t = pop_lsb(to);
      for (int i = 0; i < count; ++i) {
        const Move m = Move::promotion(t - delta, t, PROMOTIONS[i]);
        if (PROMOTIONS[i] == QUEEN || (victims_ & square_bb(t)) || checks_directly(m) || accepts(m)) list_.push(m);
      }
    }
  }
  void drops(PieceType, Bitboard) {}
  int size() const { return seen_; }

 private:
  template <class MakeMove>
  void keep(Bitboard to, Bitboard sure, MakeMove make) {
    // With no chooser, a square outside the sure set can never be accepted, so it is dropped here
    // before a move is built for it.
    if (!which_.also) to &= sure;
    while (to) {
      const Square t = pop_lsb(to);
      const Move m = make(t);
      if ((sure & square_bb(t)) || accepts(m)) list_.push(m);
    }
  }
  bool accepts(Move m) const { return which_.also && which_.also(pos_, m); }
  // The chess:: prefix is needed: inside the class the plain name finds this member, which takes
  // one argument.
  bool checks_directly(Move m) const { return which_.direct_checks && chess::checks_directly(pos_, m); }
  bool wanted(Move m) const {
    if (pos_.is_capture(m) || m.promotion_type() == QUEEN) return true;
    // Castling is left out because its to() is the rook's square, not the square where the king
    // ends up.
    if (m.kind() != CASTLING && (kings_ & square_bb(m.from())) && (which_.king_goal & square_bb(m.to()))) return true;
    return checks_directly(m) || accepts(m);
  }

  // The position, the choice and the list are held by reference and must outlive the sink.
  const Position& pos_;
  const ForcingMoves& which_;
  MoveList& list_;
  const Bitboard victims_, kings_;
  Bitboard checking_[PIECE_TYPE_NB] = {};
  int seen_ = 0;
};

// Bulk calls cost one popcount and build no moves. Two promotion squares with a count of 4 add 8.
// Racing kings and atomic still deliver their moves singly through add().
struct CountSink {
  int n = 0;
  void add(Move) { ++n; }
  void targets(Square, Bitboard to) { n += popcount(to); }
  void pawn_moves(Bitboard to, int) { n += popcount(to); }
  void promotions(Bitboard to, int, int count) { n += popcount(to) * count; }
  void drops(PieceType, Bitboard to) { n += popcount(to); }
  int size() const { return n; }
};

// Everything the per-piece generators need, worked out once per position.
struct GenContext {
  const Position& pos;
  Color us, them;
  Bitboard occupied, own, enemy;
  Square ksq;       // SQ_NONE when the side to move has no royal king
  Bitboard pinned;  // our pieces that may move only along the line to ksq
  Bitboard target;  // squares a non-king move may go to (evasions narrow it)
  int promotion_count;

  GenContext(const Position& p, Square king, Bitboard pin, Bitboard tgt)
      : pos(p),
        us(p.side_to_move()),
        them(~p.side_to_move()),
        occupied(p.pieces()),
        own(p.pieces(us)),
        enemy(p.pieces(them)),
        ksq(king),
        pinned(pin),
        target(tgt),
        promotion_count(rules::can_promote_to_king(p.variant()) ? 5 : 4) {}
};

template <Color Us, class Sink>
void pawn_moves_of(const GenContext& c, Sink& out, Bitboard pawns, Bitboard target, bool captures, bool quiets) {
  constexpr int Up = Us == WHITE ? 8 : -8, UpLeft = Us == WHITE ? 7 : -9, UpRight = Us == WHITE ? 9 : -7;
  constexpr Bitboard LastRank = Us == WHITE ? RANK_8_BB : RANK_1_BB;
  if (quiets) {
    const Bitboard empty = ~c.occupied;
    Bitboard single = shift<Up>(pawns) & empty;
    // A pawn goes two squares when its first step is free and lands one rank beyond a double-step
    // rank. If White's ranks include rank 2, a pawn from e2 is found on e3 and shifted on to e4.
    Bitboard dbl = shift<Up>(single & shift<Up>(rules::double_step_ranks(c.pos.variant(), Us))) & empty & target;
    // The target is applied to the single steps only after the double steps are derived from them.
    // With a king on a4 checked by a rook on h4, e4 blocks but e3 does not; masking sooner would
    // lose e2 to e4.
    single &= target;
    out.pawn_moves(single & ~LastRank, Up);
    out.promotions(single & LastRank, Up, c.promotion_count);
    out.pawn_moves(dbl, 2 * Up);
  }
  if (captures) {
    const Bitboard victims = c.enemy & target;
    Bitboard left = shift<UpLeft>(pawns) & victims, right = shift<UpRight>(pawns) & victims;
    out.pawn_moves(left & ~LastRank, UpLeft);
    out.promotions(left & LastRank, UpLeft, c.promotion_count);
    out.pawn_moves(right & ~LastRank, UpRight);
    out.promotions(right & LastRank, UpRight, c.promotion_count);
  }
}

// Pawn pushes, captures and promotions (not en passant). A pinned pawn keeps
// to the line through its king.
template <class Sink>
void gen_pawns(const GenContext& c, Sink& out, bool captures, bool quiets) {
  const Bitboard pawns = c.pos.pieces(c.us, PAWN);
  if (!pawns) return;
  auto emit = [&](Bitboard set, Bitboard target) {
    if (c.us == WHITE)
      pawn_moves_of<WHITE>(c, out, set, target, captures, quiets);
    else
      pawn_moves_of<BLACK>(c, out, set, target, captures, quiets);
  };
  // Unpinned pawns share one target and go through together. Pinned ones follow singly, since each
  // has its own line to the king. Without a king in the context the pinned set is empty, so
  // line_bb is not asked about SQ_NONE.
  emit(pawns & ~c.pinned, c.target);
  for (Bitboard pinned = pawns & c.pinned; pinned;) {
    Square from = pop_lsb(pinned);
    emit(square_bb(from), c.target & line_bb(c.ksq, from));
  }
}

// Knight, bishop, rook, queen and (when not royal) king moves.
template <class Sink>
void gen_pieces(const GenContext& c, Sink& out, Bitboard targets, bool king_too) {
  for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN, KING}) {
    // KING is last in the list, so leaving the loop here skips nothing else. Callers that pass
    // false generate the king's steps themselves.
    if (t == KING && !king_too) break;
    for (Bitboard pcs = c.pos.pieces(c.us, t); pcs;) {
      Square from = pop_lsb(pcs);
      Bitboard to_bb = attacks_of(t, from, c.occupied) & targets;
      // Staying on the line still allows capturing the pinning piece. A pinned knight ends up with
      // an empty set, as no knight jump stays on such a line.
      if (c.pinned & square_bb(from)) to_bb &= line_bb(c.ksq, from);
      out.targets(from, to_bb);
    }
  }
}

Bitboard pinned_pieces(const Position& pos, Color us, Square ksq) {
  if (ksq == SQ_NONE) return 0;
  Color them = ~us;
  // Enemy sliders that would hit the king on an empty board. Such a slider pins when exactly one
  // piece stands between, and that piece counts only if it is ours. None between means it already
  // gives check, and two shield each other.
  Bitboard snipers = (rook_attacks(ksq, 0) & pos.pieces(them, ROOK, QUEEN)) |
                     (bishop_attacks(ksq, 0) & pos.pieces(them, BISHOP, QUEEN));
  Bitboard occupied = pos.pieces(), pinned = 0;
  while (snipers) {
    Square s = pop_lsb(snipers);
    // The slider's own square is taken out so that it does not count as a blocker.
    Bitboard between = between_bb(ksq, s) & occupied & ~square_bb(s);
    if (between && !more_than_one(between)) pinned |= between & pos.pieces(us);
  }
  return pinned;
}

template <class Sink>
void gen_en_passant_checked(const GenContext& c, Sink& list) {
  // En passant takes two pawns off their squares at once, which the pin set does not describe:
  // both may leave the king's rank and open it to a rook. So the resulting board is built and the
  // king tested on it, which also settles whether the move answers a check. That is why neither
  // pinned nor target is used here.
  Square ep = c.pos.ep_square();
  if (ep == SQ_NONE) return;
  Square cap = ep - pawn_push(c.us);
  // Looks backwards from the target: the squares an enemy pawn there would attack are those our
  // pawns can capture from.
  for (Bitboard b = pawn_attacks(c.them, ep) & c.pos.pieces(c.us, PAWN); b;) {
    Square from = pop_lsb(b);
    if (c.ksq != SQ_NONE) {
      Bitboard occ = (c.occupied ^ square_bb(from) ^ square_bb(cap)) | square_bb(ep);
      // The captured pawn may be the very piece giving check, so it is not allowed to count as an
      // attacker.
      if (c.pos.attackers_to(c.ksq, c.them, occ) & ~square_bb(cap)) continue;
    }
    list.add(Move::make(from, ep, EN_PASSANT));
  }
}

// Castling, when the rights allow it, the squares between are empty, the king
// is not in check and no square the king crosses or reaches is attacked, except
// squares in `immune` (in atomic chess those beside the enemy king). Inlined
// into both generators: as a call, perft ran some 3% slower.
template <class Sink>
[[gnu::always_inline]] inline void gen_castling(const Position& pos, Square ksq, Bitboard immune, Sink& list) {
  if (!rules::has_castling(pos.variant()) || ksq == SQ_NONE || pos.in_check()) return;
  const Color us = pos.side_to_move(), them = ~us;
  const Bitboard occupied = pos.pieces();
  auto attacked = [&](Square s, Bitboard occ) { return !(immune & square_bb(s)) && pos.attackers_to(s, them, occ); };
  for (bool king_side : {true, false}) {
    int i = castling_index(us, king_side);
    if (!(pos.castling_rights() & (1 << i)) || (pos.castling_path(i) & occupied)) continue;
    Square rook = pos.castling_rook(us, king_side);
    Square kto = Position::castling_king_to(us, king_side);
    bool safe = true;
    for (Bitboard path = between_bb(ksq, kto) & ~square_bb(kto); path && safe;)
      safe = !attacked(pop_lsb(path), occupied);
    if (!safe) continue;
    // The king's destination is judged with both pieces moved: the rook may
    // have stood on a line that attacks it.
    const Bitboard after = (occupied ^ square_bb(rook) ^ square_bb(ksq)) | square_bb(kto) |
                           square_bb(Position::castling_rook_to(us, king_side));
    if (!attacked(kto, after)) list.add(Move::make(ksq, rook, CASTLING));
  }
}

template <class Sink>
void gen_drops(const GenContext& c, Sink& list, Bitboard squares) {
  const Position& pos = c.pos;
  for (PieceType t : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN}) {
    if (!pos.pocket_count(c.us, t)) continue;
    // Pawns may not be dropped on the first or last rank. The squares passed in are already empty
    // and, in check, already limited to those that block it.
    list.drops(t, t == PAWN ? squares & ~(RANK_1_BB | RANK_8_BB) : squares);
  }
}

// The side to move has a royal king that must never be left attacked.
template <class Sink>
void gen_king_safe(const Position& pos, Sink& list) {
  const Color us = pos.side_to_move(), them = ~us;
  const Square ksq = pos.king_square(us);
  const Bitboard checkers = pos.checkers();
  const Bitboard occupied = pos.pieces();
  // King steps first.
  Bitboard steps = king_attacks(ksq) & ~pos.pieces(us);
  const Bitboard without_king = occupied ^ square_bb(ksq);
  while (steps) {
    Square to = pop_lsb(steps);
    if (!pos.attackers_to(to, them, without_king)) list.add(Move::make(ksq, to));
  }
  if (more_than_one(checkers)) return;
  Bitboard target = checkers ? between_bb(ksq, lsb(checkers)) : ~Bitboard(0);
  GenContext c(pos, ksq, pinned_pieces(pos, us, ksq), target);
  gen_pawns(c, list, true, true);
  gen_en_passant_checked(c, list);
  gen_pieces(c, list, target & ~c.own, false);
  gen_castling(pos, ksq, 0, list);
  if (rules::has_drops(pos.variant())) gen_drops(c, list, target & ~occupied);
}

// No royal king: every pseudo-legal move is legal (the horde, and suicide).
template <class Sink>
void gen_no_king(const Position& pos, Sink& list, bool captures, bool quiets) {
  GenContext c(pos, SQ_NONE, 0, ~Bitboard(0));
  gen_pawns(c, list, captures, quiets);
  if (captures) gen_en_passant_checked(c, list);
  if (captures) gen_pieces(c, list, c.enemy, true);
  if (quiets) gen_pieces(c, list, ~c.occupied, true);
}

template <class Sink>
void gen_suicide(const Position& pos, Sink& list) {
  gen_no_king(pos, list, true, false);
  // Capturing is compulsory, so quiet moves are tried only if no capture turned up.
  if (list.size() == 0) gen_no_king(pos, list, false, true);
}

// Racing kings forbids giving check, by either a direct or a discovered attack.
bool racing_gives_check(const Position& pos, Move m) {
  const Color us = pos.side_to_move();
  const Square their_king = pos.king_square(~us);
  if (their_king == SQ_NONE) return false;
  const Square from = m.from(), to = m.to();
  const Bitboard occ = (pos.pieces() ^ square_bb(from)) | square_bb(to);
  PieceType t = type_of(pos.piece_at(from));
  if (t != KING && (attacks_of(t, to, occ) & square_bb(their_king))) return true;
  const Bitboard movers = pos.pieces(us) & ~square_bb(from);
  return (rook_attacks(their_king, occ) & movers & (pos.pieces(ROOK) | pos.pieces(QUEEN))) ||
         (bishop_attacks(their_king, occ) & movers & (pos.pieces(BISHOP) | pos.pieces(QUEEN)));
}

template <class Sink>
void gen_racing(const Position& pos, Sink& list) {
  // Moves are gathered locally and filtered before they reach the caller's sink, so counting sinks
  // do not count a move that gives check.
  MoveList all;
  ListSink sink{all};
  gen_king_safe(pos, sink);
  for (Move m : all)
    if (!racing_gives_check(pos, m)) list.add(m);
}

// Whether the side to move has a legal king move onto the eighth rank.
bool racing_king_can_reach_goal(const Position& pos) {
  const Square king = pos.king_square(pos.side_to_move());
  if (king == SQ_NONE) return false;
  MoveList moves;
  ListSink sink{moves};
  // Calls gen_racing directly, not generate(): that would ask variant_end(), which calls this
  // function again for the same position without end.
  gen_racing(pos, sink);
  for (Move m : moves)
    if (m.from() == king && (square_bb(m.to()) & RANK_8_BB)) return true;
  return false;
}

// Atomic: kings never capture, a capture blows up the non-pawn pieces around
// its square, and a king next to the enemy king cannot be in check.
bool atomic_legal(const Position& pos, Move m, Square ksq, Square their_king, bool kings_touch) {
  const Color us = pos.side_to_move(), them = ~us;
  const Square from = m.from(), to = m.to();
  const Bitboard occupied = pos.pieces();
  if (pos.is_capture(m)) {
    Square cap = m.kind() == EN_PASSANT ? to - pawn_push(us) : to;
    Bitboard blast = pos.blast_area(to) | square_bb(to) | square_bb(cap) | square_bb(from);
    if (blast & square_bb(ksq)) return false;
    if (blast & square_bb(their_king)) return true;
    if (kings_touch) return true;
    return !pos.attackers_to(ksq, them, occupied & ~blast);
  }
  // King steps are judged before kings_touch is consulted, since that flag describes the position
  // before the move and the step may break contact.
  if (from == ksq) {
    if (king_attacks(to) & square_bb(their_king)) return true;
    return !pos.attackers_to(to, them, occupied ^ square_bb(from));
  }
  if (kings_touch) return true;
  return !pos.attackers_to(ksq, them, (occupied ^ square_bb(from)) | square_bb(to));
}

template <class Sink>
void gen_atomic(const Position& pos, Sink& list) {
  const Color us = pos.side_to_move(), them = ~us;
  const Square ksq = pos.king_square(us), their_king = pos.king_square(them);
  const bool kings_touch = king_attacks(ksq) & square_bb(their_king);
  const Bitboard occupied = pos.pieces();
  const bool in_check = pos.in_check();
  GenContext c(pos, SQ_NONE, 0, ~Bitboard(0));
  const Bitboard pinned = pinned_pieces(pos, us, ksq);
  MoveList pseudo;
  ListSink sink{pseudo};
  gen_pawns(c, sink, true, true);
  if (pos.ep_square() != SQ_NONE)
    for (Bitboard b = pawn_attacks(them, pos.ep_square()) & pos.pieces(us, PAWN); b;)
      pseudo.push(Move::make(pop_lsb(b), pos.ep_square(), EN_PASSANT));
  gen_pieces(c, sink, ~c.own, false);
  for (Bitboard steps = king_attacks(ksq) & ~occupied; steps;) pseudo.push(Move::make(ksq, pop_lsb(steps)));
  for (Move m : pseudo) {
    // Quiet moves of unpinned pieces cannot expose the king unless it is in check.
    bool quick = !in_check && m.from() != ksq && !(pinned & square_bb(m.from())) && !pos.is_capture(m);
    if (quick || atomic_legal(pos, m, ksq, their_king, kings_touch)) list.add(m);
  }
  // A king beside the enemy king is never in check: taking it would blow up the taker's king too.
  gen_castling(pos, ksq, their_king == SQ_NONE ? 0 : king_attacks(their_king), list);
}

template <class Sink>
void generate(const Position& pos, Sink& out) {
  const Variant v = pos.variant();
  if (v != Variant::Standard && v != Variant::Crazyhouse && variant_end(pos).over()) return;
  if (v == Variant::Suicide) return gen_suicide(pos, out);
  // Without a king (the horde, or a board edited that way) nothing is royal.
  if (pos.king_square(pos.side_to_move()) == SQ_NONE) return gen_no_king(pos, out, true, true);
  switch (v) {
    case Variant::Atomic:
      gen_atomic(pos, out);
      return;
    case Variant::RacingKings:
      gen_racing(pos, out);
      return;
    default:
      break;
  }
  gen_king_safe(pos, out);
}

}  // namespace

Outcome variant_end(const Position& pos) {
  const Color stm = pos.side_to_move();
  auto win = [](Color c, EndReason r) { return Outcome{c == WHITE ? Winner::White : Winner::Black, r}; };
  switch (pos.variant()) {
    case Variant::KingOfTheHill:
      for (Color c : {~stm, stm})
        if (pos.pieces(c, KING) & CENTER_BB) return win(c, EndReason::KingOnTheHill);
      break;
    case Variant::ThreeCheck:
      for (Color c : {~stm, stm})
        if (pos.checks_given(c) >= 3) return win(c, EndReason::ThreeChecks);
      break;
    case Variant::Atomic:
      for (Color c : {stm, ~stm})
        if (!pos.pieces(c, KING)) return win(~c, EndReason::KingExploded);
      break;
    case Variant::RacingKings: {
      const bool white_home = pos.pieces(WHITE, KING) & RANK_8_BB, black_home = pos.pieces(BLACK, KING) & RANK_8_BB;
      if (!white_home && !black_home) break;
      const Outcome result = white_home && black_home ? Outcome{Winner::None, EndReason::KingReachedEighthRank}
                             : white_home             ? win(WHITE, EndReason::KingReachedEighthRank)
                                                      : win(BLACK, EndReason::KingReachedEighthRank);
      // White got there first and black is to reply: the race goes on only
      // while black's king can still reach the eighth rank with this move.
      if (stm == BLACK && !black_home && racing_king_can_reach_goal(pos)) break;
      return result;
    }
    case Variant::Horde:
      if (!pos.pieces(WHITE)) return win(BLACK, EndReason::HordeDestroyed);
      break;
    case Variant::Suicide:
      if (!pos.pieces(stm)) return win(stm, EndReason::NoPiecesLeft);
      break;
    default:
      break;
  }
  return {};
}

void generate_legal_moves(const Position& pos, MoveList& list) {
  ListSink sink{list};
  generate(pos, sink);
}

void generate_legal_board_moves(const Position& pos, MoveList& list) {
  // The inner braces initialise the ListSink base, which holds the reference to the list.
  BoardMovesSink sink{{list}};
  generate(pos, sink);
}

bool checks_directly(const Position& pos, Move m) {
  const Square king = pos.king_square(~pos.side_to_move());
  if (king == SQ_NONE || m.kind() == CASTLING) return false;
  const PieceType t = m.is_drop()        ? m.drop_type()
                      : m.is_promotion() ? m.promotion_type()
                                         : type_of(pos.piece_at(m.from()));
  const Bitboard occupied = (pos.pieces() | square_bb(m.to())) & ~(m.is_drop() ? 0 : square_bb(m.from()));
  const Bitboard reach = t == PAWN ? pawn_attacks(pos.side_to_move(), m.to()) : attacks_of(t, m.to(), occupied);
  return reach & square_bb(king);
}

bool generate_forcing_board_moves(const Position& pos, const ForcingMoves& which, MoveList& list) {
  ForcingSink sink(pos, which, list);
  generate(pos, sink);
  // True even when nothing was appended, provided some legal board move exists. Drops are not
  // counted, so with pieces in the pocket false does not prove that the side to move is stuck.
  return sink.size() > 0;
}

int count_legal_moves(const Position& pos) {
  CountSink sink;
  generate(pos, sink);
  return sink.n;
}

bool is_legal(const Position& pos, Move m) {
  MoveList list;
  generate_legal_moves(pos, list);
  // Compares raw encodings, so the move's kind must match too: castling has to be given as king to
  // rook square.
  return list.contains(m);
}

std::uint64_t perft(const Position& pos, int depth) {
  if (depth <= 0) return 1;
  // The last ply is counted without playing the moves. From the standard starting position depth 1
  // gives 20, and depth 2 adds up twenty replies for each of those, 400. A finished game adds 0 at
  // depth 1 or more, but 1 at depth 0.
  if (depth == 1) return std::uint64_t(count_legal_moves(pos));
  MoveList list;
  generate_legal_moves(pos, list);
  std::uint64_t nodes = 0;
  for (Move m : list) {
    // Each move is played on a fresh copy, so nothing has to be taken back.
    Position next = pos;
    next.play(m);
    nodes += perft(next, depth - 1);
  }
  return nodes;
}

}  // namespace chess
