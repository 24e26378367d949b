// One message from the game server read into what it asks for, every field
// checked before anything is applied.
#pragma once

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
using ServerMessage = std::variant<SpeakMessage, PlayMessage, MoveMessage, RemoveMessage, SetMessage, BoardMessage,
                                   JoinedMessage, QuitMessage>;

enum class MessageStatus { Ok, Skipped, Invalid };  // Skipped: empty or unknown kind
struct ReadResult {
  MessageStatus status;
  std::optional<ServerMessage> message;
  std::string why;
};

// A message as framed by ReceiveBuffer (no CR LF): fields split at every "|",
// line feeds trimmed off the kind only. Checks the number of fields, UTF-8 of
// every field used, square names a1-h8 (or a drop's piece letter and "@"), indices 0-63 and files/ranks 0-7 as
// plain digits, FEN letters and a known variant tag.
ReadResult read_server_message(std::string_view bytes);

}  // namespace game
