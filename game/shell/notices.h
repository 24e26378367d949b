// What the game must tell the player about itself, found off the event
// thread: why speech is not available. Kept until the window can show it.
#pragma once

#include <functional>
#include <string>

namespace game {

// The message box's text for a reason speech could not be used.
std::string speech_unavailable_text(const std::string& why);

// Any thread. Hands the reason to the handler, or keeps it until one is set.
void post_speech_unavailable(const std::string& why);

// Sets (or with an empty function removes) who shows the reason; one that
// waits is handed over at once. The handler runs on the posting thread, so
// it only passes the text on to the event thread.
void set_speech_notice_handler(std::function<void(const std::string& text)> handler);

}  // namespace game
