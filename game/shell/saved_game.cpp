/*
 * Writes a game as a JSON list and reads it back, trusting nothing in the bytes until it has been
 * checked. Reading goes from cheap to costly: size, nesting, parsing, the shape of the list, each
 * value, and last whether crazyhouse lists and pockets agree. Values are known by their place in
 * the list alone, so writer and reader must keep the same order. Each check that fails puts its
 * reason in *why and ends the reading, so a caller gets a complete game or nothing.
 */
#include "game/shell/saved_game.h"

#include <array>
#include <exception>

#include <nlohmann/json.hpp>

#include "game/shell/state.h"
#include "game/shell/variants.h"

namespace game {

namespace {

using nlohmann::json;

// The drop rule as the settings file names it.
const char* const DROP_RULE_MOVE = "move";
const char* const DROP_RULE_PLACEMENT = "placement";

// The letter's case carries the colour, as in FEN: a white pawn is "P", a black knight "n".
json piece_texts(const std::vector<chess::Piece>& pieces) {
  json out = json::array();
  for (chess::Piece p : pieces) out.push_back(std::string(1, chess::piece_letter(p)));
  return out;
}

// Returns false so that a check can give its reason and leave in one statement; a null `why` just
// drops the reason.
bool fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// The deepest nesting of arrays and objects, outside strings, stopping early
// once past `limit`: refuses deep documents before any tree is built.
bool nesting_within(std::string_view bytes, int limit) {
  // With limit 2 the outer list is depth 1 and a piece list, the move list or the clock object is
  // depth 2; a bracket inside any of those refuses the file. Brackets within a text do not count,
  // and the escape flag keeps \" from ending the text early.
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : bytes) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      // Stray closing brackets can take the depth below zero. Unbalanced text is left for the
      // parser to refuse.
      --depth;
    }
  }
  return true;
}

// Appends as it goes, so after a failure `out` may hold the pieces read so far; the caller then
// gives up the whole game.
bool read_pieces(const json& value, const char* what, std::vector<chess::Piece>& out, std::string* why) {
  if (!value.is_array()) return fail(why, std::string(what) + " is not a list");
  for (const json& item : value) {
    if (!item.is_string()) return fail(why, std::string(what) + " holds something other than a text");
    const std::string& text = item.get_ref<const std::string&>();
    // A text of any length but one becomes NO_PIECE, so "" and "nn" fail the same test as an
    // unknown letter.
    const chess::Piece p = text.size() == 1 ? chess::piece_from_letter(text[0]) : chess::NO_PIECE;
    if (!chess::is_piece(p))
      return fail(why, std::string(what) + " holds \"" + text.substr(0, 16) + "\", no FEN letter");
    out.push_back(p);
  }
  return true;
}

// In crazyhouse a list of captured pieces is one side's pocket: every piece
// of colour `pieces_colour`, and as many of each type as the pocket of `owner`.
bool agrees_with_pocket(const std::vector<chess::Piece>& list, chess::Color pieces_colour, chess::Color owner,
                        const chess::Position& pos, const char* what, std::string* why) {
  std::array<int, chess::PIECE_TYPE_NB> counts{};
  for (chess::Piece p : list) {
    if (chess::color_of(p) != pieces_colour) return fail(why, std::string(what) + " holds a piece of the wrong colour");
    ++counts[chess::type_of(p)];
  }
  // Only the counts matter, not the order: with two pawns in the pocket, a list of one pawn fails.
  // The loop runs through KING so that a king in the list is compared as well.
  for (int t = chess::PAWN; t <= chess::KING; ++t)
    if (counts[t] != pos.pocket_count(owner, chess::PieceType(t)))
      return fail(why, std::string(what) + " disagrees with the position's pocket");
  return true;
}

// The counterpart of fail for functions that return an optional: nullopt_t converts to an optional
// of any type, so the clock reader and the game reader share it.
std::nullopt_t refuse(std::string* why, std::string reason) {
  fail(why, std::move(reason));
  return std::nullopt;
}

// The bytes are taken as unsigned: as signed chars, the bytes of UTF-8 letters beyond ASCII would
// be negative and count as below 0x20. Refusing line breaks keeps each entry on one line in the
// exported move list.
bool plain_text(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// One whole number of milliseconds of the clock's object, from low to high.
std::optional<std::chrono::milliseconds> clock_value(const json& clock, const char* key, std::chrono::milliseconds low,
                                                     std::chrono::milliseconds high) {
  const auto found = clock.find(key);
  // 1000.0 is refused even though it is whole, as JSON reads it as a floating-point number.
  if (found == clock.end() || !found->is_number_integer()) return std::nullopt;
  // An unsigned number too large for int64 comes out negative, and since every caller's `low` is
  // zero or more, the range check refuses it.
  const std::int64_t ms = found->get<std::int64_t>();
  if (ms < low.count() || ms > high.count()) return std::nullopt;
  return std::chrono::milliseconds(ms);
}

std::optional<SavedClock> read_clock(const json& value, std::string* why) {
  using namespace std::chrono;
  // Exactly four members, and four different keys found below, together mean that the object holds
  // no other key.
  if (!value.is_object() || value.size() != 4) return refuse(why, "the clocks are not four numbers");
  const auto initial = clock_value(value, "initial", minutes(1), minutes(clock::max_minutes));
  const auto increment = clock_value(value, "increment", seconds(0), seconds(clock::max_increment_seconds));
  if (!initial || !increment) return refuse(why, "the time control is not one a game offers");
  // The time left is not held to the initial time, since increments can carry a clock above it: a
  // game of 60000 ms may well have 65000 left.
  const auto white = clock_value(value, "white", milliseconds(0), LONGEST_SAVED_CLOCK);
  const auto black = clock_value(value, "black", milliseconds(0), LONGEST_SAVED_CLOCK);
  if (!white || !black) return refuse(why, "a clock's time is not a number of milliseconds the game could have left");
  return SavedClock{{*initial, *increment}, *white, *black};
}

}  // namespace

std::string saved_game_bytes(std::string_view tag, const chess::Board& board, const std::vector<chess::Piece>& pieces,
                             const std::vector<chess::Piece>& aipieces, bool wantturn,
                             const std::vector<std::string>& move_list, DropRule drops,
                             const std::optional<SavedClock>& clock) {
  json doc = json::array();
  doc.push_back(std::string(tag));
  doc.push_back(board.fen());
  doc.push_back(piece_texts(pieces));
  doc.push_back(piece_texts(aipieces));
  doc.push_back(wantturn);
  doc.push_back(move_list);
  // The clock must be the eighth value, so a game with a clock writes its drop rule even when it
  // is Placement, and in every variant.
  if (drops == DropRule::Move || clock) doc.push_back(drops == DropRule::Move ? DROP_RULE_MOVE : DROP_RULE_PLACEMENT);
  if (clock)
    doc.push_back({{"initial", clock->control.initial.count()},
                   {"increment", clock->control.increment.count()},
                   {"white", clock->white.count()},
                   {"black", clock->black.count()}});
  // -1 puts everything on one line, and false keeps letters beyond ASCII as UTF-8. The default
  // error handler would throw on a bad byte.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string saved_game_bytes(const SavedGame& game) {
  // Shared and empty, so that both branches below are references and an existing move list is
  // passed on without a copy.
  static const std::vector<std::string> none;
  return saved_game_bytes(game.tag, game.board, game.pieces, game.aipieces, game.wantturn,
                          game.move_list ? *game.move_list : none, game.drops, game.clock);
}

// The try covers the whole body, so an exception from the JSON library or a failed allocation
// becomes a refusal as well.
std::optional<SavedGame> read_saved_game(std::string_view bytes, std::string* why) try {
  if (bytes.size() > MAX_SAVED_GAME_BYTES) return refuse(why, "the file is too large");
  if (!nesting_within(bytes, 2)) return refuse(why, "the file is not a saved game (nested too deeply)");
  // With exceptions off, bad JSON gives a discarded value, which the next line tests.
  const json doc = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return refuse(why, "the file is not JSON");
  if (!doc.is_array() || doc.size() < 5 || doc.size() > 8)
    return refuse(why, "the file is not a list of five to eight values");
  if (!doc[0].is_string()) return refuse(why, "the variant tag is not a text");
  if (!doc[1].is_string()) return refuse(why, "the position is not a text");
  if (!doc[4].is_boolean()) return refuse(why, "the player's colour is not true or false");

  SavedGame game;
  game.tag = doc[0].get<std::string>();
  const auto variant = variant_for_tag(game.tag);
  if (!variant) return refuse(why, "unknown variant tag \"" + game.tag.substr(0, 32) + "\"");
  std::string fen_error;
  // The variant and the Chess960 flag come from the tag, so the tag has to be looked up before the
  // position can be read.
  auto board = chess::Board::from_fen(doc[1].get_ref<const std::string&>(), variant->variant, variant->chess960,
                                      &fen_error, chess::FenMode::Lenient);
  if (!board) return refuse(why, "bad position: " + fen_error);
  game.board = std::move(*board);
  if (!read_pieces(doc[2], "the player's captured pieces", game.pieces, why)) return std::nullopt;
  if (!read_pieces(doc[3], "the computer's captured pieces", game.aipieces, why)) return std::nullopt;
  game.wantturn = doc[4].get<bool>();
  // With five values move_list stays unset, which callers can tell from a list that is there but
  // empty.
  if (doc.size() >= 6) {
    if (!doc[5].is_array()) return refuse(why, "the move list is not a list");
    std::vector<std::string> moves;
    moves.reserve(doc[5].size());
    for (const json& entry : doc[5]) {
      if (!entry.is_string()) return refuse(why, "the move list holds something other than a text");
      if (!plain_text(entry.get_ref<const std::string&>()))
        return refuse(why, "the move list holds control characters");
      moves.push_back(entry.get<std::string>());
    }
    game.move_list = std::move(moves);
  }
  if (doc.size() >= 7) {
    // A value that is not a text compares unequal to both names, so it needs no type check of its
    // own.
    if (doc[6] != DROP_RULE_MOVE && doc[6] != DROP_RULE_PLACEMENT)
      return refuse(why, "the drop rule is not \"placement\" or \"move\"");
    // Only "move" is tied to variants with pockets. "placement" passes in any, because a game on a
    // clock writes it whatever its variant.
    if (doc[6] == DROP_RULE_MOVE && !tag_keeps_pockets(game.tag))
      return refuse(why, "a drop rule in a game without drops");
    game.drops = doc[6] == DROP_RULE_MOVE ? DropRule::Move : DropRule::Placement;
  }
  if (doc.size() == 8) {
    // read_clock has already put its reason in *why, so the failure below adds none.
    game.clock = read_clock(doc[7], why);
    if (!game.clock) return std::nullopt;
  }
  // This comes last because it needs the board, both lists and the player's colour. Each list
  // holds the colour opposite to its owner's; when the first disagrees the second is not looked
  // at, so the first reason stands.
  if (variant->variant == chess::Variant::Crazyhouse) {
    const chess::Color player = player_colour(game.wantturn);
    const chess::Position& pos = game.board.position();
    if (!agrees_with_pocket(game.pieces, ~player, player, pos, "the player's captured pieces", why) ||
        !agrees_with_pocket(game.aipieces, player, ~player, pos, "the computer's captured pieces", why))
      return std::nullopt;
  }
  return game;
} catch (const std::exception& e) {
  return refuse(why, std::string("the file could not be read: ") + e.what());
}

// Numbers count entries, not pairs of moves: White's first move is 1 and Black's reply 2. The last
// line gets a line ending too.
std::string move_list_text(const std::vector<std::string>& move_list) {
  std::string out;
  for (std::size_t i = 0; i < move_list.size(); ++i) {
    out += std::to_string(i + 1);
    out += ": ";
    out += move_list[i];
    out += LINE_END;
  }
  return out;
}

}  // namespace game
