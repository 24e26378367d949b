// What the game says to a UCI engine and how it reads the answers: options
// offered, skill levels, the lines for each variant, the position command
// through moves, edits and take-backs, and every form of bestmove.
#include <gtest/gtest.h>

#include "chess/uci.h"
#include "game/opponent/uci_dialogue.h"
#include "game/shell/variants.h"
#include "tests/chess/test_boards.h"

using namespace game;
using chess::Board;

namespace {

// Stockfish 15.1's and Fairy-Stockfish 11.1's replies, shortened.
const std::vector<std::string> STOCKFISH_REPLY = {
    "id name Stockfish 15.1",
    "option name Hash type spin default 16 min 1 max 33554432",
    "option name Skill Level type spin default 20 min 0 max 20",
    "option name UCI_Chess960 type check default false",
    "option name UCI_Elo type spin default 1350 min 1350 max 2850",
    "uciok",
};
// A skill range that starts below zero and a list of variants. "chess" stands there both as the
// default and as a var; only the var entries are expected in the list read, so it appears once.
const std::vector<std::string> FAIRY_REPLY = {
    "id name Fairy-Stockfish 11.1 LB 64",
    "option name Protocol type combo default uci var uci var usi var ucci var xboard",
    "option name Skill Level type spin default 20 min -20 max 20",
    "option name UCI_Chess960 type check default false",
    "option name UCI_Variant type combo default chess var 3check var 5check var chess var crazyhouse var horde "
    "var kingofthehill var racingkings var suicide",
    "uciok",
};
// Names spelled otherwise, values in capitals, a range given upside down.
const std::vector<std::string> ODD_REPLY = {
    "option name uci_variant type combo default Chess var Chess var Crazyhouse",
    "option   name skill level type spin default 3 min 8 max 1",
    "uciok",
};
// An engine that offers nothing to set. It can still play standard chess, as the setup test below
// expects.
const std::vector<std::string> NO_OPTIONS_REPLY = {"id name Plain", "uciok"};

// Feeds a whole reply line by line into one OfferedOptions, as the options build up across lines.
// The reader returns true at the line that ends the reply, and its index goes to uciok_at when the
// caller wants it.
OfferedOptions read_reply(const std::vector<std::string>& lines, size_t* uciok_at = nullptr) {
  OfferedOptions offered;
  for (size_t i = 0; i < lines.size(); ++i)
    if (read_uci_reply_line(lines[i], offered) && uciok_at) *uciok_at = i;
  return offered;
}

TEST(UciDialogue, ReadsTheOptionsOffered) {
  // What must be left after a reply has been read. Option names keep the engine's own spelling,
  // because they are sent back to it; an empty name means the option was not offered. The
  // upside-down range 8 to 1 is expected as 1 to 8.
  struct Case {
    const std::vector<std::string>* reply;
    std::string variant_option;
    std::vector<std::string> variants;
    std::string chess960_option;
    std::optional<SkillOption> skill;
  } cases[] = {
      {&STOCKFISH_REPLY, "", {}, "UCI_Chess960", SkillOption{"Skill Level", 0, 20}},
      {&FAIRY_REPLY,
       "UCI_Variant",
       {"3check", "5check", "chess", "crazyhouse", "horde", "kingofthehill", "racingkings", "suicide"},
       "UCI_Chess960",
       SkillOption{"Skill Level", -20, 20}},
      {&ODD_REPLY, "uci_variant", {"Chess", "Crazyhouse"}, "", SkillOption{"skill level", 1, 8}},
      {&NO_OPTIONS_REPLY, "", {}, "", std::nullopt},
  };
  for (const auto& c : cases) {
    size_t uciok_at = 0;
    OfferedOptions offered = read_reply(*c.reply, &uciok_at);
    SCOPED_TRACE(c.reply->front());
    // The end must be seen at the last line. The replies have at least two lines, so the starting
    // value 0 cannot pass for it.
    EXPECT_EQ(uciok_at, c.reply->size() - 1);
    EXPECT_EQ(offered.variant_option, c.variant_option);
    EXPECT_EQ(offered.variants, c.variants);
    EXPECT_EQ(offered.chess960_option, c.chess960_option);
    // Must stop the test on a mismatch, since the lines below read offered.skill whenever the row
    // has one.
    ASSERT_EQ(offered.skill.has_value(), c.skill.has_value());
    if (c.skill) {
      EXPECT_EQ(offered.skill->name, c.skill->name);
      EXPECT_EQ(offered.skill->min, c.skill->min);
      EXPECT_EQ(offered.skill->max, c.skill->max);
    }
  }
  // Not an option, and a spin whose range cannot be read.
  OfferedOptions offered;
  // None of these ends the reply, not even "uciok" with a word after it. The spin with "min zero"
  // must leave no skill at all rather than a guessed range.
  EXPECT_FALSE(read_uci_reply_line("option", offered));
  EXPECT_FALSE(read_uci_reply_line("option name Skill Level type spin min zero max 20", offered));
  EXPECT_FALSE(read_uci_reply_line("uciok now", offered));
  EXPECT_FALSE(offered.skill);
}

TEST(UciDialogue, SpreadsTheSkillChoicesOverTheEnginesLevels) {
  // The ranges the choices are spread over. Choice 10 is the lowest level and 100 the highest, the
  // rest evenly between: min + (choice - 10) / 90 * (max - min), rounded. For 40 in 0..20 that is
  // 30 / 90 * 20 = 6.67, so 7; for 50 in -20..20 it is -20 + 17.78 = -2.22, so -2.
  const SkillOption stockfish{"Skill Level", 0, 20}, fairy{"Skill Level", -20, 20}, small{"Skill", 1, 8},
      halves{"Skill", 0, 1};
  // An empty level means that no skill is set. That goes for "not set", an empty text, numbers
  // outside 10 to 100 and text that is not a number, such as "5O" with a letter O.
  struct Case {
    const char* choice;
    const SkillOption* range;
    std::optional<int> level;
  } cases[] = {
      {"10", &stockfish, 0},
      {"20", &stockfish, 2},
      {"30", &stockfish, 4},
      {"40", &stockfish, 7},
      {"50", &stockfish, 9},
      {"60", &stockfish, 11},
      {"70", &stockfish, 13},
      {"80", &stockfish, 16},
      {"90", &stockfish, 18},
      {"100", &stockfish, 20},
      {"10", &fairy, -20},
      {"50", &fairy, -2},
      {"60", &fairy, 2},
      {"100", &fairy, 20},
      {"10", &small, 1},
      {"40", &small, 3},
      {"100", &small, 8},
      {"50", &halves, 0},
      {"55", &halves, 1},  // a half rounds upwards
      {"not set", &stockfish, std::nullopt},
      {"", &stockfish, std::nullopt},
      {"0", &stockfish, std::nullopt},
      {"110", &stockfish, std::nullopt},
      {"5O", &stockfish, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(skill_level(c.choice, *c.range), c.level) << c.choice << " in " << c.range->min << ".." << c.range->max;
}

TEST(UciDialogue, TagsAndBoardsNameTheSameGame) {
  // Runs over the game's own list of variants, so a new entry there is tested without a change
  // here. The name found from the tag must equal the one found from a board made for that tag.
  for (const auto& choice : VARIANT_CHOICES) {
    auto game = uci_game_for_tag(choice.tag);
    ASSERT_TRUE(game) << choice.tag;
    EXPECT_EQ(*game, uci_game_for_board(*board_for_tag(choice.tag))) << choice.tag;
  }
  // The loop compares two functions with each other and would miss a mistake they share, so a few
  // names are also written out. The second value tells Chess960 apart from standard chess, as both
  // are called "chess".
  EXPECT_EQ(uci_game_for_tag("Three-check"), (UciGame{"3check", false}));
  EXPECT_EQ(uci_game_for_tag("960"), (UciGame{"chess", true}));
  EXPECT_EQ(uci_game_for_tag("kinghill"), (UciGame{"kingofthehill", false}));
  EXPECT_FALSE(uci_game_for_tag("losers"));
}

TEST(UciDialogue, SetsTheEngineUpForTheGame) {
  using Lines = std::vector<std::string>;
  // An empty list and no list differ: Lines{} means the engine can play with nothing to set,
  // nullopt that it cannot play this game. So "atomic" fails with an engine that does not list it,
  // while a skill choice for an engine without a skill option is merely left out.
  struct Case {
    const std::vector<std::string>* reply;
    const char* tag;
    const char* skill;
    std::optional<Lines> lines;  // nothing: the engine cannot play it
  } cases[] = {
      {&STOCKFISH_REPLY, "standard", "30", Lines{"setoption name Skill Level value 4"}},
      {&STOCKFISH_REPLY, "standard", "not set", Lines{}},
      {&STOCKFISH_REPLY, "960", "100",
       Lines{"setoption name UCI_Chess960 value true", "setoption name Skill Level value 20"}},
      {&STOCKFISH_REPLY, "atomic", "not set", std::nullopt},
      {&FAIRY_REPLY, "Three-check", "not set", Lines{"setoption name UCI_Variant value 3check"}},
      {&FAIRY_REPLY, "kinghill", "10",
       Lines{"setoption name UCI_Variant value kingofthehill", "setoption name Skill Level value -20"}},
      {&FAIRY_REPLY, "racingking", "not set", Lines{"setoption name UCI_Variant value racingkings"}},
      {&FAIRY_REPLY, "atomic", "50", std::nullopt},
      {&ODD_REPLY, "crazyhouse", "100",
       Lines{"setoption name uci_variant value Crazyhouse", "setoption name skill level value 8"}},
      {&ODD_REPLY, "960", "not set", std::nullopt},
      {&NO_OPTIONS_REPLY, "standard", "50", Lines{}},
      {&NO_OPTIONS_REPLY, "horde", "50", std::nullopt},
  };
  for (const auto& c : cases) {
    auto game = uci_game_for_tag(c.tag);
    ASSERT_TRUE(game);
    // The replies go through read_reply first, so this also checks that names come back as the
    // engine spelled them: "uci_variant" and "Crazyhouse" for the odd one. Where both are sent,
    // the variant or Chess960 line stands before the skill line.
    EXPECT_EQ(setoption_lines(read_reply(*c.reply), *game, c.skill), c.lines) << c.reply->front() << ", " << c.tag;
  }
}

using chess::testing_support::board;
using chess::testing_support::play;

// A position is sent as a FEN and the moves since then. An edit cannot be written as a move, so
// the FEN has to start anew from the edited position. The boards below are copies of one another
// at different stages, each with its own history.
TEST(UciDialogue, GivesThePositionFromTheLastEdit) {
  const std::string start = "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  Board fresh;
  Board played;
  play(played, {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1"});
  Board edited = played;
  // Taking the a7 pawn off by hand is the edit. The seven moves before it must vanish from the
  // command, as playing them again from the start would bring the pawn back.
  edited.remove_piece_at(chess::parse_square("a7"));
  Board after_edit = edited;
  play(after_edit, {"d7d6", "d2d4"});
  Board taken_back = after_edit;
  // Two pops undo d2d4 and d7d6, which leads back to the edited position and no further, so the
  // command equals that of the edited board.
  taken_back.pop();
  taken_back.pop();
  Board before_edit = taken_back;
  before_edit.pop();  // the move before the edit goes, and the edit with it
  Board c960 = board("1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w HBhb - 0 1", chess::Variant::Standard, true);
  play(c960, {"g1b1", "g8h8"});
  // Drops are sent in the same list of moves: White wins a pawn with e4d5 and puts it down as
  // P@e4. The FEN keeps the empty hand [] of the start, as the hand follows from the moves.
  Board house(chess::Variant::Crazyhouse);
  play(house, {"e2e4", "d7d5", "e4d5", "d8d5", "P@e4"});
  Board three_check =
      board("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 2+3 0 2", chess::Variant::ThreeCheck);
  play(three_check, {"f1b5"});

  // The position after the seven moves without the a7 pawn. The edit keeps the side to move and
  // the counters: the 5 counts the half-moves since e7e5, from g1f3 to e1g1.
  const std::string edited_fen = "r1bqkb1r/1ppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4";
  // Holds pointers, so the boards above have to stay in place until the loop is done.
  struct Case {
    const Board* board;
    std::string command;
  } cases[] = {
      {&fresh, start},
      {&played, start + " moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1"},
      {&edited, "position fen " + edited_fen},
      {&after_edit, "position fen " + edited_fen + " moves d7d6 d2d4"},
      {&taken_back, "position fen " + edited_fen},
      {&before_edit, start + " moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6"},
      // Chess960: X-FEN castling, the king moving onto its own rook.
      {&c960, "position fen 1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w KQkq - 0 1 moves g1b1 g8h8"},
      {&house,
       "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[] w KQkq - 0 1 moves e2e4 d7d5 e4d5 "
       "d8d5 P@e4"},
      {&three_check, "position fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 2+3 0 2 moves f1b5"},
  };
  for (const auto& c : cases) EXPECT_EQ(position_command(*c.board), c.command);
}

TEST(UciDialogue, ReadsTheBestMove) {
  using Kind = BestMove::Kind;
  const Board start;
  const Board promotion = board("8/4P1k1/8/8/8/8/8/4K3 w - - 0 1");
  // In suicide chess a pawn may become a king, so "e7e8k" is a move here and illegal on the
  // standard board above.
  const Board suicide = board("8/4P3/8/8/8/8/7p/8 w - - 0 1", chess::Variant::Suicide);
  const Board house = board("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR[N] w KQkq - 0 1", chess::Variant::Crazyhouse);
  const Board castling = board("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  const Board c960 = board("1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", chess::Variant::Standard, true);
  // The three kinds kept apart are a legal move, an engine that says it has none, and a move that
  // cannot be played or read. A bare "bestmove" belongs to the second kind, "xyzzy" to the third.
  struct Case {
    const Board* board;
    const char* line;
    Kind kind;
    const char* move;  // the move read, as the library writes it
    // Rows that leave this out expect a move with no promotion, so it is checked for ordinary
    // moves as well.
    chess::PieceType promotion = chess::NO_PIECE_TYPE;
  } cases[] = {
      {&start, "bestmove e2e4 ponder e7e5", Kind::Move, "e2e4"},
      {&start, "bestmove\tg1f3  \r", Kind::Move, "g1f3"},
      {&promotion, "bestmove e7e8n", Kind::Move, "e7e8n", chess::KNIGHT},
      {&promotion, "bestmove e7e8q", Kind::Move, "e7e8q", chess::QUEEN},
      {&suicide, "bestmove e7e8k", Kind::Move, "e7e8k", chess::KING},
      {&house, "bestmove N@f3", Kind::Move, "N@f3"},
      // Standard castling either as the king's two steps or onto its rook.
      {&castling, "bestmove e1g1", Kind::Move, "e1g1"},
      {&castling, "bestmove e1h1", Kind::Move, "e1g1"},
      {&castling, "bestmove e1c1", Kind::Move, "e1c1"},
      {&castling, "bestmove e1a1", Kind::Move, "e1c1"},
      {&c960, "bestmove g1b1", Kind::Move, "g1b1"},
      {&c960, "bestmove g1c1", Kind::Illegal, ""},
      {&start, "bestmove (none)", Kind::NoMove, ""},
      {&start, "bestmove 0000", Kind::NoMove, ""},
      {&start, "bestmove", Kind::NoMove, ""},
      {&start, "bestmove xyzzy", Kind::Illegal, ""},
      {&start, "bestmove e2e5", Kind::Illegal, ""},
      {&start, "bestmove e7e5", Kind::Illegal, ""},
      {&start, "bestmove N@f3", Kind::Illegal, ""},
      {&promotion, "bestmove e7e8", Kind::Illegal, ""},  // no piece named: not taken for a queen
      {&promotion, "bestmove e7e8k", Kind::Illegal, ""},
      {&start, "info depth 3 pv e2e4", Kind::Illegal, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    BestMove best = read_bestmove(c.line, *c.board);
    EXPECT_EQ(best.kind, c.kind);
    // Without a legal move there is nothing further to compare, so the move field is not looked
    // at.
    if (c.kind != Kind::Move) continue;
    EXPECT_TRUE(c.board->is_legal(best.move));
    // Compares the move as the board writes it, not as the engine did: "e1h1" on the standard
    // board must come back as "e1g1", while the Chess960 king on g1 keeps "g1b1".
    EXPECT_EQ(c.board->uci(best.move), c.move);
    EXPECT_EQ(best.move.promotion_type(), c.promotion);
  }
  // The word has to be the first of the line and stand alone: it does not count inside an info
  // string, nor as the start of "bestmoves".
  EXPECT_TRUE(is_bestmove_line("bestmove e2e4"));
  EXPECT_FALSE(is_bestmove_line("info string bestmove e2e4"));
  EXPECT_FALSE(is_bestmove_line("bestmoves"));
}

}  // namespace

namespace {

// The scores engines print while they search, as Stockfish and
// Fairy-Stockfish write them.
TEST(UciDialogue, InfoScores) {
  using Kind = EngineScore::Kind;
  // A line and the score it must give, or nothing. Nothing is right for bounds, for a second line
  // of play, for free text after "string", and for numbers that are cut short, mixed with letters
  // or too large. Extra spaces and fields after the number do no harm.
  struct Case {
    const char* line;
    std::optional<EngineScore> score;
  } cases[] = {
      {"info depth 12 seldepth 15 multipv 1 score cp 23 nodes 91231 nps 912310 pv e2e4 e7e5",
       EngineScore{Kind::Centipawns, 23}},
      {"info depth 3 score cp -140 time 4 pv d7d5", EngineScore{Kind::Centipawns, -140}},
      {"info depth 20 score mate 4 pv h5f7", EngineScore{Kind::Mate, 4}},
      {"info depth 20 score mate -2", EngineScore{Kind::Mate, -2}},
      {"info depth 0 score mate 0", EngineScore{Kind::Mate, 0}},
      {"info depth 9 score cp 12 wdl 120 800 80 nodes 500", EngineScore{Kind::Centipawns, 12}},
      {"  info   depth 9   score cp 7  ", EngineScore{Kind::Centipawns, 7}},
      {"info depth 10 score cp 40 lowerbound nodes 1000", std::nullopt},  // the search is still looking
      {"info depth 10 score cp -40 upperbound nodes 1000", std::nullopt},
      {"info depth 10 multipv 2 score cp -80 pv d2d4", std::nullopt},  // a second line, not the best
      {"info depth 10 multipv 1 score cp 15 pv e2e4", EngineScore{Kind::Centipawns, 15}},
      {"info depth 10 currmove e2e4 currmovenumber 1", std::nullopt},
      {"info string score cp 500 is what I would say", std::nullopt},
      {"info score cp", std::nullopt},
      {"info score cp abc", std::nullopt},
      {"info score cp 12x", std::nullopt},
      {"info score cp 99999999999999", std::nullopt},
      {"info score pawns 1", std::nullopt},
      {"bestmove e2e4 ponder e7e5", std::nullopt},
      {"information score cp 3", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(read_info_score(c.line), c.score);
  }
  // Changing sides turns the sign and keeps the kind: 23 centipawns for one side are -23 for the
  // other, and a mate in 3 becomes -3.
  EXPECT_EQ((EngineScore{Kind::Centipawns, 23}).for_other_side(), (EngineScore{Kind::Centipawns, -23}));
  EXPECT_EQ((EngineScore{Kind::Mate, 3}).for_other_side(), (EngineScore{Kind::Mate, -3}));
}

}  // namespace
