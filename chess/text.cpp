/*
 * Cuts a line into words that are views into the caller's text, so they stay valid only as long as
 * that text does.
 */
#include "chess/text.h"

namespace chess {

std::vector<std::string_view> split_words(std::string_view line) {
  auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace chess
