/*
 * Writes one game as PGN text: tags, a blank line, then movetext ending in the result. The steps
 * are replayed on a copy of the start position, because move numbers, SAN and legality depend on
 * the board before each move. Lines gathers the words and wraps them. The movetext is built before
 * the tags, since a step that can't be played ends the record early and changes the result that
 * the Result tag must repeat.
 */
#include <array>

#include "chess/movegen.h"

#include "chess/pgn.h"
#include "chess/pgn_lexer.h"
#include "chess/pgn_placement.h"
#include "chess/san.h"
#include "chess/uci.h"

namespace chess::pgn {

namespace {

// The longest line the wrapping aims for, newline not counted.
constexpr std::size_t MAX_LINE = 79;

struct RosterTag {
  const char* name;
  const char* unknown;
};
constexpr std::array<RosterTag, 6> ROSTER = {{
    {"Event", "?"},
    {"Site", "?"},
    {"Date", "????.??.??"},
    {"Round", "?"},
    {"White", "?"},
    {"Black", "?"},
}};
// Tags the writer places itself; given ones of these names go there or not at all.
constexpr std::array<std::string_view, 12> PLACED_TAGS = {"Event",   "Site",  "Date",   "Round",
                                                          "White",   "Black", "Result", "Termination",
                                                          "Variant", "SetUp", "FEN",    "TimeControl"};

bool is_placed_tag(std::string_view name) {
  for (std::string_view n : PLACED_TAGS)
    if (name == n) return true;
  return false;
}

// A name PGN can carry: letters, digits and underscores, a letter or digit first.
bool is_tag_name(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && (i == 0 || c != '_')) return false;
  }
  return true;
}

// Quotes and backslashes get a backslash before them, so a"b is written a\"b and can't end the
// value early.
void tag_line(std::string& out, std::string_view name, std::string_view value) {
  out += '[';
  out += name;
  out += " \"";
  for (char c : value) {
    if (c == '\\' || c == '"') out += '\\';
    // A tag stays on its line.
    out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
  }
  out += "\"]\n";
}

bool is_result(std::string_view r) { return r == "1-0" || r == "0-1" || r == "1/2-1/2" || r == "*"; }

// Horde, Racing Kings and Chess960 get their FEN even from the usual start; other games only when
// their start differs from the variant's own.
bool needs_setup(const Position& start) {
  const Variant v = start.variant();
  return start.is_chess960() || v == Variant::Horde || v == Variant::RacingKings ||
         start.fen() != Position::start(v).fen();
}

// Movetext in words, broken into lines below 80 characters.
class Lines {
 public:
  explicit Lines(std::string& out) : out_(out) {}
  void word(std::string_view w) {
    // The joining space counts: after 74 characters a word of 4 still fits (74 + 1 + 4 = 79), one
    // of 5 starts a new line. A word longer than the limit is not split.
    if (length_ > 0 && length_ + 1 + w.size() > MAX_LINE) {
      out_ += '\n';
      length_ = 0;
    } else if (length_ > 0) {
      out_ += ' ';
      ++length_;
    }
    out_ += w;
    length_ += w.size();
  }
  // A comment's words, so that it may be broken at its spaces too. One that
  // holds a "}", which would end a {...} comment early, is written as
  // comments to the end of the line, one a line: read back, they join again.
  void comment(std::string_view text) {
    const std::string words = words_of(text);
    if (words.empty()) return;
    const bool to_line_end = words.find('}') != std::string::npos;
    if (to_line_end) break_line();
    std::size_t start = 0;
    // The last word ends at words.size(), which puts start one past it and ends the loop.
    while (start <= words.size()) {
      std::size_t space = words.find(' ', start);
      if (space == std::string::npos) space = words.size();
      std::string w(words.substr(start, space - start));
      if (to_line_end) {
        // The same test as in word(), made first: if word() broke the line itself, the new line
        // would lack its ";" and be read as moves.
        if (length_ == 0 || length_ + 1 + w.size() > MAX_LINE) {
          break_line();
          w.insert(w.begin(), ';');
        }
      } else {
        // The braces are glued to the first and last words, so a one-word comment gets both:
        // {good}.
        if (start == 0) w.insert(w.begin(), '{');
        if (space == words.size()) w += '}';
      }
      word(w);
      start = space + 1;
    }
    // Without this break the next move would land inside the comment.
    if (to_line_end) break_line();
  }
  void end() { out_ += "\n\n"; }

 private:
  void break_line() {
    if (length_ == 0) return;
    out_ += '\n';
    length_ = 0;
  }
  std::string& out_;
  std::size_t length_ = 0;
};

// The result comes as an argument because write_game() may have replaced the game's own with "*".
void write_tags(std::string& out, const Game& game, const std::string& result) {
  for (const RosterTag& t : ROSTER) tag_line(out, t.name, tag_value(game.tags, t.name).value_or(t.unknown));
  tag_line(out, "Result", result);
  if (auto termination = tag_value(game.tags, "Termination")) tag_line(out, "Termination", *termination);
  tag_line(out, "Variant", variant_name(game.start.variant(), game.start.is_chess960()));
  if (needs_setup(game.start)) {
    tag_line(out, "SetUp", "1");
    tag_line(out, "FEN", game.start.fen());
  }
  if (auto time_control = tag_value(game.tags, "TimeControl")) tag_line(out, "TimeControl", *time_control);
  for (std::size_t i = 0; i < game.tags.size(); ++i) {
    const std::string& name = game.tags[i].first;
    if (is_placed_tag(name) || !is_tag_name(name)) continue;
    // Only the first of several tags with one name is written, the same one tag_value() would
    // find.
    bool earlier = false;
    for (std::size_t j = 0; j < i && !earlier; ++j) earlier = game.tags[j].first == name;
    if (!earlier) tag_line(out, name, game.tags[i].second);
  }
  out += '\n';
}

}  // namespace

// A step that can't be played doesn't make the call fail: the text up to there is returned and
// *why gets the reason. *why is left alone when the whole game is written.
std::string write_game(const Game& game, std::string* why) {
  std::string result = is_result(game.result) ? game.result : "*";
  std::string movetext;
  Lines lines(movetext);
  // The reason goes into the movetext as a comment, and the result becomes "*" because the written
  // moves no longer lead to the game's end.
  const auto stop = [&](const std::string& reason) {
    lines.comment("the record stops here: " + reason);
    if (why) *why = reason;
    result.assign(1, '*');  // not = "*": GCC 12 warns there wrongly (-Wrestrict)
  };
  Position pos = game.start;
  if (!game.comment.empty()) lines.comment(game.comment);
  bool number_due = true;  // a black move after a comment gets its number again
  for (const Step& step : game.steps) {
    std::string reason;
    if (step.kind == Step::Placement) {
      if (!place(pos, step.piece, step.square, &reason)) {
        stop(reason);
        break;
      }
      // PGN has no move for placing a piece, so it is written as a comment, from the position
      // after place() has changed it.
      lines.comment(placement_comment(step.piece, step.square, pos));
    } else {
      // Checked before to_san() and play(), since play() itself tests no legality.
      if (!is_legal(pos, step.move)) {
        stop("the move " + move_to_uci(pos, step.move) + " is not allowed here");
        break;
      }
      // Read before play(), which raises the number after a black move.
      const int number = pos.fullmove_number();
      if (pos.side_to_move() == WHITE)
        lines.word(std::to_string(number) + ".");
      else if (number_due)
        lines.word(std::to_string(number) + "...");
      lines.word(to_san(pos, step.move));
      pos.play(step.move);
      number_due = false;
    }
    lines.comment(step.comment);
    // Set again when a comment came between, so Black's reply reads "5... Nf6" and not a bare
    // "Nf6". A comment without words writes nothing and needs no number.
    number_due = number_due || step.kind == Step::Placement || !words_of(step.comment).empty();
  }
  lines.word(result);
  lines.end();

  std::string out;
  write_tags(out, game, result);
  return out + movetext;
}

}  // namespace chess::pgn
