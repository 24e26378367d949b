// One message from the game server read into what it asks for, every field
// checked before anything is applied.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "chess/types.h"
#include "game/shell/options.h"

namespace game {

struct SpeakMessage {
  std::string text;
};
struct PlayMessage {
  std::string sound;
};
struct MoveMessage {
  chess::Square from, to;
  // A drop played as a move ("move|N@|f3"): the piece type, and `from` is SQ_NONE.
  chess::PieceType drop = chess::NO_PIECE_TYPE;
};
struct RemoveMessage {
  chess::Square square;
};
struct SetMessage {
  int file, rank;
  chess::Piece piece;
};
struct BoardMessage {
  bool receiver_plays_white;
  std::string tag;
  std::optional<int> chess960_number;    // the start position of a Chess960 game, when named
  DropRule drops = DropRule::Placement;  // the host's crazyhouse drop rule; absent from older hosts' lines
};
struct JoinedMessage {};
struct QuitMessage {};
// Taking back (see takeback_ask_line): `point` names the turn's start, as a
// number of moves in the board's history; a refusal names none.
enum class TakebackStep { Ask, Yes, No, Done };
struct TakebackMessage {
  TakebackStep step;
  std::size_t point = 0;
};
enum class DrawStep { Offer, Yes, No };
struct DrawMessage {
  DrawStep step;
};
struct ResignMessage {
  chess::Color resigned;
};
// The clocks' lines; their times in milliseconds.
struct TimeControlMessage {
  std::chrono::milliseconds initial, increment;
};
struct ClockMessage {
  std::chrono::milliseconds remaining;
};
struct TimeUpMessage {
  chess::Color flagged;
};
using ServerMessage = std::variant<SpeakMessage, PlayMessage, MoveMessage, RemoveMessage, SetMessage, BoardMessage,
                                   JoinedMessage, QuitMessage, TakebackMessage, DrawMessage, ResignMessage,
                                   TimeControlMessage, ClockMessage, TimeUpMessage>;

// The bounds of the numbers those lines carry: the moves of a game's history
// (far beyond any game played), and a clock's time left (a day: the longest
// time control with its increment after every move of a long game stays far
// below it).
inline constexpr int MAX_HISTORY_POINT = 100000;
inline constexpr int MAX_CLOCK_MS = 24 * 60 * 60 * 1000;

enum class MessageStatus { Ok, Skipped, Invalid };  // Skipped: empty or unknown kind
struct ReadResult {
  MessageStatus status;
  std::optional<ServerMessage> message;
  std::string why;
};

// A message as framed by ReceiveBuffer (no CR LF): fields split at every "|",
// line feeds trimmed off the kind only. Checks the number of fields, UTF-8 of
// every field used, square names a1-h8 (or a drop's piece letter and "@"), indices 0-63 and files/ranks 0-7 as
// plain digits, FEN letters and a known variant tag; the offers', the
// resignation's and the clocks' words exactly as written, and their numbers
// as plain digits within their bounds (a time control's within the limits of
// the game's own time controls).
ReadResult read_server_message(std::string_view bytes);

}  // namespace game
