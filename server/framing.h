// Cutting a byte stream into lines.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Collects bytes and hands out whole lines. A line ends with a line feed; one
// carriage return just before it is dropped too. Bytes after the last line feed
// wait for more. A line longer than the cap (counted before its line feed) makes
// the framer fail for good: the connection is to be closed.
class LineFramer {
 public:
  static constexpr std::size_t DEFAULT_CAP = 8192;
  explicit LineFramer(std::size_t cap = DEFAULT_CAP) : cap_(cap) {}

  // Appends bytes and moves every complete line into `lines`. Returns false when
  // a line has grown past the cap (now or earlier); nothing more is taken then.
  bool feed(std::string_view bytes, std::vector<std::string>& lines);
  bool failed() const { return failed_; }
  std::size_t pending() const { return partial_.size(); }

 private:
  std::size_t cap_;
  std::string partial_;
  bool failed_ = false;
};

// The message as it goes out on the wire: the text and CR LF.
std::string frame(std::string_view message);

}  // namespace server
