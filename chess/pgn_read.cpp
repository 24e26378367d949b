/*
 * Reads the games of a text with one scanner that serves two readers. each_game() runs scan_game()
 * over a shared lexer, which goes through the tags and then the movetext and reports what it meets
 * to a Sink. GameReader plays the moves on a position as they come, while SummaryReader looks only
 * at the tags and the shape. Both keep the first fault and let the scan go on, so that the next
 * game starts at the right place; finish() then hands over the tags and, for a full read, the
 * result.
 */
#include "chess/pgn.h"
#include "chess/pgn_lexer.h"
#include "chess/pgn_move.h"
#include "chess/pgn_placement.h"

namespace chess::pgn {

namespace {

// What scanning a game's text tells as it goes: its tags once read, then
// its comments and moves, and anything that is not PGN.
class Sink {
 public:
  virtual ~Sink() = default;
  // Called once for each game, after its tags and before its comments and moves. An error in the
  // tags themselves is reported before this call.
  virtual void tags(const Tags& tags) = 0;
  virtual void comment(std::string&& text) = 0;
  virtual void move(const Token& token) = 0;
  virtual void error(const std::string& reason, const std::string& token) = 0;
};

struct Scanned {
  Tags tags;
  std::string result;  // empty when the game has none
  bool any = false;    // a tag, a move, a result or a fault: a game, not just comments
  std::size_t begin = 0, end = 0;
};

void scan_tags(Lexer& lex, Scanned& game, Sink& sink) {
  // Takes the token only when it is of the kind asked for; otherwise it stays in the lexer, where
  // the fault handling below looks at it.
  const auto take = [&](Token::Kind kind) -> std::optional<Token> {
    if (lex.peek().kind != kind) return std::nullopt;
    return lex.next();
  };
  while (lex.peek().kind == Token::TagOpen) {
    game.any = true;
    lex.next();
    std::optional<Token> name = take(Token::Symbol);
    std::optional<Token> value = name ? take(Token::String) : std::nullopt;
    if (name && value && take(Token::TagClose)) {
      game.tags.emplace_back(std::move(name->text), std::move(value->text));
      continue;
    }
    // The token that did not fit. If the line [Event "x" lacks its bracket, this is the [ of the
    // next line, and it is kept so that only one tag is lost. A token further along the same line
    // has the rest of that line skipped with it.
    const Token& wrong = lex.peek();
    sink.error(wrong.kind == Token::Bad ? wrong.text : "a tag is not written as [Name \"value\"]", "");
    // A tag that starts on the next line is read as a tag again.
    if (!wrong.line_start || wrong.kind == Token::End) lex.skip_line();
  }
}

void scan_movetext(Lexer& lex, Scanned& game, Sink& sink) {
  int depth = 0;  // of variations, which are skipped
  for (;;) {
    const Token& next = lex.peek();
    // Inside a variation a [ starts a new game only at the beginning of a line; outside one it
    // does so anywhere. This way a bracket never closed spoils its own game but not those after
    // it. The [ is only looked at, and is left for the next scan_tags().
    if (next.kind == Token::End || (next.kind == Token::TagOpen && (depth == 0 || next.line_start))) {
      if (depth > 0)
        sink.error("a variation is never closed", "");
      else
        sink.error("the game has no result at its end", "");
      return;
    }
    Token t = lex.next();
    if (t.kind == Token::VariationOpen) {
      ++depth;
      continue;
    }
    if (t.kind == Token::VariationClose) {
      if (depth == 0)
        sink.error("a variation is closed that was never opened", ")");
      else
        --depth;
      continue;
    }
    // Within a variation everything but its brackets is dropped, so a result written there does
    // not end the game.
    if (depth > 0) continue;
    switch (t.kind) {
      case Token::Comment:
        sink.comment(std::move(t.text));
        break;
      // Move numbers are not compared with the position; the moves alone decide what is played.
      case Token::Integer:
      case Token::Period:
      case Token::Nag:
        break;
      case Token::Result:
        game.any = true;
        game.result = t.text;
        return;
      case Token::Symbol:
        game.any = true;
        sink.move(t);
        break;
      case Token::Bad:
        game.any = true;
        sink.error(t.text, "");
        break;
      default:
        game.any = true;
        sink.error("a tag's part is found among the moves", "");
        break;
    }
  }
}

Scanned scan_game(Lexer& lex, Sink& sink) {
  Scanned game;
  game.begin = lex.peek().begin;
  scan_tags(lex, game, sink);
  sink.tags(game.tags);
  scan_movetext(lex, game, sink);
  // After a result nothing is held ahead, so this is the byte just past it. When a new tag cut the
  // game short, it is where that tag begins.
  game.end = lex.offset();
  return game;
}

// The start position the tags give: the variant's own, or SetUp/FEN's.
std::optional<Position> start_of(const Tags& tags, std::string* why) {
  const std::optional<std::string> variant_tag = tag_value(tags, "Variant");
  const std::optional<NamedVariant> named =
      variant_tag ? variant_named(*variant_tag, why) : std::optional<NamedVariant>(NamedVariant{});
  if (!named) return std::nullopt;
  const std::optional<std::string> fen = tag_value(tags, "FEN");
  // A FEN tag counts even without a SetUp tag; only SetUp "0" sets it aside.
  if (!fen || tag_value(tags, "SetUp") == "0") {
    if (named->chess960) {
      if (why) *why = "a Chess960 game must give its start position in a FEN tag";
      return std::nullopt;
    }
    return Position::start(named->variant);
  }
  std::string fen_why;
  std::optional<Position> start = Position::from_fen(*fen, named->variant, named->chess960, &fen_why);
  if (!start && why) *why = "the FEN tag does not give a position: " + fen_why;
  return start;
}

// Replays a game as it is scanned.
class GameReader : public Sink {
 public:
  explicit GameReader(ReadGame& out) : out_(out) {}

  void tags(const Tags& tags) override {
    // After a fault in the tags no start is set up, so game.start and last keep their defaults.
    if (out_.failure) return;
    std::string why;
    std::optional<Position> start = start_of(tags, &why);
    if (!start) return fail(why, "");
    out_.game.start = *start;
    out_.last = *start;
    started_ = true;
  }

  void comment(std::string&& text) override {
    if (out_.failure) return;
    if (std::optional<PlacementText> p = read_placement_comment(text)) return placement(*p, text);
    // Text before the first step belongs to the game, later text to the latest step; several
    // comments in one place are joined by a space.
    std::string& to = out_.game.steps.empty() ? out_.game.comment : out_.game.steps.back().comment;
    if (!to.empty() && !text.empty()) to += ' ';
    to += text;
  }

  void move(const Token& token) override {
    if (out_.failure) return;
    std::string why;
    // The move is read against the position after the steps so far, so last must be played on with
    // every step added.
    const std::optional<Move> m = read_recorded_move(out_.last, token.text, &why);
    if (!m) return fail(why, token.text);
    out_.game.steps.push_back(Step::of(*m));
    out_.last.play(*m);
  }

  void error(const std::string& reason, const std::string& token) override {
    if (!out_.failure) fail(reason, token);
  }

  void finish(Scanned&& scanned) {
    out_.game.tags = std::move(scanned.tags);
    if (!scanned.result.empty()) out_.game.result = scanned.result;
  }

 private:
  void placement(const PlacementText& p, const std::string& text) {
    std::string why;
    // Tried on a copy, so that on a refusal or a FEN that differs, last stays at the position
    // before the placement.
    Position after = out_.last;
    if (!place(after, p.piece, p.square, &why)) return fail(why, text);
    // Compared as text: the FEN must be spelled just as fen() writes it, counters included.
    if (after.fen() != p.fen) return fail("the position after the placement is not the one its comment gives", text);
    out_.last = after;
    out_.game.steps.push_back(Step::placed(p.piece, p.square));
  }

  void fail(const std::string& reason, const std::string& token) {
    // last still stands before the refused step, so its number and side are those of the move that
    // failed. Before the start position is set up the number is 0, which failure_text() words as a
    // fault in the tags.
    const int number = started_ ? out_.last.fullmove_number() : 0;
    out_.failure = Failure{number, out_.last.side_to_move(), token, reason};
  }

  ReadGame& out_;
  bool started_ = false;  // past the tags, with the start position set up
};

// Notes the first fault of a game's tags and shape.
class SummaryReader : public Sink {
 public:
  explicit SummaryReader(Summary& out) : out_(out) {}
  void tags(const Tags& tags) override {
    std::string why;
    if (!out_.failure && !start_of(tags, &why)) out_.failure = why;
  }
  void comment(std::string&&) override {}
  void move(const Token&) override {}
  void error(const std::string& reason, const std::string&) override {
    if (!out_.failure) out_.failure = reason;
  }
  void finish(Scanned&& scanned) { out_.tags = std::move(scanned.tags); }

 private:
  Summary& out_;
};

// Every game of the text, each scanned by its own Reader into its Item;
// comments alone between games make none.
template <class Item, class Reader>
std::vector<Item> each_game(std::string_view text) {
  std::vector<Item> games;
  Lexer lex(text);
  while (lex.peek().kind != Token::End) {
    Item item;
    // The reader writes into item by reference, so item may be moved into the list only after
    // finish().
    Reader reader(item);
    Scanned scanned = scan_game(lex, reader);
    // Leftover comments, as after the last game, also raise the fault of a missing result; it is
    // dropped here with the item, and the index counts only games kept.
    if (!scanned.any) continue;
    item.index = games.size();
    item.begin = scanned.begin;
    item.end = scanned.end;
    reader.finish(std::move(scanned));
    games.push_back(std::move(item));
  }
  return games;
}

}  // namespace

std::vector<ReadGame> read_games(std::string_view text) { return each_game<ReadGame, GameReader>(text); }

std::vector<Summary> read_summaries(std::string_view text) { return each_game<Summary, SummaryReader>(text); }

std::string failure_text(const ReadGame& game) {
  std::string text = "Game " + std::to_string(game.index + 1);
  if (!game.failure) return text + " was read.";
  const Failure& f = *game.failure;
  if (f.move_number == 0)
    text += ", in its tags";
  else
    text += ", move " + std::to_string(f.move_number) + (f.side == WHITE ? " for white" : " for black");
  if (!f.token.empty()) text += ", " + f.token;
  return text + ": " + f.reason + ".";
}

}  // namespace chess::pgn
