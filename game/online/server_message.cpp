/*
 * Turns one line from the server, a kind and its fields parted by "|", into a typed message or a
 * reason why not. The line is cut into views, the kind picks a branch, and a branch that needs
 * fields checks their number and UTF-8 before it parses them. The first failed check ends the
 * reading, so a message is returned whole or not at all. No state is kept between calls, and text
 * that goes into a message is copied out of the caller's bytes.
 */
#include "game/online/server_message.h"

#include <algorithm>
#include <vector>

#include "game/clock/time_control.h"
#include "game/shell/variants.h"
#include "text/utf8.h"

namespace game {

namespace {

// Gives at least one field, since the rest after the last bar is added even when empty:
// "move|e2|e4" gives three, "quit" one and "quit|" two. The views point into the caller's bytes.
std::vector<std::string_view> split_fields(std::string_view bytes) {
  std::vector<std::string_view> fields;
  for (std::size_t bar; (bar = bytes.find('|')) != std::string_view::npos; bytes.remove_prefix(bar + 1))
    fields.push_back(bytes.substr(0, bar));
  fields.push_back(bytes);
  return fields;
}

// A number written as plain decimal digits, no sign, no leading zero, at most `highest`.
// Plain decimal digits, no sign, no leading zero, at most `highest`.
std::optional<int> small_number(std::string_view text, int highest) {
  // The length check also keeps the sum below small: a bound of 86400000 admits eight digits, so
  // at most 99999999 is built up before it is compared. For a bound of 63, "64" gets as far as
  // that comparison, while "063" and "05" stop here.
  if (text.empty() || text.size() > std::to_string(highest).size() || (text.size() > 1 && text[0] == '0'))
    return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > highest) return std::nullopt;
  return value;
}

// The piece of a drop as UCI writes it, "N@" (a capital letter, never a king); none for anything else.
chess::PieceType drop_letter(std::string_view text) {
  if (text.size() != 2 || text[1] != '@') return chess::NO_PIECE_TYPE;
  const chess::Piece piece = chess::piece_from_letter(text[0]);
  if (piece == chess::NO_PIECE || chess::color_of(piece) != chess::WHITE || chess::type_of(piece) == chess::KING)
    return chess::NO_PIECE_TYPE;
  return chess::type_of(piece);
}

ReadResult invalid(std::string why) { return {MessageStatus::Invalid, std::nullopt, std::move(why)}; }
ReadResult ok(ServerMessage message) { return {MessageStatus::Ok, std::move(message), ""}; }

std::optional<chess::Color> colour_word(std::string_view text) {
  if (text == "white") return chess::WHITE;
  if (text == "black") return chess::BLACK;
  return std::nullopt;
}

std::optional<std::chrono::milliseconds> milliseconds(std::string_view text, int lowest, int highest) {
  const std::optional<int> value = small_number(text, highest);
  if (!value || *value < lowest) return std::nullopt;
  return std::chrono::milliseconds(*value);
}

// Only the kind passes through here, so a line feed at the end of a later field stays and makes,
// for example, a number unreadable.
std::string_view trim_line_feeds(std::string_view kind) {
  while (!kind.empty() && kind.front() == '\n') kind.remove_prefix(1);
  while (!kind.empty() && kind.back() == '\n') kind.remove_suffix(1);
  return kind;
}

}  // namespace

ReadResult read_server_message(std::string_view bytes) {
  if (bytes.empty()) return {MessageStatus::Skipped, std::nullopt, "empty message"};
  const std::vector<std::string_view> fields = split_fields(bytes);
  const std::string_view kind = trim_line_feeds(fields[0]);
  // The kind itself is not counted: "move|e2|e4" gives 2.
  const std::size_t given = fields.size() - 1;
  // Checks the count and the UTF-8 of the fields the kind uses.
  const auto fields_ok = [&](std::size_t needed, std::string& why) {
    if (given < needed) {
      why = std::string(kind) + " needs " + std::to_string(needed) + " fields, got " + std::to_string(given);
      return false;
    }
    // Fields beyond `needed` are not checked here, nor are they a reason to refuse the line.
    for (std::size_t i = 1; i <= needed; ++i)
      if (!text::is_utf8(fields[i])) {
        why = std::string(kind) + ": field " + std::to_string(i) + " is not UTF-8";
        return false;
      }
    return true;
  };
  std::string why;

  if (kind == "speak" || kind == "play") {
    if (!fields_ok(1, why)) return invalid(why);
    if (kind == "speak") return ok(SpeakMessage{std::string(fields[1])});
    return ok(PlayMessage{std::string(fields[1])});
  }
  if (kind == "move") {
    if (!fields_ok(2, why)) return invalid(why);
    // The target must be a square in both forms, so it is judged first; only then is a first field
    // that is no square tried as a drop. "move|N@|f3" ends as SQ_NONE, f3 and a knight.
    const chess::Square from = chess::parse_square(fields[1]), to = chess::parse_square(fields[2]);
    if (to == chess::SQ_NONE) return invalid("move: not a square name");
    if (from != chess::SQ_NONE) return ok(MoveMessage{from, to});
    // A drop played as a move names its piece as UCI does: "N@", "P@".
    const chess::PieceType dropped = drop_letter(fields[1]);
    if (dropped == chess::NO_PIECE_TYPE) return invalid("move: not a square name");
    return ok(MoveMessage{chess::SQ_NONE, to, dropped});
  }
  if (kind == "remove") {
    if (!fields_ok(1, why)) return invalid(why);
    const std::optional<int> square = small_number(fields[1], 63);
    if (!square) return invalid("remove: not a square index 0-63");
    return ok(RemoveMessage{*square});
  }
  if (kind == "set") {
    if (!fields_ok(3, why)) return invalid(why);
    const std::optional<int> file = small_number(fields[1], 7), rank = small_number(fields[2], 7);
    if (!file || !rank) return invalid("set: file or rank not 0-7");
    // The length is tested first, because an empty field has no first character to read.
    const chess::Piece piece = fields[3].size() == 1 ? chess::piece_from_letter(fields[3][0]) : chess::NO_PIECE;
    if (piece == chess::NO_PIECE) return invalid("set: not a FEN piece letter");
    return ok(SetMessage{*file, *rank, piece});
  }
  if (kind == "board") {
    if (!fields_ok(2, why)) return invalid(why);
    const auto variant = variant_for_tag(fields[2]);
    if (!variant) return invalid("board: unknown variant");
    // Only the exact word "black" gives the receiver Black; any other text counts as white.
    BoardMessage start{fields[1] != "black", std::string(fields[2]), std::nullopt};
    // A Chess960 game may name its start position, so that both players get the same one.
    if (variant->chess960 && given >= 3) {
      start.chess960_number = small_number(fields[3], 959);
      if (!start.chess960_number) return invalid("board: not a Chess960 start position 0-959");
    }
    // A crazyhouse host's drop rule follows the variant's own fields; other
    // games have no drops and read no more fields than before.
    if (const std::size_t at = variant->chess960 ? 4 : 3; tag_keeps_pockets(fields[2]) && given >= at) {
      // `at` lies past the Chess960 number, so it is 4 for such a variant and 3 otherwise; a line
      // that ends sooner keeps the default, Placement.
      if (fields[at] == "move")
        start.drops = DropRule::Move;
      else if (fields[at] != "placement")
        return invalid("board: not a drop rule");
    }
    return ok(start);
  }
  if (kind == "takeback") {
    // The fields are counted in two steps, as a refusal needs one and the other words two:
    // "takeback|no" is complete, "takeback|ask|12" carries point 12, and "takeback|ask" fails the
    // second count.
    if (!fields_ok(1, why)) return invalid(why);
    if (fields[1] == "no") return ok(TakebackMessage{TakebackStep::No});
    std::optional<TakebackStep> step;
    if (fields[1] == "ask") step = TakebackStep::Ask;
    if (fields[1] == "yes") step = TakebackStep::Yes;
    if (fields[1] == "done") step = TakebackStep::Done;
    if (!step) return invalid("takeback: not ask, yes, no or done");
    if (!fields_ok(2, why)) return invalid(why);
    const std::optional<int> point = small_number(fields[2], MAX_HISTORY_POINT);
    if (!point) return invalid("takeback: not a number of moves 0-" + std::to_string(MAX_HISTORY_POINT));
    return ok(TakebackMessage{*step, std::size_t(*point)});
  }
  if (kind == "draw") {
    if (!fields_ok(1, why)) return invalid(why);
    if (fields[1] == "offer") return ok(DrawMessage{DrawStep::Offer});
    if (fields[1] == "yes") return ok(DrawMessage{DrawStep::Yes});
    if (fields[1] == "no") return ok(DrawMessage{DrawStep::No});
    return invalid("draw: not offer, yes or no");
  }
  if (kind == "resign" || kind == "timeup") {
    if (!fields_ok(1, why)) return invalid(why);
    const std::optional<chess::Color> colour = colour_word(fields[1]);
    if (!colour) return invalid(std::string(kind) + ": not white or black");
    if (kind == "resign") return ok(ResignMessage{*colour});
    return ok(TimeUpMessage{*colour});
  }
  if (kind == "timecontrol") {
    if (!fields_ok(2, why)) return invalid(why);
    // The starting time must be at least 1 ms, while an increment of 0 is allowed; 300000 and 2000
    // stand for five minutes with two seconds added.
    const auto initial = milliseconds(fields[1], 1, clock::max_minutes * 60 * 1000);
    const auto increment = milliseconds(fields[2], 0, clock::max_increment_seconds * 1000);
    if (!initial || !increment) return invalid("timecontrol: a time out of bounds");
    return ok(TimeControlMessage{*initial, *increment});
  }
  if (kind == "clock") {
    if (!fields_ok(1, why)) return invalid(why);
    const auto remaining = milliseconds(fields[1], 0, MAX_CLOCK_MS);
    if (!remaining) return invalid("clock: not a time left 0-" + std::to_string(MAX_CLOCK_MS) + " ms");
    return ok(ClockMessage{*remaining});
  }
  // These two kinds need no fields, so any that follow are ignored.
  if (kind == "joined") return ok(JoinedMessage{});
  if (kind == "quit") return ok(QuitMessage{});
  // Kept apart from Invalid, so that the caller can tell a kind not known here from a known one
  // with bad fields.
  return {MessageStatus::Skipped, std::nullopt, "unknown kind"};
}

}  // namespace game
