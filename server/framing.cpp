/*
 * Turns received bytes into lines, carrying an unfinished one over between calls, and adds the
 * line ending to outgoing messages.
 */
#include "server/framing.h"

namespace server {

bool LineFramer::feed(std::string_view bytes, std::vector<std::string>& lines) {
  if (failed_) return false;
  while (!bytes.empty()) {
    auto lf = bytes.find('\n');
    auto piece = bytes.substr(0, lf);
    // The cap allows one more byte for a carriage return that the line feed drops.
    if (partial_.size() + piece.size() > cap_ + 1) {
      failed_ = true;
      partial_.clear();
      return false;
    }
    partial_.append(piece);
    if (lf == std::string_view::npos) break;
    if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
    // With a cap of 10, ten characters and a carriage return pass the first check at 11 and shrink
    // to 10; eleven characters without one fail here.
    if (partial_.size() > cap_) {
      failed_ = true;
      partial_.clear();
      return false;
    }
    lines.push_back(std::move(partial_));
    // A moved-from string has unspecified contents.
    partial_.clear();
    bytes.remove_prefix(lf + 1);
  }
  return true;
}

std::string frame(std::string_view message) {
  std::string out;
  out.reserve(message.size() + 2);
  out.append(message);
  out.append("\r\n");
  return out;
}

}  // namespace server
