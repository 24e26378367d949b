/*
 * Builds the English texts for moves, checks, takebacks, refusals and questions between friends. A
 * MoveRecord is worded in one of two styles, short algebraic or the game's full sentences, chosen
 * by move_style in move_phrase and history_phrase; the history, the step sentence and the takeback
 * sentences build on these. Functions ending in _entry write squares with square_name, whatever
 * letters the player chose, while the move phrases use spoken_square with those letters. No state
 * is kept between calls, so a text depends on its arguments alone.
 */
#include "game/board/announcements.h"

#include <cctype>

#include "game/board/square_text.h"

namespace game {

using namespace chess;

// Prefixes that friend_capture_entry and with_check_mark put straight before their text, so the
// closing space belongs to the mark: "Capture: e5".
const char* const FRIEND_CAPTURE_MARK = "Capture: ";
const char* const CHECK_MARK = "Check: ";

namespace {

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator is chosen by the item about to be added: with three items, the second gets a
    // comma and the third " and ". A single item gets none, and an empty list gives an empty text.
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// Whether the capturing piece is among atomic's victims (it always is there).
bool destroys(const MoveDescription& d, const PlacedPiece& victim) {
  // The square alone would not do: a piece captured on d.to shares it, but has the other colour.
  return victim.square == d.to && color_of(victim.piece) == d.side;
}

// An empty list of destroyed pieces, as after an ordinary move, gives true. The callers use this
// to leave out a promotion when the pawn that took and promoted went up in its own explosion.
bool capturer_survives(const MoveDescription& d) {
  for (const PlacedPiece& victim : d.destroyed)
    if (destroys(d, victim)) return false;
  return true;
}

// The pieces the explosion takes besides the capturer: "black bishop e7, white pawn g7".
std::string victims(const MoveDescription& d, SquareLetters letters) {
  // Empty when nothing but the capturer was destroyed; the callers test for that and then leave
  // out the whole explosion clause.
  std::vector<std::string> names;
  for (const PlacedPiece& victim : d.destroyed)
    if (!destroys(d, victim))
      names.push_back(std::string(colour_word(color_of(victim.piece))) + " " + piece_name(victim.piece) + " " +
                      spoken_square(victim.square, letters));
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Mate is tested first, so a mating move is not also called a check. The words bring their own
// comma, ready to be appended to a phrase.
std::string check_words(const MoveRecord& r) { return r.mate ? ", checkmate" : r.check ? ", check" : ""; }

}  // namespace

std::string selected_sentence(Piece piece) { return piece_name(piece) + " selected."; }

std::string move_sentence(const MoveDescription& d, SquareLetters letters) {
  return piece_name(d.piece) + " at " + spoken_square(d.from, letters) + " to " + spoken_square(d.to, letters) + ".";
}

// With no description at hand, the colour is read from the piece itself; the overload below takes
// it from the description's side.
std::string move_entry(Piece moved, Square from, Square to) {
  return std::string(colour_word(color_of(moved))) + " " + piece_name(moved) + " from " + square_name(from) + " to " +
         square_name(to);
}

std::string move_entry(const MoveDescription& d) {
  return std::string(colour_word(d.side)) + " " + piece_name(d.piece) + " from " + square_name(d.from) + " to " +
         square_name(d.to);
}

std::string captured_sentence(Piece captured) { return piece_name(captured) + " captured!"; }

// The leading " - " lets this follow a move entry on the same line, as destroyed_entry does too.
std::string captured_entry(Piece captured) { return " - captured " + piece_name(captured); }

// Begins in lower case and has no full stop, so that it can stand inside a longer sentence;
// captured_sentence completes it.
std::string en_passant_victim_clause(Square captured_square, SquareLetters letters) {
  return "the pawn on " + spoken_square(captured_square, letters) + " is captured";
}

std::string captured_sentence(const MoveDescription& d, SquareLetters letters) {
  // En passant is the capture whose victim does not stand where the move ends: a pawn going from
  // e5 to d6 takes the one on d5. Its square is therefore named, while an ordinary capture names
  // the piece alone.
  if (!d.en_passant) return captured_sentence(d.captured);
  std::string sentence = en_passant_victim_clause(d.captured_square, letters) + " en passant.";
  // The clause starts with "the", so replacing its first character is enough to open a sentence.
  sentence[0] = 'T';
  return sentence;
}

std::string captured_entry(const MoveDescription& d) {
  if (!d.en_passant) return captured_entry(d.captured);
  return captured_entry(d.captured) + " on " + square_name(d.captured_square) + " en passant";
}

std::string destroyed_sentence(const PlacedPiece& victim, SquareLetters letters) {
  return std::string("The ") + colour_word(color_of(victim.piece)) + " " + piece_name(victim.piece) + " at " +
         spoken_square(victim.square, letters) + " has been destroyed!";
}

std::string destroyed_entry(const PlacedPiece& victim) {
  return " - explode " + piece_name(victim.piece) + " at " + square_name(victim.square);
}

// d.piece is still the pawn that moved; the piece it became comes separately, and the square is
// the one it arrived on.
std::string promoted_sentence(const MoveDescription& d, Piece promoted, SquareLetters letters) {
  return "The " + piece_name(d.piece) + " at " + spoken_square(d.to, letters) + " has been promoted to a " +
         piece_name(promoted) + ".";
}

std::string computer_drop_sentence(Piece piece, Square square, SquareLetters letters) {
  return "The computer drops a " + piece_name(piece) + " at " + spoken_square(square, letters) + ".";
}

std::string computer_drop_entry(Piece piece, Square square) {
  return "dropped: " + piece_name(piece) + " at " + square_name(square) + ".";
}

std::string drop_move_sentence(Piece piece, Square square, SquareLetters letters) {
  return piece_name(piece) + " dropped at " + spoken_square(square, letters) + ".";
}

std::string drop_move_entry(Piece piece, Square square) {
  // A drop has no origin square, and the colour comes from the dropped piece.
  return std::string(colour_word(color_of(piece))) + " " + piece_name(piece) + " dropped at " + square_name(square);
}

std::string king_left_in_check_sentence() { return "That move would leave your king in check."; }

std::string check_sentence() { return "Check."; }

std::string opponent_check_sentence(const Board& after, const GameOptions& options) {
  if (!options.name_checking_piece) return check_sentence();
  // The board is the one after the checking move, so the side to move is the side in check and its
  // opponent's pieces are the attackers.
  const Color checked = after.side_to_move();
  std::vector<std::string> checkers;
  // Going through the attackers of the king's square names both pieces of a double check: "Check
  // from the rook on e1 and the bishop on b5."
  for (Square king : squares_of(after.pieces(checked, KING)))
    for (Square from : squares_of(after.attackers_to(king, ~checked)))
      checkers.push_back("the " + piece_name(after.piece_at(from)) + " on " +
                         spoken_square(from, options.square_letters));
  // With no attacker found there is nothing to list, and the plain sentence is used instead.
  if (checkers.empty()) return check_sentence();
  return "Check from " + listed(checkers) + ".";
}

std::string turn_sentence(Color to_move) { return to_move == WHITE ? "It is white's turn." : "It is black's turn."; }

std::string your_turn_sentence() { return "It is your turn."; }

std::string check_sentence(const Board& after) {
  if (after.variant() != Variant::ThreeCheck) return check_sentence();
  // The side that gave the check is the one that has just moved.
  static const char* const ORDINALS[] = {"first", "second", "third"};
  // The index is one less than the count: 2 checks give ORDINALS[1], "second". The range test
  // below keeps the index inside the three words, with the plain sentence for other counts.
  const int given = after.position().checks_given(~after.side_to_move());
  if (given < 1 || given > 3) return check_sentence();
  return std::string("Check, the ") + ORDINALS[given - 1] + " of three.";
}

std::string check_count_sentence(int white, int black) {
  if (white == 0 && black == 0) return "No checks have been given.";
  // White's part carries the verb and the noun, so Black's needs just a number or "none": 2 and 1
  // give "White has given 2 checks, black 1." Both at zero were answered above.
  const std::string white_part = white == 0   ? "White has given no checks"
                                 : white == 1 ? "White has given 1 check"
                                              : "White has given " + std::to_string(white) + " checks";
  return white_part + ", black " + (black == 0 ? "none" : std::to_string(black)) + ".";
}

std::string friend_capture_entry(Square square) { return FRIEND_CAPTURE_MARK + square_name(square); }

std::string with_check_mark(const std::string& entry) { return CHECK_MARK + entry; }

std::string friend_picked_up_sentence(Piece piece, Square square) {
  return "Friend has picked up the " + piece_name(piece) + " at " + square_name(square) + ".";
}

std::string friend_cancelled_sentence() { return "Friend canceled the move."; }

// The square as two numbers, not its name: intended, the friend has always heard it so.
std::string friend_placed_sentence(Piece piece, int file, int rank) {
  return "Friend places a " + piece_name(piece) + " at " + std::to_string(file) + ", " + std::to_string(rank) + ".";
}

std::string short_algebraic_phrase(const MoveRecord& r, SquareLetters letters, bool with_check) {
  // The main move comes first and details follow after a comma: "pawn takes d6 en passant, the
  // pawn on d5 is captured". move_taken_back cuts at the first ", ", so words that must survive
  // there, such as the promotion, have to stay before it.
  const MoveDescription& d = r.d;
  std::string text;
  if (d.drop) {
    text = piece_name(d.piece) + " drops on " + spoken_square(d.to, letters);
  } else if (d.castling) {
    // Files count from 0, so 6 is the g file.
    text = file_of(d.to) == 6 ? "castles king side" : "castles queen side";  // the king lands on g or c
  } else {
    // The en passant wording relies on captured being set as well, since it both chooses "takes"
    // and names the victim below.
    const bool takes = d.captured != NO_PIECE;
    text = piece_name(d.piece);
    // The whole origin rather than SAN's file or rank alone: "knight from b1
    // to d2" cannot be misheard, where "knight b d2" runs the letters together.
    if (r.from_needed)
      text += " from " + spoken_square(d.from, letters) + (takes ? " takes" : " to");
    else if (takes)
      text += " takes";
    // Takes its leading space here, because each wording above ends without one: "knight from b1
    // takes" becomes "knight from b1 takes d2".
    text += " " + spoken_square(d.to, letters);
    if (d.en_passant)
      text += " en passant, the " + piece_name(d.captured) + " on " + spoken_square(d.captured_square, letters) +
              " is captured";
    // Put before the explosion list, so that a comma does not part the promotion from its move.
    if (d.promotion != NO_PIECE && capturer_survives(d)) text += " promotes to " + piece_name(d.promotion);
    if (const std::string lost = victims(d, letters); !lost.empty()) text += ", explosion: " + lost;
  }
  if (with_check) text += check_words(r);
  return text;
}

namespace {

// The game's own sentences as one phrase, without the mover's colour.
std::string sentences_phrase_of_piece(const MoveRecord& r, SquareLetters letters) {
  // The colour is left to the caller: sentences_phrase puts it in front, while
  // looked_at_move_sentence has already said it before the colon.
  const MoveDescription& d = r.d;
  const std::string who = piece_name(d.piece);
  std::string text;
  if (d.drop) {
    text = who + " dropped on " + spoken_square(d.to, letters);
  } else {
    text = who + " from " + spoken_square(d.from, letters) + " to " + spoken_square(d.to, letters);
    if (d.castling) text += ", castling";
    // Tested before the ordinary capture, because an en passant move has a captured piece too and
    // would otherwise lose the victim's square: "pawn from e5 to d6, capturing the pawn on d5 en
    // passant".
    if (d.en_passant)
      text += ", capturing the " + piece_name(d.captured) + " on " + spoken_square(d.captured_square, letters) +
              " en passant";
    else if (d.captured != NO_PIECE)
      text += ", capturing a " + piece_name(d.captured);
    if (d.promotion != NO_PIECE && capturer_survives(d)) text += ", promoted to a " + piece_name(d.promotion);
    if (const std::string lost = victims(d, letters); !lost.empty()) text += ", destroying " + lost;
  }
  return text + check_words(r);
}

}  // namespace

std::string sentences_phrase(const MoveRecord& r, SquareLetters letters) {
  return std::string(colour_word(r.d.side)) + " " + sentences_phrase_of_piece(r, letters);
}

std::vector<std::string> sentences_texts(const MoveRecord& r, SquareLetters letters) {
  const MoveDescription& d = r.d;
  // A drop is a single event, worded as the computer's own, so nothing further is added.
  if (d.drop) return {computer_drop_sentence(d.piece, d.to, letters)};
  // One text per event, in the order they are told: the move, the capture, the destroyed pieces,
  // the promotion.
  std::vector<std::string> texts{move_sentence(d, letters)};
  if (d.captured != NO_PIECE) texts.push_back(captured_sentence(d.captured));
  // The whole list is told here, the capturer included, unlike in victims, which leaves it out.
  // The promotion below is then skipped if the capturer was among them.
  for (const PlacedPiece& victim : d.destroyed) texts.push_back(destroyed_sentence(victim, letters));
  if (d.promotion != NO_PIECE && capturer_survives(d)) texts.push_back(promoted_sentence(d, d.promotion, letters));
  return texts;
}

// Both styles put the mover's colour first, because a history mixes the moves of the two sides;
// move_phrase gives the same words without it.
std::string history_phrase(const MoveRecord& r, const GameOptions& options) {
  if (options.move_style == MoveStyle::ShortAlgebraic)
    return std::string(colour_word(r.d.side)) + " " + short_algebraic_phrase(r, options.square_letters);
  return sentences_phrase(r, options.square_letters);
}

std::string history_text(std::span<const MoveRecord> records, int full_moves, const GameOptions& options,
                         std::span<const std::string> saved) {
  std::string text;
  // A loaded game's entries: all of them for the whole game; for the last
  // moves only while no move has been played since (its last six entries).
  if (!saved.empty() && (full_moves == 0 || records.empty())) {
    // With full_moves at 0 the list starts at its beginning; otherwise 8 saved entries start at
    // index 2, leaving the last six.
    const std::size_t from = full_moves == 0 || saved.size() <= 6 ? 0 : saved.size() - 6;
    text = "As saved: ";
    for (std::size_t i = from; i < saved.size(); ++i) text += (i > from ? ", " : "") + saved[i];
    text += ".";
  }
  // The records of the last `full_moves` move numbers.
  std::size_t first = 0;
  // Zero asks for the whole game, and first stays 0.
  if (full_moves > 0) {
    int numbers = 0;
    // Walks back from the newest record, counting a number when it differs from the one after it.
    // With numbers 1, 1, 2, 2, 3 and two moves wanted, it counts 3 and 2, stops on meeting 1 and
    // leaves first at index 2. The test comes before the decrement, so the unsigned index ends
    // properly at 0 and an empty list is never entered.
    for (std::size_t i = records.size(); i-- > 0;) {
      // The newest record is tested first, which keeps records[i + 1] from being read past the
      // end.
      if (i + 1 == records.size() || records[i].number != records[i + 1].number) ++numbers;
      if (numbers > full_moves) break;
      first = i;
    }
  }
  for (std::size_t i = first; i < records.size(); ++i) {
    // The first record told opens with its number even if an earlier one shares it, and the test
    // order keeps index -1 from being read.
    const bool starts = i == first || records[i].number != records[i - 1].number;
    if (starts)
      text += (text.empty() ? "" : " ") + ("Move " + std::to_string(records[i].number) + ": ");
    else
      text += ", ";
    text += history_phrase(records[i], options);
    // The stop comes after the last record of a number, so both sides' moves form one sentence:
    // "Move 2: ..., ... ."
    if (i + 1 == records.size() || records[i + 1].number != records[i].number) text += ".";
  }
  // Reached with an empty text when there are no records and no saved entries were told.
  if (text.empty()) return "No moves have been played yet.";
  return text;
}

namespace {

// The move of a record as a taking-back sentence says it, without its full stop.
std::string move_taken_back(const MoveRecord& r, const GameOptions& options) {
  std::string move;
  // Short algebraic up to its first comma: the move itself, without the en
  // passant victim or the explosion's list, which would break the sentence.
  if (options.move_style == MoveStyle::ShortAlgebraic) {
    move = short_algebraic_phrase(r, options.square_letters, false);
    // Without a comma find returns npos and substr keeps the whole phrase. "pawn takes d6 en
    // passant, the pawn on d5 is captured" is cut after "en passant".
    move = move.substr(0, move.find(", "));
  } else
    move = r.d.drop ? drop_move_sentence(r.d.piece, r.d.to, options.square_letters)
                    : move_sentence(r.d, options.square_letters);
  // The sentences end in a full stop, which the middle of this one drops.
  if (!move.empty() && move.back() == '.') move.pop_back();
  return move;
}

}  // namespace

std::string taken_back_sentence(const MoveRecord& r, const GameOptions& options) {
  return "Your move " + move_taken_back(r, options) + " has been taken back.";
}

std::string friends_move_taken_back_sentence(const MoveRecord& r, const GameOptions& options) {
  return "Your friend's move " + move_taken_back(r, options) + " has been taken back.";
}

// For a caller with no record of the move to name.
std::string taken_back_sentence() { return "Your last move has been taken back."; }

std::string nothing_to_take_back_sentence() { return "There is no move to take back."; }

// Neither style ends in a full stop or names the mover's colour, so the phrase can be set into
// another sentence, as looked_at_move_sentence does.
std::string move_phrase(const MoveRecord& r, const GameOptions& options) {
  return options.move_style == MoveStyle::ShortAlgebraic ? short_algebraic_phrase(r, options.square_letters)
                                                         : sentences_phrase_of_piece(r, options.square_letters);
}

// Gives, for example, "Move 12, white: knight to f3, check."
std::string looked_at_move_sentence(const MoveRecord& r, const GameOptions& options) {
  return "Move " + std::to_string(r.number) + ", " + colour_word(r.d.side) + ": " + move_phrase(r, options) + ".";
}

namespace {
// Worded in lower case for the middle of a sentence, after "This is" or "You are looking at";
// capitalised is applied where the words stand alone.
const char* start_words(bool loaded) {
  return loaded ? "the position the game was loaded in" : "the start of the game";
}
std::string capitalised(std::string text) {
  // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast. The test for an empty text guards the access to its first character.
  if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}
}  // namespace

std::string looked_at_start_sentence(bool loaded) { return capitalised(start_words(loaded)) + "."; }
std::string no_earlier_position_sentence(bool loaded) { return std::string("This is ") + start_words(loaded) + "."; }
std::string present_position_sentence() { return "This is the present position."; }
std::string back_to_the_game_sentence() { return "Back to the game."; }

std::string looking_at_sentence(int number, bool loaded) {
  // A number of 0 or less stands for the position before any move, told with the start words.
  return "You are looking at " + (number > 0 ? "move " + std::to_string(number) : start_words(loaded)) + ".";
}

std::string looking_back_refusal_sentence(int number, bool loaded) {
  return looking_at_sentence(number, loaded) + " Press Control End to return to the game.";
}

std::string finished_game_sentence(const std::string& result) {
  // The result lands in the middle of a sentence and a full stop is added after it, so it is
  // passed without one.
  return "This game is over: " + result + ". Control Left looks back through its moves.";
}

std::string finished_game_refusal_sentence() { return "This game is over."; }

const char* failure_sentence(EngineFailure failure) {
  switch (failure) {
    case EngineFailure::CannotStart:
      return "Unable to load engine.";
    case EngineFailure::CannotPlayVariant:
      return "This engine cannot play this variant.";
    case EngineFailure::Stopped:
      return "The engine stopped working.";
    case EngineFailure::IllegalMove:
      return "The engine made an illegal move.";
  }
  // Gives a value outside the listed failures a sentence as well. The texts are string literals,
  // so the caller has nothing to free.
  return "The engine stopped working.";
}

std::string computer_declines_draw_sentence() { return "The computer declines the draw."; }
std::string draw_by_agreement_sentence() { return "The game is a draw by agreement."; }

// The questions here are worded for the player who must answer, the "asked" and "sent" sentences
// for the one who put the question.
std::string takeback_question() { return "Your friend asks to take back their last move. Do you agree?"; }
std::string takeback_asked_sentence() { return "Your friend has been asked to take back your last move."; }
std::string friend_disagrees_sentence() { return "Your friend did not agree."; }
std::string draw_question() { return "Your friend offers a draw. Do you agree?"; }
std::string draw_offered_sentence() { return "Your offer of a draw has been sent."; }
std::string friend_declines_draw_sentence() { return "Your friend declines the draw."; }
std::string question_pending_sentence() { return "Your friend has yet to answer your last question."; }
std::string resign_question() { return "Do you really want to resign?"; }
std::string you_resigned_sentence() { return "You resigned. You lose!"; }
std::string friend_resigned_sentence() { return "Your friend resigned. You win!"; }
// The cues match the two resignation sentences above: the player's own resignation is a loss, the
// friend's a win.
const char* const RESIGNED_CUE = "lose.ogg";
const char* const FRIEND_RESIGNED_CUE = "win.ogg";

}  // namespace game
