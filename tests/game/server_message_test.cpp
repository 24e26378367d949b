// Reading one server message: what each kind must hold, and what is refused.
#include <gtest/gtest.h>

#include "game/online/server_lines.h"
#include "game/online/server_message.h"

using namespace game;
using chess::Piece;

namespace {

// Checks the reader that turns one line of the online game's protocol into a typed message. A
// table first settles which of three statuses a line gets; then single lines are opened to see
// that their fields arrive intact; last, lines made by the game's own writers go back through the
// reader, so that both sides stay in step. The cases share no state: read_server_message takes the
// bytes and returns a status, a reason and an optional message, a variant with one type per kind.
struct Case {
  std::string bytes;
  MessageStatus status;
};

TEST(ServerMessage, AcceptsSkipsOrRefusesEachMessage) {
  // The kind before the first bar decides first: an unknown one is Skipped whatever follows, while
  // a known one with a missing or bad field is Invalid. Kinds match by exact case, and line feeds
  // around them are dropped but spaces are not, so "\nmove\n|a1|a2" is a move and " move|e2|e4" is
  // skipped. Limits are tried on both sides, as with squares 63 and 64. A fourth board field
  // depends on the variant: a start number up to 959 for 960, a drop rule for crazyhouse, unread
  // for atomic.
  const Case cases[] = {
      {"speak|Hello", MessageStatus::Ok},
      {"speak|", MessageStatus::Ok},
      {"speak", MessageStatus::Invalid},
      {"speak|caf\xC3\xA9", MessageStatus::Ok},
      {"speak|\xC3", MessageStatus::Invalid},          // cut short
      {"speak|\xC0\xAF", MessageStatus::Invalid},      // overlong
      {"speak|\xED\xA0\x80", MessageStatus::Invalid},  // a surrogate
      {"speak|ok|\xFF", MessageStatus::Ok},            // the unused field is not read
      {"play|move.ogg", MessageStatus::Ok},
      {"play", MessageStatus::Invalid},
      {"move|e2|e4", MessageStatus::Ok},
      {"move|e2", MessageStatus::Invalid},
      {"move|e2|e9", MessageStatus::Invalid},
      {"move|i1|e4", MessageStatus::Invalid},
      {"move|E2|e4", MessageStatus::Invalid},
      {"move|e2|e4\n", MessageStatus::Invalid},
      {"move| e2|e4", MessageStatus::Invalid},
      {"move|e2|e4|extra", MessageStatus::Ok},
      {"remove|0", MessageStatus::Ok},
      {"remove|63", MessageStatus::Ok},
      {"remove|64", MessageStatus::Invalid},
      {"remove|-1", MessageStatus::Invalid},
      {"remove|+1", MessageStatus::Invalid},
      {"remove|07", MessageStatus::Invalid},  // only the digits the sender writes
      {"remove|e4", MessageStatus::Invalid},
      {"remove|", MessageStatus::Invalid},
      {"remove", MessageStatus::Invalid},
      {"set|4|7|q", MessageStatus::Ok},
      {"set|0|0|K", MessageStatus::Ok},
      {"set|8|0|K", MessageStatus::Invalid},
      {"set|0|-1|K", MessageStatus::Invalid},
      {"set|0|0|X", MessageStatus::Invalid},
      {"set|0|0|KQ", MessageStatus::Invalid},
      {"set|0|0|", MessageStatus::Invalid},
      {"set|0|0", MessageStatus::Invalid},
      {"board|black|atomic", MessageStatus::Ok},
      {"board|white|Three-check", MessageStatus::Ok},
      {"board|black|three-check", MessageStatus::Invalid},
      {"board|black|nosuch", MessageStatus::Invalid},
      {"board|black|960|959", MessageStatus::Ok},
      {"board|black|960|960", MessageStatus::Invalid},
      {"board|black|960|x", MessageStatus::Invalid},
      {"board|black|atomic|whatever", MessageStatus::Ok},
      {"board|black|crazyhouse|move", MessageStatus::Ok},
      {"board|black|crazyhouse|placement", MessageStatus::Ok},
      {"board|black|crazyhouse|Move", MessageStatus::Invalid},
      {"board|black|crazyhouse|", MessageStatus::Invalid},
      {"board|black|atomic|move", MessageStatus::Ok},  // no drops: not read
      {"move|N@|f3", MessageStatus::Ok},
      {"move|P@|e4", MessageStatus::Ok},
      {"move|n@|f3", MessageStatus::Invalid},
      {"move|K@|f3", MessageStatus::Invalid},
      {"move|N@|f9", MessageStatus::Invalid},
      {"move|N|f3", MessageStatus::Invalid},
      {"move|@N|f3", MessageStatus::Invalid},
      {"board|black", MessageStatus::Invalid},
      {"board|black|\xFF", MessageStatus::Invalid},
      {"takeback|ask|0", MessageStatus::Ok},
      {"takeback|ask|100000", MessageStatus::Ok},
      {"takeback|ask|100001", MessageStatus::Invalid},
      {"takeback|ask|012", MessageStatus::Invalid},
      {"takeback|ask|-1", MessageStatus::Invalid},
      {"takeback|ask|", MessageStatus::Invalid},
      {"takeback|ask", MessageStatus::Invalid},
      {"takeback|yes|12", MessageStatus::Ok},
      {"takeback|yes", MessageStatus::Invalid},
      {"takeback|done|12", MessageStatus::Ok},
      {"takeback|no", MessageStatus::Ok},
      {"takeback|no|12", MessageStatus::Ok},  // a later field is not read
      {"takeback|No", MessageStatus::Invalid},
      {"takeback|maybe|12", MessageStatus::Invalid},
      {"takeback", MessageStatus::Invalid},
      {"draw|offer", MessageStatus::Ok},
      {"draw|yes", MessageStatus::Ok},
      {"draw|no", MessageStatus::Ok},
      {"draw|", MessageStatus::Invalid},
      {"draw|accept", MessageStatus::Invalid},
      {"draw", MessageStatus::Invalid},
      {"resign|white", MessageStatus::Ok},
      {"resign|black", MessageStatus::Ok},
      {"resign|Black", MessageStatus::Invalid},
      {"resign|", MessageStatus::Invalid},
      {"resign", MessageStatus::Invalid},
      {"timeup|black", MessageStatus::Ok},
      {"timeup|red", MessageStatus::Invalid},
      {"timecontrol|300000|3000", MessageStatus::Ok},
      {"timecontrol|10800000|60000", MessageStatus::Ok},  // the longest the game offers
      {"timecontrol|10800001|0", MessageStatus::Invalid},
      {"timecontrol|300000|60001", MessageStatus::Invalid},
      {"timecontrol|0|3000", MessageStatus::Invalid},  // a clock with no time
      {"timecontrol|1|0", MessageStatus::Ok},
      {"timecontrol|300000|", MessageStatus::Invalid},
      {"timecontrol|300000", MessageStatus::Invalid},
      {"timecontrol|3e5|0", MessageStatus::Invalid},
      {"timecontrol| 300000|0", MessageStatus::Invalid},
      {"clock|0", MessageStatus::Ok},
      {"clock|86400000", MessageStatus::Ok},
      {"clock|86400001", MessageStatus::Invalid},
      {"clock|99999999999999999999", MessageStatus::Invalid},
      {"clock|-5", MessageStatus::Invalid},
      {"clock|1.5", MessageStatus::Invalid},
      {"clock", MessageStatus::Invalid},
      {"joined", MessageStatus::Ok},
      {"quit", MessageStatus::Ok},
      {"quit|now", MessageStatus::Ok},
      {"\nmove\n|a1|a2", MessageStatus::Ok},
      {"", MessageStatus::Skipped},
      {"\n", MessageStatus::Skipped},
      {"Move|e2|e4", MessageStatus::Skipped},
      {"hello", MessageStatus::Skipped},
      {" move|e2|e4", MessageStatus::Skipped},
      {"\xFF\xFE|x", MessageStatus::Skipped},
  };
  for (const Case& c : cases) {
    // The reason is printed when a status differs, which shows which check refused a line that
    // should have passed.
    const ReadResult r = read_server_message(c.bytes);
    EXPECT_EQ(r.status, c.status) << '"' << c.bytes << "\": " << r.why;
    // A message is present exactly when the status is Ok, so callers may go by either; a skipped
    // line yields none, just like a refused one.
    EXPECT_EQ(r.message.has_value(), c.status == MessageStatus::Ok) << c.bytes;
    // Only a refusal has to give a reason; nothing is asked of it for Ok or Skipped.
    if (c.status == MessageStatus::Invalid) {
      EXPECT_FALSE(r.why.empty()) << c.bytes;
    }
  }
}

// The lines here must be ones that read as Ok, since the message is taken out without looking at
// the status.
TEST(ServerMessage, CarriesTheFieldsAsSent) {
  // The text ends at the next bar, so "b" is an extra field and is dropped.
  EXPECT_EQ(std::get<SpeakMessage>(*read_server_message("speak|a|b").message).text, "a");
  // Spoken text keeps its leading space and its line feed; feeds are removed around the kind, not
  // here.
  EXPECT_EQ(std::get<SpeakMessage>(*read_server_message("speak| Check.\n").message).text, " Check.\n");
  EXPECT_EQ(std::get<PlayMessage>(*read_server_message("play|capture2.ogg").message).sound, "capture2.ogg");
  // Held by value: the result it comes from is gone at the end of this statement.
  const auto move = std::get<MoveMessage>(*read_server_message("\nmove|g1|h1").message);
  // Squares are numbered from zero along the first rank, so g1 is 6 and h1 is 7.
  EXPECT_EQ(move.from, 6);
  EXPECT_EQ(move.to, 7);
  EXPECT_EQ(std::get<RemoveMessage>(*read_server_message("remove|36").message).square, 36);
  // File comes before rank and both count from zero, so 3 and 7 mean d8. The letter's case gives
  // the colour: a small n is a black knight.
  const auto set = std::get<SetMessage>(*read_server_message("set|3|7|n").message);
  EXPECT_EQ(set.file, 3);
  EXPECT_EQ(set.rank, 7);
  EXPECT_EQ(set.piece, chess::make_piece(chess::BLACK, chess::KNIGHT));
  const auto as_black = std::get<BoardMessage>(*read_server_message("board|black|crazyhouse").message);
  EXPECT_FALSE(as_black.receiver_plays_white);
  EXPECT_EQ(as_black.tag, "crazyhouse");
  // Anything but exactly "black" is white.
  EXPECT_TRUE(std::get<BoardMessage>(*read_server_message("board|Black|960").message).receiver_plays_white);
  // A Chess960 start position, when named; without one the receiver draws its own.
  EXPECT_EQ(std::get<BoardMessage>(*read_server_message("board|white|960|518").message).chess960_number, 518);
  EXPECT_FALSE(std::get<BoardMessage>(*read_server_message("board|white|960").message).chess960_number);
  EXPECT_TRUE(std::holds_alternative<JoinedMessage>(*read_server_message("joined\n").message));
  // The host's drop rule: a line without it (every older host's) is the rule Placement.
  EXPECT_EQ(as_black.drops, DropRule::Placement);
  EXPECT_EQ(std::get<BoardMessage>(*read_server_message("board|white|crazyhouse|move").message).drops, DropRule::Move);
  // Atomic has no drops, so the word "move" is passed over and the rule stays Placement; the same
  // word after crazyhouse gives Move.
  EXPECT_EQ(std::get<BoardMessage>(*read_server_message("board|white|atomic|move").message).drops, DropRule::Placement);
  // A drop has no square to come from: its from is SQ_NONE and the piece type travels in drop. An
  // ordinary move is the reverse, with a real from and NO_PIECE_TYPE, so drop tells the two apart.
  const auto drop = std::get<MoveMessage>(*read_server_message("move|N@|f3").message);
  EXPECT_EQ(drop.from, chess::SQ_NONE);
  EXPECT_EQ(drop.to, chess::parse_square("f3"));
  EXPECT_EQ(drop.drop, chess::KNIGHT);
  EXPECT_EQ(move.drop, chess::NO_PIECE_TYPE);
}

// Each line the game writes of the new kinds reads back as what it says,
// once the server has relayed it ("send " off, the line feed off).
TEST(ServerMessage, TheNewKindsReadAsWritten) {
  using std::chrono::milliseconds;
  // Plays the server's part. "send " is five characters and the line feed one, hence size minus 6:
  // "send clock|287500\n" has 18 characters, and the 12 from position 5 are "clock|287500".
  const auto read = [](const std::string& line) {
    EXPECT_EQ(line.rfind("send ", 0), 0u) << line;
    const ReadResult r = read_server_message(line.substr(5, line.size() - 6));
    EXPECT_EQ(r.status, MessageStatus::Ok) << line << ": " << r.why;
    // If the line was refused, a QuitMessage stands in. No caller expects that type, so its
    // std::get throws and the test fails there instead of reading an empty optional.
    return r.message.value_or(ServerMessage{QuitMessage{}});
  };
  // A written line beside the step and history point it should read back as.
  struct Takeback {
    std::string line;
    TakebackStep step;
    std::size_t point;
  };
  // Ask is tried at both ends of its range, zero and MAX_HISTORY_POINT, so the largest point the
  // writer may send is one the reader takes. The No line carries no point, and reads back with 0.
  for (const Takeback& c :
       {Takeback{takeback_ask_line(0), TakebackStep::Ask, 0},
        Takeback{takeback_ask_line(MAX_HISTORY_POINT), TakebackStep::Ask, MAX_HISTORY_POINT},
        Takeback{takeback_yes_line(37), TakebackStep::Yes, 37},
        Takeback{takeback_done_line(37), TakebackStep::Done, 37}, Takeback{takeback_no_line(), TakebackStep::No, 0}}) {
    const auto m = std::get<TakebackMessage>(read(c.line));
    EXPECT_EQ(m.step, c.step) << c.line;
    EXPECT_EQ(m.point, c.point) << c.line;
  }
  EXPECT_EQ(std::get<DrawMessage>(read(draw_offer_line())).step, DrawStep::Offer);
  EXPECT_EQ(std::get<DrawMessage>(read(draw_answer_line(true))).step, DrawStep::Yes);
  EXPECT_EQ(std::get<DrawMessage>(read(draw_answer_line(false))).step, DrawStep::No);
  // Both colours are tried, as a reader that ignored the field would still be right for one of
  // them.
  for (chess::Color c : {chess::WHITE, chess::BLACK}) {
    EXPECT_EQ(std::get<ResignMessage>(read(resign_line(c))).resigned, c);
    EXPECT_EQ(std::get<TimeUpMessage>(read(time_up_line(c))).flagged, c);
  }
  // The exact text is fixed as well as the round trip: if writer and reader changed together,
  // reading back would still succeed while the line no longer suited other copies of the game.
  // Both times are in milliseconds, the initial time first.
  EXPECT_EQ(time_control_line(milliseconds(300000), milliseconds(3000)), "send timecontrol|300000|3000\n");
  // An increment of zero is a valid control, unlike an initial time of zero, which the table above
  // refuses.
  const auto control = std::get<TimeControlMessage>(read(time_control_line(milliseconds(60000), milliseconds(0))));
  EXPECT_EQ(control.initial, milliseconds(60000));
  EXPECT_EQ(control.increment, milliseconds(0));
  EXPECT_EQ(clock_line(milliseconds(287500)), "send clock|287500\n");
  // The limit itself must still be accepted, so a clock at its highest value gets through.
  EXPECT_EQ(std::get<ClockMessage>(read(clock_line(milliseconds(MAX_CLOCK_MS)))).remaining, milliseconds(MAX_CLOCK_MS));
}

}  // namespace
