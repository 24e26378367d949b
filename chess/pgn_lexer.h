// The tokens of a PGN text, for the reader: tag brackets and values,
// symbols (moves, tag names), move numbers, results, NAGs, comments and
// variation brackets. Lines starting with % are skipped here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chess::pgn {

struct Token {
  enum Kind {
    End,
    TagOpen,         // [
    TagClose,        // ]
    String,          // text: the value, unescaped
    Symbol,          // a move or a tag name, as written (annotation marks included)
    Integer,         // a move number
    Period,          // .
    Result,          // 1-0, 0-1, 1/2-1/2, *
    Nag,             // $3, or a run of ! and ?
    Comment,         // text: its words, each run of white space one space
    VariationOpen,   // (
    VariationClose,  // )
    Bad,             // text: why the characters are not PGN
  };
  Kind kind = End;
  std::string text;
  std::size_t begin = 0;    // offset of its first byte
  bool line_start = false;  // nothing but white space before it on its line
};

// The words of a text, each run of white space made one space, none at either end:
// a comment as it is kept, whichever way its lines were broken.
std::string words_of(std::string_view text);

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}
  Token next();
  // The next token, left to be taken by next().
  const Token& peek();
  // Skips what is left of the current line.
  void skip_line();
  std::size_t offset() const { return peeked_ ? peek_.begin : pos_; }

 private:
  void skip_space();
  Token lex();
  std::string_view text_;
  std::size_t pos_ = 0;
  bool peeked_ = false;
  Token peek_;
};

}  // namespace chess::pgn
