// Reading and writing FEN, with the variants' extra fields: crazyhouse pockets
// ("[Qp]" or a ninth rank) and promoted marks ("Q~"), three-check counters
// ("2+3" checks still to give, or "+1+0" checks given), X-FEN and
// Shredder-FEN castling fields.
#include <charconv>
#include <vector>

#include "chess/movegen.h"
#include "chess/position.h"
#include "chess/text.h"
#include "chess/variant_rules.h"

namespace chess {

namespace {

// Accepts the text only when from_chars consumes all of it and the value lies in lo..hi, so "12x"
// fails. The nine-character limit keeps the value within an int. On failure `out` is left
// unchanged.
bool parse_int(std::string_view s, int& out, int lo, int hi) {
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

// Writes straight into `pos` while parsing, so a failed read leaves it half filled and the caller
// has to discard it. It also needs a fresh Position, because pockets are incremented and promoted
// marks are OR-ed in, never cleared first.
struct FenReader {
  Position& pos;
  FenMode mode = FenMode::Strict;
  std::string why;

  // Returns false so that a caller can record the reason and leave in one statement; the callers
  // above it pass the false on and keep the message.
  bool fail(std::string message) {
    why = std::move(message);
    return false;
  }

  // Adds one to the count of each letter's colour and type. A '-' is skipped, so "[-]" reads as an
  // empty pocket.
  bool read_pocket(std::string_view text) {
    for (char ch : text) {
      if (ch == '-') continue;
      Piece p = piece_from_letter(ch);
      if (p == NO_PIECE || type_of(p) == KING) return fail(std::string("bad piece in pocket: '") + ch + "'");
      auto& n = pos.pocket_[color_of(p)][type_of(p)];
      // Counts stop at 64; further pieces of that kind are dropped without an error.
      if (n < 64) ++n;
    }
    return true;
  }

  bool read_board(std::string_view text) {
    // Pockets: "board[pocket]" or a ninth rank "board/pocket".
    size_t bracket = text.find('[');
    std::string_view pocket;
    bool has_pocket = false;
    if (bracket != std::string_view::npos) {
      if (text.back() != ']') return fail("pocket is not closed with ']'");
      // The length leaves out both brackets: in "8/8[Qp]" the size is 7 and the bracket is at 3,
      // so 7 - 3 - 2 = 2 characters, "Qp", are taken.
      pocket = text.substr(bracket + 1, text.size() - bracket - 2);
      text = text.substr(0, bracket);
      has_pocket = true;
    }
    // FEN lists rank 8 first, so the index runs from 7 down to 0. `file` counts the squares filled
    // so far, and 8 means the rank is complete.
    int rank = 7, file = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      char ch = text[i];
      if (ch == '/') {
        if (file != 8) return fail("rank " + std::to_string(rank + 1) + " does not have 8 squares");
        // A slash after rank 1 can only introduce a crazyhouse pocket, and only if no bracketed
        // one was found; the rest of the text then goes to read_pocket.
        if (rank == 0) {
          if (has_pocket || pos.variant_ != Variant::Crazyhouse) return fail("too many ranks");
          pocket = text.substr(i + 1);
          has_pocket = true;
          break;
        }
        --rank;
        file = 0;
      } else if (ch >= '1' && ch <= '8') {
        file += ch - '0';
        if (file > 8) return fail("rank " + std::to_string(rank + 1) + " has more than 8 squares");
      } else if (ch == '~') {
        if (file == 0) return fail("'~' does not follow a piece");
        // The mark belongs to the square just filled, one file back. After a digit that square is
        // empty, so "3~" is rejected below.
        Square s = make_square(file - 1, rank);
        if (pos.board_[s] == NO_PIECE) return fail("'~' does not follow a piece");
        // Other variants accept the mark but do not store it.
        if (pos.variant_ == Variant::Crazyhouse) pos.promoted_ |= square_bb(s);
      } else {
        Piece p = piece_from_letter(ch);
        if (p == NO_PIECE) return fail(std::string("bad character in board: '") + ch + "'");
        // Tested before put, since file 8 would give a square outside this rank.
        if (file >= 8) return fail("rank " + std::to_string(rank + 1) + " has more than 8 squares");
        pos.put(make_square(file, rank), p);
        ++file;
      }
    }
    // With the index at 2 when the text ends, 8 - 2 = 6 ranks were read.
    if (rank != 0) return fail("board has " + std::to_string(8 - rank) + " ranks instead of 8");
    if (file != 8 && !(has_pocket && bracket == std::string_view::npos)) return fail("rank 1 does not have 8 squares");
    if (has_pocket) {
      if (pos.variant_ != Variant::Crazyhouse) return fail("pockets exist only in crazyhouse");
      return read_pocket(pocket);
    }
    return true;
  }

  // KQkq, file letters (Shredder-FEN), or '-'.
  bool read_castling(std::string_view text) {
    // Relies on read_board having placed the kings and rooks. An unknown letter is an error,
    // whereas a right that the position cannot support is dropped quietly.
    if (text == "-") return true;
    for (char ch : text) {
      Color c = (ch >= 'a' && ch <= 'z') ? BLACK : WHITE;
      // ASCII lower case lies 32 above upper case, so 'k' (107) becomes 'K' (75).
      char up = char(c == BLACK ? ch - 32 : ch);
      Square ksq = pos.king_square(c);
      int back = c == WHITE ? 0 : 7;
      if (up != 'K' && up != 'Q' && (up < 'A' || up > 'H'))
        return fail(std::string("bad castling letter: '") + ch + "'");
      if (!rules::has_castling(pos.variant_) || ksq == SQ_NONE || rank_of(ksq) != back) continue;
      Piece rook = make_piece(c, ROOK);
      Square rsq = SQ_NONE;
      if (up == 'K') {
        // Scans from the h-file towards the king and stops at the first rook, so with a king on e1
        // and rooks on g1 and h1, 'K' means the h1 rook. 'Q' mirrors this from the a-file.
        for (int f = 7; f > file_of(ksq) && rsq == SQ_NONE; --f)
          if (pos.board_[make_square(f, back)] == rook) rsq = make_square(f, back);
      } else if (up == 'Q') {
        for (int f = 0; f < file_of(ksq) && rsq == SQ_NONE; ++f)
          if (pos.board_[make_square(f, back)] == rook) rsq = make_square(f, back);
      } else {
        Square s = make_square(up - 'A', back);
        if (pos.board_[s] == rook && file_of(s) != file_of(ksq)) rsq = s;
      }
      if (rsq == SQ_NONE) continue;  // no rook there: the right is void
      // Outside Chess960 the king must be on the e-file (4) and the rook on the a- or h-file (0 or
      // 7).
      if (!pos.chess960_ && (file_of(ksq) != 4 || (file_of(rsq) != 0 && file_of(rsq) != 7))) continue;
      // The side comes from comparing files, not from the letter, so a file letter such as 'B'
      // works for either wing.
      pos.set_castling(c, file_of(rsq) > file_of(ksq), rsq);
    }
    return true;
  }

  // "W+B": checks each side still has to give.
  bool read_remaining_checks(std::string_view text) {
    size_t plus = text.find('+');
    int w, b;
    if (plus == std::string_view::npos || !parse_int(text.substr(0, plus), w, 0, 3) ||
        !parse_int(text.substr(plus + 1), b, 0, 3))
      return fail("bad check counter: '" + std::string(text) + "'");
    // The position stores checks given, hence the subtraction: "2+3" becomes 1 for white and 0 for
    // black.
    pos.checks_given_[WHITE] = std::uint8_t(3 - w);
    pos.checks_given_[BLACK] = std::uint8_t(3 - b);
    return true;
  }

  // "+W+B": checks each side has given.
  bool read_given_checks(std::string_view text) {
    // The search starts at 1 to pass the leading plus. In "+1+0" it finds index 2, leaving "1" and
    // "0" on either side.
    size_t plus = text.find('+', 1);
    int w, b;
    if (plus == std::string_view::npos || !parse_int(text.substr(1, plus - 1), w, 0, 3) ||
        !parse_int(text.substr(plus + 1), b, 0, 3))
      return fail("bad check counter: '" + std::string(text) + "'");
    pos.checks_given_[WHITE] = std::uint8_t(w);
    pos.checks_given_[BLACK] = std::uint8_t(b);
    return true;
  }

  // Runs after all fields are read, since it needs the side to move and the en passant square.
  // Outside strict mode only the en passant rank is checked.
  bool validate() {
    const Variant v = pos.variant_;
    const bool strict = mode == FenMode::Strict;
    for (Color c : {WHITE, BLACK}) {
      int kings = popcount(pos.pieces(c, KING));
      const char* side = c == WHITE ? "white" : "black";
      if (v == Variant::Suicide || !strict) continue;
      if (kings > 1) return fail(std::string(side) + " has more than one king");
      // An atomic king may have exploded, and the horde has none. The test after the loop still
      // refuses an atomic board with no king at all.
      bool may_lack_king = v == Variant::Atomic || (v == Variant::Horde && c == WHITE);
      if (kings == 0 && !may_lack_king) return fail(std::string(side) + " has no king");
    }
    if (strict && v == Variant::Atomic && !pos.pieces(KING)) return fail("both kings are missing");
    Bitboard pawns = pos.pieces(PAWN);
    // White horde pawns may stand on rank 1; black pawns there, and pawns of either colour on rank
    // 8, are still refused.
    Bitboard allowed_back = v == Variant::Horde ? pos.pieces(WHITE, PAWN) & RANK_1_BB : 0;
    if (strict && ((pawns & (RANK_1_BB | RANK_8_BB)) & ~allowed_back))
      return fail("a pawn stands on the first or last rank");
    if (pos.ep_ != SQ_NONE) {
      // The square lies behind the pawn that just moved two steps: rank 6 (index 5) when white is
      // to move, rank 3 (index 2) when black is.
      if (rank_of(pos.ep_) != (pos.side_ == WHITE ? 5 : 2)) return fail("en passant square on the wrong rank");
    }
    // Placed before the lenient return so that positions accepted in either mode are refreshed.
    pos.refresh();
    if (!strict) return true;
    // The side that just moved may not have left its king attacked.
    Square k = pos.king_square(~pos.side_);
    if (k != SQ_NONE && rules::king_is_royal(v) && pos.attackers_to(k, pos.side_)) {
      Square other = pos.king_square(pos.side_);
      // Touching atomic kings give no check, because capturing one would blow up the capturer's
      // own king as well.
      bool touching = v == Variant::Atomic && other != SQ_NONE && (king_attacks(k) & square_bb(other));
      if (!touching) return fail("the side not to move is in check");
    }
    // The test above looks at the king of the side that just moved; this one covers the side to
    // move.
    if (v == Variant::RacingKings && pos.in_check()) return fail("a king is in check, which racing kings forbids");
    return true;
  }

  // Fields are consumed in order and everything after the board may be missing, in which case the
  // Position keeps its initial values.
  bool read(std::string_view fen) {
    if (fen.size() > 512) return fail("FEN is too long");
    auto fields = split_words(fen);
    if (fields.empty()) return fail("FEN is empty");
    if (!read_board(fields[0])) return false;
    size_t i = 1;
    if (i < fields.size()) {
      if (fields[i] == "w")
        pos.side_ = WHITE;
      else if (fields[i] == "b")
        pos.side_ = BLACK;
      else
        return fail("side to move must be 'w' or 'b'");
      ++i;
    }
    if (i < fields.size() && !read_castling(fields[i++])) return false;
    if (i < fields.size()) {
      std::string_view ep = fields[i++];
      if (ep != "-") {
        pos.ep_ = parse_square(ep);
        if (pos.ep_ == SQ_NONE) return fail("bad en passant square: '" + std::string(ep) + "'");
      }
    }
    // A plus that is not the first character marks the remaining-checks form, which sits before
    // the clocks. Variants other than three-check skip the field unparsed.
    if (i < fields.size() && fields[i].find('+') != std::string_view::npos && fields[i][0] != '+') {
      if (pos.variant_ == Variant::ThreeCheck && !read_remaining_checks(fields[i])) return false;
      ++i;
    }
    int number = 0;
    // A leading plus is left for the given-checks test below, so that counter may follow even when
    // the clocks are omitted.
    if (i < fields.size() && fields[i][0] != '+') {
      if (!parse_int(fields[i++], number, 0, 100000)) return fail("bad halfmove clock");
      pos.halfmove_ = number;
    }
    if (i < fields.size() && fields[i][0] != '+') {
      if (!parse_int(fields[i++], number, 0, 100000)) return fail("bad fullmove number");
      // A move number of 0 is accepted and raised to 1.
      pos.fullmove_ = number < 1 ? 1 : number;
    }
    if (i < fields.size() && fields[i][0] == '+') {
      // Should both counter forms appear, this later one overwrites the earlier counts.
      if (pos.variant_ == Variant::ThreeCheck && !read_given_checks(fields[i])) return false;
      ++i;
    }
    if (i < fields.size()) return fail("unexpected text after the FEN: '" + std::string(fields[i]) + "'");
    return validate();
  }
};

std::optional<Position> Position::from_fen(std::string_view fen, Variant v, bool chess960, std::string* why,
                                           FenMode mode) {
  Position pos;
  pos.variant_ = v;
  // Set before reading because read_castling consults it; the flag is ignored for every variant
  // but standard chess.
  pos.chess960_ = chess960 && v == Variant::Standard;
  FenReader reader{pos, mode, {}};
  if (!reader.read(fen)) {
    // `why` may be null, and it is written only on failure.
    if (why) *why = "invalid FEN: " + reader.why;
    return std::nullopt;
  }
  return pos;
}

std::string Position::fen() const {
  std::string out;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      Square s = make_square(file, rank);
      if (board_[s] == NO_PIECE) {
        ++empty;
        continue;
      }
      // A run of empty squares is written out before the next piece and again at the end of the
      // rank, so a lone black king on the e-file gives "4k3".
      if (empty) out += char('0' + empty);
      empty = 0;
      out += piece_letter(board_[s]);
      if (promoted_ & square_bb(s)) out += '~';
    }
    if (empty) out += char('0' + empty);
    if (rank) out += '/';
  }
  if (variant_ == Variant::Crazyhouse) {
    out += '[';
    // Each letter is repeated as often as its count, so two white knights give "NN"; empty pockets
    // leave "[]", which the reader accepts.
    for (Color c : {WHITE, BLACK})
      for (PieceType t : {QUEEN, ROOK, BISHOP, KNIGHT, PAWN}) out.append(pocket_[c][t], piece_letter(make_piece(c, t)));
    out += ']';
  }
  out += side_ == WHITE ? " w " : " b ";
  std::string castling;
  for (Color c : {WHITE, BLACK})
    for (bool ks : {true, false}) {
      int i = castling_index(c, ks);
      if (!(castling_ & (1 << i))) continue;
      Square rook = castle_rook_[i];
      char letter = ks ? 'K' : 'Q';
      if (chess960_) {
        // X-FEN: KQ when the rook is the outermost on its side, else its file.
        Square k = king_square(c);
        bool outermost = true;
        // Walks from the castling rook to the board edge, away from the king. With the right on f1
        // and another white rook on h1, 'K' would read back as h1, so 'F' is written instead.
        for (int f = file_of(rook) + (ks ? 1 : -1); f >= 0 && f < 8; f += ks ? 1 : -1)
          if (board_[make_square(f, rank_of(rook))] == make_piece(c, ROOK)) outermost = false;
        if (!outermost || k == SQ_NONE) letter = char('A' + file_of(rook));
      }
      castling += c == WHITE ? letter : char(letter + 32);
    }
  out += castling.empty() ? "-" : castling;
  out += ' ';
  out += ep_ == SQ_NONE ? "-" : square_name(ep_);
  // Always written in the remaining-checks form: 1 and 0 checks given become "2+3", which
  // read_remaining_checks turns back into the same counts.
  if (variant_ == Variant::ThreeCheck)
    out += ' ' + std::to_string(3 - checks_given_[WHITE]) + '+' + std::to_string(3 - checks_given_[BLACK]);
  out += ' ' + std::to_string(halfmove_) + ' ' + std::to_string(fullmove_);
  return out;
}

}  // namespace chess
