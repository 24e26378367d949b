// The byte stream from the game server cut into its messages, each ended by
// CR LF. What follows the last CR LF waits for the next read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class ReceiveBuffer {
 public:
  static constexpr std::size_t LIMIT = 1024 * 1024;  // unframed bytes a peer may leave waiting
  // Adds what a read brought. False, with the buffer emptied, when the bytes
  // still waiting for their CR LF would pass `LIMIT`.
  bool append(std::string_view bytes);
  // Takes the next whole message off the front, without its CR LF; nothing
  // when no CR LF is waiting.
  std::optional<std::string> take_message();
  void clear();
  std::size_t size() const;

 private:
  void compact();
  std::string bytes_;
  std::size_t start_ = 0;    // where the first message not yet taken begins
  std::size_t scanned_ = 0;  // bytes before this hold no CR LF (past start_)
  std::size_t tail_ = 0;     // where the bytes after the last CR LF begin
};

}  // namespace game
