/*
 * Cuts a game's text into tokens on demand, with at most one held ahead. lex() skips white space
 * and % lines, then goes by the first character; next() hands out the token peek() stored before
 * lexing further. With a token stored, pos_ already stands past it, so skip_line() and offset() go
 * by its begin. Text that is not PGN becomes a Bad token with the reason, and lex() takes at least
 * one character while any are left, so repeated calls reach End.
 */
#include "chess/pgn_lexer.h"

#include <utility>

namespace chess::pgn {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Characters that go on a symbol after its first: SAN's and tag names', the
// drop's @, the results' / and the marks ! and ? written onto a move.
bool is_symbol_char(char c) {
  return is_alnum(c) || c == '_' || c == '+' || c == '#' || c == '=' || c == ':' || c == '-' || c == '/' || c == '@' ||
         c == '~' || c == '!' || c == '?';
}

constexpr std::pair<char, Token::Kind> ONE_CHARACTER_TOKENS[] = {
    {'[', Token::TagOpen},        {']', Token::TagClose}, {'(', Token::VariationOpen},
    {')', Token::VariationClose}, {'.', Token::Period},   {'*', Token::Result},
};

bool all_digits(std::string_view s) {
  for (char c : s)
    if (!is_digit(c)) return false;
  return !s.empty();
}

}  // namespace

// A space is written only after a word, so leading white space vanishes and a run adds just one;
// at most one is left at the end to drop. " a  b " grows to "a b " and ends as "a b".
std::string words_of(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (!is_space(ch))
      out += ch;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void Lexer::skip_space() {
  while (pos_ < text_.size()) {
    // A % counts only as the very first byte of a line: behind a blank it is left for lex(), which
    // has no token for it and gives Bad.
    const bool line_start = pos_ == 0 || text_[pos_ - 1] == '\n';
    if (line_start && text_[pos_] == '%') {
      skip_line();
    } else if (is_space(text_[pos_])) {
      ++pos_;
    } else {
      return;
    }
  }
}

void Lexer::skip_line() {
  // Goes back to the start of the token held ahead, so the line skipped is the one that token
  // begins on, even when it is a comment running over several lines.
  if (peeked_) {
    pos_ = peek_.begin;
    peeked_ = false;
  }
  const std::size_t eol = text_.find('\n', pos_);
  pos_ = eol == std::string_view::npos ? text_.size() : eol + 1;
}

const Token& Lexer::peek() {
  if (!peeked_) {
    peek_ = lex();
    peeked_ = true;
  }
  return peek_;
}

Token Lexer::next() {
  if (peeked_) {
    peeked_ = false;
    return std::move(peek_);
  }
  return lex();
}

Token Lexer::lex() {
  skip_space();
  Token t;
  t.begin = pos_;
  if (pos_ >= text_.size()) return t;
  std::size_t back = pos_;
  while (back > 0 && (text_[back - 1] == ' ' || text_[back - 1] == '\t' || text_[back - 1] == '\r')) --back;
  t.line_start = back == 0 || text_[back - 1] == '\n';

  const char c = text_[pos_++];
  for (const auto& [ch, kind] : ONE_CHARACTER_TOKENS)
    if (c == ch) {
      t.kind = kind;
      if (kind == Token::Result) t.text.assign(1, c);
      return t;
    }
  switch (c) {
    case ';': {  // a comment to the end of the line
      const std::size_t eol = text_.find('\n', pos_);
      const std::size_t stop = eol == std::string_view::npos ? text_.size() : eol;
      t.kind = Token::Comment;
      t.text = words_of(text_.substr(pos_, stop - pos_));
      pos_ = stop;
      return t;
    }
    case '{': {
      const std::size_t close = text_.find('}', pos_);
      if (close == std::string_view::npos) {
        pos_ = text_.size();
        t.kind = Token::Bad;
        t.text = "a comment is never closed";
        return t;
      }
      t.kind = Token::Comment;
      t.text = words_of(text_.substr(pos_, close - pos_));
      pos_ = close + 1;
      return t;
    }
    case '"': {
      t.kind = Token::String;
      // A backslash is dropped only before a quote or another backslash; elsewhere it stays in the
      // value. A newline stops the loop unread, so an unclosed value does not run into the next
      // line's tag.
      while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n') {
        if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && (text_[pos_ + 1] == '\\' || text_[pos_ + 1] == '"'))
          ++pos_;
        t.text += text_[pos_++];
      }
      if (pos_ >= text_.size() || text_[pos_] != '"') {
        t.kind = Token::Bad;
        t.text = "a tag value is not closed on its line";
        return t;
      }
      ++pos_;
      return t;
    }
    case '$': {
      // At most four digits are taken: $12345 gives the mark $1234 and then the integer 5.
      const std::size_t start = pos_;
      while (pos_ < text_.size() && is_digit(text_[pos_]) && pos_ - start < 4) ++pos_;
      if (pos_ == start) {
        t.kind = Token::Bad;
        t.text = "a $ without the number of an annotation";
        return t;
      }
      t.kind = Token::Nag;
      t.text = std::string(text_.substr(start - 1, pos_ - start + 1));
      return t;
    }
    default:
      break;
  }
  if (c == '!' || c == '?') {
    while (pos_ < text_.size() && (text_[pos_] == '!' || text_[pos_] == '?')) ++pos_;
    t.kind = Token::Nag;
    t.text = std::string(text_.substr(t.begin, pos_ - t.begin));
    return t;
  }
  if (is_alnum(c) || c == '@' || c == '-') {
    // A move number runs into its period ("12.Nf3"), so digits stop at one.
    if (is_digit(c)) {
      std::size_t p = pos_;
      while (p < text_.size() && is_digit(text_[p])) ++p;
      // In "12.Nf3" the digits end at the period, giving Integer 12. In "1-0" the dash goes on the
      // symbol, so the whole text is read below and found to be a result; "0-0" takes the same
      // path but stays a Symbol, which the move reader takes as castling.
      if (p >= text_.size() || !is_symbol_char(text_[p])) {
        pos_ = p;
        t.kind = Token::Integer;
        t.text = std::string(text_.substr(t.begin, pos_ - t.begin));
        return t;
      }
    }
    while (pos_ < text_.size() && is_symbol_char(text_[pos_])) ++pos_;
    t.text = std::string(text_.substr(t.begin, pos_ - t.begin));
    t.kind = (t.text == "1-0" || t.text == "0-1" || t.text == "1/2-1/2") ? Token::Result
             : all_digits(t.text)                                        ? Token::Integer
                                                                         : Token::Symbol;
    return t;
  }
  t.kind = Token::Bad;
  t.text = "a character that has no place in a game's text";
  return t;
}

}  // namespace chess::pgn
