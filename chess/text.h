// Small text helpers shared by the FEN reader and the UCI front.
#pragma once

#include <string_view>
#include <vector>

namespace chess {

// The words of a line: runs of characters between spaces, tabs and carriage returns.
std::vector<std::string_view> split_words(std::string_view line);

}  // namespace chess
