// How a move is said in each style and with each way of saying square
// letters, on every kind of move; and the styles as the player hears them of
// their own move, the computer's and the friend's, and read back by P.
#include <gtest/gtest.h>

#include "chess/board.h"
#include "effects_recorder.h"
#include "game/board/announcements.h"
#include "game/board/move_entry.h"
#include "game/board/square_text.h"
#include "game/online/friend_messages.h"
#include "game/opponent/computer_move.h"
#include "game/queries/queries.h"
#include "online_player.h"

using namespace game;
using namespace chess;

namespace {

// A move's record together with the position it was made from. The move is not played on that
// board, so a test that needs the position afterwards has to push it onto a copy.
struct Played {
  MoveRecord record;
  Board before;
};

// The FEN must be valid for the variant, since the parsed board is used unchecked. A move that
// does not parse fails the expectation with its FEN and text, and a default Move stands in so that
// an empty optional is never read.
Played play(Variant v, const std::string& fen, const std::string& uci) {
  Board board = *Board::from_fen(fen, v);
  const std::optional<Move> move = board.parse_uci(uci);
  EXPECT_TRUE(move) << fen << " " << uci;
  return {record_move(board, move ? *move : Move()), board};
}

// One row of the table: a position, a move in UCI form, and the phrase expected in each style with
// plain square letters. The phrases carry no closing full stop, and what labels a failure.
struct MoveCase {
  const char* what;
  Variant variant;
  const char* fen;
  const char* uci;
  const char* short_algebraic;
  const char* sentences;  // the phrase P reads in the game's own sentences
};

// Some positions are built so that the wording has to change. With knights on b1 and f3, both can
// reach d2, so short algebraic adds "from b1"; with pawns on c4 and e4, both can take d5, so it
// adds "from c4". In the atomic row the blast around d5 names only the bishop on e6: f5 is not
// next to d5, and the pawn taken counts as the capture.
const MoveCase MOVE_CASES[] = {
    {"a quiet move", Variant::Standard, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "knight f3",
     "white knight from g1 to f3"},
    {"a capture giving check", Variant::Standard, "8/8/2k5/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "pawn takes d5, check",
     "white pawn from e4 to d5, capturing a pawn, check"},
    {"en passant", Variant::Standard, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6",
     "pawn takes d6 en passant, the pawn on d5 is captured",
     "white pawn from e5 to d6, capturing the pawn on d5 en passant"},
    {"castling king side", Variant::Standard, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "castles king side",
     "white king from e1 to g1, castling"},
    {"castling queen side", Variant::Standard, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "castles queen side",
     "black king from e8 to c8, castling"},
    {"a promotion", Variant::Standard, "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8q", "pawn e8 promotes to queen",
     "white pawn from e7 to e8, promoted to a queen"},
    {"a promotion by capture, to a knight, giving check", Variant::Standard, "3r4/4P3/8/8/8/8/2k5/4K3 w - - 0 1",
     "e7d8n", "pawn takes d8 promotes to knight", "white pawn from e7 to d8, capturing a rook, promoted to a knight"},
    {"a drop", Variant::Crazyhouse, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[N] w KQkq - 0 1", "N@e4",
     "knight drops on e4", "white knight dropped on e4"},
    {"an atomic explosion", Variant::Atomic, "4k3/8/4b3/3p1p2/8/4N3/8/4K3 w - - 0 1", "e3d5",
     "knight takes d5, explosion: black bishop e6",
     "white knight from e3 to d5, capturing a pawn, destroying black bishop e6"},
    {"checkmate", Variant::Standard, "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2", "d8h4",
     "queen h4, checkmate", "black queen from d8 to h4, checkmate"},
    {"two knights could go there", Variant::Standard, "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2",
     "knight from b1 to d2", "white knight from b1 to d2"},
    {"two pawns could take there", Variant::Standard, "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "c4d5",
     "pawn from c4 takes d5", "white pawn from c4 to d5, capturing a pawn"},
};

}  // namespace

TEST(MoveStyles, EachKindOfMoveInBothStyles) {
  for (const MoveCase& c : MOVE_CASES) {
    const Played p = play(c.variant, c.fen, c.uci);
    EXPECT_EQ(short_algebraic_phrase(p.record, SquareLetters::Plain), c.short_algebraic) << c.what;
    EXPECT_EQ(sentences_phrase(p.record, SquareLetters::Plain), c.sentences) << c.what;
  }
}

// The check can be told in two places: at the end of the move phrase, or in a sentence of its own
// that may name the piece. Passing false as the last argument drops ", check" from the phrase, so
// it is not said twice.
TEST(MoveStyles, TheCheckIsLeftOffWhenTheCheckingPieceIsNamedAfter) {
  const Played p = play(Variant::Standard, "8/8/2k5/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5");
  EXPECT_EQ(short_algebraic_phrase(p.record, SquareLetters::Plain, false), "pawn takes d5");
  Board after = p.before;
  // The check sentence is asked of the position after the move, where black is to move and in
  // check, so the move has to be pushed first. Working on a copy leaves the recorded position as
  // it was.
  after.push(p.record.d.move);
  GameOptions named;
  named.name_checking_piece = true;
  EXPECT_EQ(opponent_check_sentence(after, named), "Check from the pawn on d5.");
  EXPECT_EQ(opponent_check_sentence(after, GameOptions{}), "Check.");
  // The square inside the check sentence follows the letters too: d5 becomes "David 5" while the
  // rest stays the same.
  named.square_letters = SquareLetters::Tournament;
  EXPECT_EQ(opponent_check_sentence(after, named), "Check from the pawn on David 5.");
}

TEST(SquareLetters, EverySpokenSquareFollowsTheLetters) {
  struct Case {
    SquareLetters letters;
    const char* a1;
    const char* h8;
    const char* move;         // Nb1-d2 in short algebraic
    const char* en_passant;   // in short algebraic
    const char* sentence;     // the game's own sentence of g1-f3
    const char* description;  // the cursor on f6 with a black knight
    const char* attack;       // the knight of f6 attacks e4
  };
  // One row for each way of saying letters, with the same moves and squares in each, so that only
  // the square names differ between rows. The files used run from a to h, with b, d, f and g
  // between.
  const Case cases[] = {
      {SquareLetters::Plain, "a1", "h8", "knight from b1 to d2", "pawn takes d6 en passant, the pawn on d5 is captured",
       "knight at g1 to f3.", "f6: black knight", "The knight attacks from f6."},
      {SquareLetters::Phonetic, "alpha 1", "hotel 8", "knight from bravo 1 to delta 2",
       "pawn takes delta 6 en passant, the pawn on delta 5 is captured", "knight at golf 1 to foxtrot 3.",
       "foxtrot 6: black knight", "The knight attacks from foxtrot 6."},
      {SquareLetters::Tournament, "Anna 1", "Hector 8", "knight from Bella 1 to David 2",
       "pawn takes David 6 en passant, the pawn on David 5 is captured", "knight at Gustav 1 to Felix 3.",
       "Felix 6: black knight", "The knight attacks from Felix 6."},
  };
  // The second knight on f3 is there on purpose: it forces the phrase to name the starting square,
  // so one phrase tests two spoken squares.
  const Played ambiguous = play(Variant::Standard, "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2");
  const Played en_passant = play(Variant::Standard, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6");
  const Played knight = play(Variant::Standard, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3");
  const Board with_knight = *Board::from_fen("4k3/8/5n2/8/4P3/8/8/4K3 w - - 0 1", Variant::Standard);
  for (const Case& c : cases) {
    // File and rank count from zero, file first: (0, 0) is a1, (7, 7) is h8, and further down (5,
    // 5) is f6 and (4, 3) is e4.
    EXPECT_EQ(spoken_square(make_square(0, 0), c.letters), c.a1);
    EXPECT_EQ(spoken_square(make_square(7, 7), c.letters), c.h8);
    EXPECT_EQ(short_algebraic_phrase(ambiguous.record, c.letters), c.move);
    EXPECT_EQ(short_algebraic_phrase(en_passant.record, c.letters), c.en_passant);
    EXPECT_EQ(move_sentence(knight.record.d, c.letters), c.sentence);
    EXPECT_EQ(square_description(with_knight, 5, 5, c.letters), c.description);
    EXPECT_EQ(queries::attack_texts(with_knight, BLACK, make_square(4, 3), c.letters),
              std::vector<std::string>{c.attack});
  }
  // What is stored and sent keeps plain names.
  EXPECT_EQ(move_entry(knight.record.d), "white knight from g1 to f3");
}

namespace {

// The other options keep their defaults, so a difference from GameOptions{} in what is heard comes
// from the style or the letters.
GameOptions short_algebraic(SquareLetters letters = SquareLetters::Plain) {
  GameOptions o;
  o.move_style = MoveStyle::ShortAlgebraic;
  o.square_letters = letters;
  return o;
}

// A game state with a recorder for its output, driven through the cursor and Enter as a player
// would do it. The flag white is the colour the player has; the side to move comes from the FEN.
struct Offline {
  SharedState s;
  Recorder out;
  Offline(const std::string& fen, bool white, GameOptions options, Variant v = Variant::Standard) {
    s.board = *Board::from_fen(fen, v);
    s.wantturn = white;
    s.options = options;
  }
  // The cursor has to be on the square before Enter is pressed. The callback answers a promotion
  // with a queen.
  EnterResult enter(Square square) {
    s.x = file_of(square);
    s.y = rank_of(square);
    return press_enter(s, out, [](Piece, Square) { return QUEEN; });
  }
  // A move takes two Enters: the first picks the piece, the second names its destination. The
  // recorder is cleared between them, so tests see only what the second one caused, and the result
  // returned is the second one's.
  EnterResult move(const std::string& from, const std::string& to) {
    enter(parse_square(from));
    out.clear();
    return enter(parse_square(to));
  }
};

}  // namespace

TEST(MoveStyles, ThePlayersOwnMoveIsHeardInTheChosenStyleAndTheFriendHearsTheSentences) {
  // e4xd5 gives check.
  const char* fen = "8/8/2k5/3p4/4P3/8/8/4K3 w - - 0 1";
  Offline heard(fen, true, short_algebraic(SquareLetters::Phonetic));
  heard.s.mode = "online";
  ASSERT_EQ(heard.move("e4", "d5"), EnterResult::Moved);
  EXPECT_EQ(heard.out.said, (std::vector<std::string>{"pawn takes delta 5, check", "It is black's turn."}));
  // The stored entry keeps plain square names and its own wording, even though the player heard
  // "delta 5".
  EXPECT_EQ(heard.s.move_stack, (std::vector<std::string>{"white pawn from e4 to d5 - captured pawn"}));
  // The friend's lines are the game's own sentences, as the default gives them.
  Offline plain(fen, true, GameOptions{});
  plain.s.mode = "online";
  ASSERT_EQ(plain.move("e4", "d5"), EnterResult::Moved);
  // The same move is played twice, once in phonetic short algebraic and once with the defaults.
  // Equal sent lines show that the player's options do not leak into what the friend receives.
  EXPECT_EQ(heard.out.sent, plain.out.sent);
  EXPECT_EQ(plain.out.said, (std::vector<std::string>{"pawn at e4 to d5.", "pawn captured!", "It is black's turn."}));

  // "Check." after the player's own check, when asked for.
  GameOptions check_said;
  // With this option on, "Check." comes after the capture and before the turn is announced;
  // without it the default sentences above do not mention the player's own check.
  check_said.check_after_own_move = true;
  Offline checking(fen, true, check_said);
  ASSERT_EQ(checking.move("e4", "d5"), EnterResult::Moved);
  EXPECT_EQ(checking.out.said,
            (std::vector<std::string>{"pawn at e4 to d5.", "pawn captured!", "Check.", "It is black's turn."}));
}

TEST(MoveStyles, TheComputersMoveAndItsCheck) {
  // Black's bishop c5-b4 gives check; the player is white.
  const char* fen = "4k3/p7/8/2b5/8/8/P7/4K3 b - - 0 1";
  struct Case {
    GameOptions options;
    std::vector<std::string> said;
  };
  // Naming the checking piece is tried in both styles. In short algebraic it also takes ", check"
  // off the phrase, giving "bishop b4" and then "Check from the bishop on b4."; the sentences keep
  // their move text and only the check line changes.
  GameOptions named = short_algebraic();
  named.name_checking_piece = true;
  GameOptions named_sentences;
  named_sentences.name_checking_piece = true;
  const Case cases[] = {
      {GameOptions{}, {"bishop at c5 to b4.", "Check.", "It is white's turn."}},
      {short_algebraic(), {"bishop b4, check", "It is white's turn."}},
      {named, {"bishop b4", "Check from the bishop on b4.", "It is white's turn."}},
      {named_sentences, {"bishop at c5 to b4.", "Check from the bishop on b4.", "It is white's turn."}},
  };
  // Each case starts a fresh game, so nothing said or stored carries over. The stack entry is
  // expected to be the same whatever the options are.
  for (const Case& c : cases) {
    Offline game(fen, true, c.options);
    ASSERT_EQ(apply_computer_move(game.s, *game.s.board.parse_uci("c5b4"), game.out), ComputerMoveResult::Moved);
    EXPECT_EQ(game.out.said, c.said);
    EXPECT_EQ(game.s.move_stack, (std::vector<std::string>{"black bishop from c5 to b4"}));
  }
}

TEST(MoveStyles, TheFriendsMoveIsToldInThePlayersOwnOptions) {
  // The friend (white) takes on d5 with check; its lines as its game sends them.
  const char* fen = "8/8/2k5/3p4/4P3/8/8/4K3 w - - 0 1";
  // The lines come from a real move on the sender's side, not from text written by hand, so the
  // test covers both ends of the exchange. The sender keeps the default options throughout.
  Offline sender(fen, true, GameOptions{});
  sender.s.mode = "online";
  ASSERT_EQ(sender.move("e4", "d5"), EnterResult::Moved);
  struct Case {
    GameOptions options;
    std::vector<std::string> said;
    const char* history;  // P
  };
  const Case cases[] = {
      {GameOptions{},
       {"pawn at e4 to d5.", "pawn captured!", "Check.", "It is your turn."},
       "Move 1: white pawn from e4 to d5, capturing a pawn, check."},
      {short_algebraic(), {"pawn takes d5, check", "It is your turn."}, "Move 1: white pawn takes d5, check."},
      {short_algebraic(SquareLetters::Tournament),
       {"pawn takes David 5, check", "It is your turn."},
       "Move 1: white pawn takes David 5, check."},
  };
  GameOptions phonetic;
  phonetic.square_letters = SquareLetters::Phonetic;
  for (const Case& c : cases) {
    OnlinePlayer receiver;
    receiver.s.board = *Board::from_fen(fen, Variant::Standard);
    // The receiver plays black, so the white pawn's move is the friend's.
    receiver.s.wantturn = false;
    receiver.s.mode = "online";
    receiver.s.options = c.options;
    for (const std::string& line : sender.out.sent) {
      if (line.rfind("send ", 0) != 0) continue;
      // Five characters of "send " and the closing newline are cut off, six in all: "send
      // move|e4|d5\n" has 16 characters and leaves the 10 of "move|e4|d5". Lines without that
      // prefix are skipped.
      ASSERT_TRUE(receiver.receive(line.substr(5, line.size() - 6))) << line;
    }
    EXPECT_EQ(receiver.out.said, c.said);
    // Several lines may arrive for one move, but they must leave exactly one record. The history
    // below is built from it, so the test stops here if the count is wrong.
    ASSERT_EQ(receiver.s.move_records.size(), 1u);
    EXPECT_EQ(history_text(receiver.s.move_records, 3, c.options), c.history);
  }
  // The game's own sentences with other letters: said again with those.
  OnlinePlayer receiver;
  receiver.s.board = *Board::from_fen(fen, Variant::Standard);
  receiver.s.wantturn = false;
  receiver.s.mode = "online";
  receiver.s.options = phonetic;
  for (const std::string& line : sender.out.sent)
    if (line.rfind("send ", 0) == 0) ASSERT_TRUE(receiver.receive(line.substr(5, line.size() - 6)));
  // The sender's squares were plain, yet e4 is heard as "echo 4": the receiver words the move with
  // its own letters instead of repeating the text it was sent.
  EXPECT_EQ(receiver.out.said,
            (std::vector<std::string>{"pawn at echo 4 to delta 5.", "pawn captured!", "Check.", "It is your turn."}));
}

TEST(History, TheLastThreeFullMovesOrTheWholeGameInEachStyle) {
  Board board;
  std::vector<MoveRecord> records;
  for (const char* uci : {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5c6", "d7c6"}) {
    const Move move = *board.parse_uci(uci);
    // The record has to be made before the push, because it describes the move from the position
    // in which it is still to be played.
    records.push_back(record_move(board, move));
    board.push(move);
  }
  // Eight half moves make four full ones, so a limit of 3 starts at move 2. The last capture names
  // d7 because the pawn on b7 could take on c6 as well.
  EXPECT_EQ(history_text(records, 3, short_algebraic()),
            "Move 2: white knight f3, black knight c6. Move 3: white bishop b5, black pawn a6. "
            "Move 4: white bishop takes c6, black pawn from d7 takes c6.");
  // Three half moves fill only two full moves, fewer than the limit, so the text starts at move 1
  // and ends after white's half of move 2.
  EXPECT_EQ(history_text(std::span(records).first(3), 3, GameOptions{}),
            "Move 1: white pawn from e2 to e4, black pawn from e7 to e5. Move 2: white knight from g1 to f3.");
  // A limit of 0 means the whole game; comparing the first 50 characters is enough to see that it
  // begins at move 1.
  EXPECT_EQ(history_text(records, 0, short_algebraic()).substr(0, 50),
            "Move 1: white pawn e4, black pawn e5. Move 2: whit");
  EXPECT_EQ(history_text({}, 3, GameOptions{}), "No moves have been played yet.");
  // A loaded game's moves are known by their saved entries only.
  const std::vector<std::string> saved = {"white pawn from e2 to e4", "black pawn from e7 to e5"};
  EXPECT_EQ(history_text({}, 3, GameOptions{}, saved), "As saved: white pawn from e2 to e4, black pawn from e7 to e5.");
  // The one record taken is g1f3, at index 2. After two saved entries it is still called move 2,
  // so the numbering does not start again at 1.
  EXPECT_EQ(history_text(std::span(records).subspan(2, 1), 0, short_algebraic(), saved),
            "As saved: white pawn from e2 to e4, black pawn from e7 to e5. Move 2: white knight f3.");
  // L in short algebraic.
  EXPECT_EQ(queries::last_move_in_style(records, BLACK, short_algebraic()),
            "The opposite side last played pawn from d7 takes c6.");
  // In the sentences style there is no text even though a last move exists, so a caller has to be
  // ready for an empty result.
  EXPECT_EQ(queries::last_move_in_style(records, BLACK, GameOptions{}), std::nullopt);
}
