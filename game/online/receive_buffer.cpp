#include "game/online/receive_buffer.h"

namespace game {

namespace {
constexpr std::string_view CRLF = "\r\n";
}

bool ReceiveBuffer::append(std::string_view bytes) {
  compact();
  // Only the new bytes (and a CR just before them) are searched for the
  // last CR LF: only the tail after it counts against the limit.
  std::size_t at = bytes_.size() > tail_ ? bytes_.size() - 1 : tail_;
  bytes_.append(bytes);
  for (std::size_t end; (end = bytes_.find(CRLF, at)) != std::string::npos; at = end + 2) tail_ = end + 2;
  if (bytes_.size() - tail_ > LIMIT) {
    clear();
    return false;
  }
  return true;
}

std::optional<std::string> ReceiveBuffer::take_message() {
  // A CR at the end of what was scanned may still meet its LF.
  const std::size_t from = scanned_ > start_ ? scanned_ - 1 : start_;
  const std::size_t end = bytes_.find(CRLF, from);
  if (end == std::string::npos) {
    scanned_ = bytes_.size();
    return std::nullopt;
  }
  std::string message = bytes_.substr(start_, end - start_);
  start_ = scanned_ = end + 2;
  return message;
}

void ReceiveBuffer::clear() {
  bytes_.clear();
  start_ = scanned_ = tail_ = 0;
}

std::size_t ReceiveBuffer::size() const { return bytes_.size() - start_; }

// Drops the messages already taken once they are half the string, so the
// string does not grow for ever and the bytes are moved a bounded number of times.
void ReceiveBuffer::compact() {
  if (start_ == 0 || start_ < bytes_.size() / 2) return;
  bytes_.erase(0, start_);
  scanned_ -= start_;
  tail_ -= start_;
  start_ = 0;
}

}  // namespace game
