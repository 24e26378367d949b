/*
 * Carries the reason speech failed from the thread that found it to whoever shows it, or keeps it
 * until a handler exists.
 */
#include "game/shell/notices.h"

#include <mutex>
#include <optional>
#include <utility>

#include "reporter/error_reporter.h"

namespace game {

namespace {
std::mutex mutex;
std::function<void(const std::string&)> handler;  // guarded by mutex
std::optional<std::string> waiting;               // guarded by mutex
}  // namespace

std::string speech_unavailable_text(const std::string& why) {
  return "Speech is not available. " + why +
         " The game goes on without it, and speech comes back by itself when the speech server does.";
}

void post_speech_unavailable(const std::string& why) {
  reporter::log_warning("Speech is not available: " + why);
  // Held through the handler call as well, so the handler must not call back into either function
  // here: the mutex is not recursive.
  std::lock_guard lock(mutex);
  const std::string text = speech_unavailable_text(why);
  if (handler) {
    handler(text);
  } else {
    // A later reason replaces one still waiting.
    waiting = text;
  }
}

void set_speech_notice_handler(std::function<void(const std::string& text)> new_handler) {
  std::lock_guard lock(mutex);
  handler = std::move(new_handler);
  if (handler && waiting) {
    handler(*waiting);
    // Cleared so that the next handler set is not given it again.
    waiting.reset();
  }
}

}  // namespace game
