// The one HTTP request the reporter makes, kept behind this small interface so
// that each system sends it with its own means: libcurl on Linux
// (http_post_curl.cpp), WinHTTP on Windows (http_post_winhttp.cpp).
#pragma once

#include <string>

namespace reporter {

// POSTs body with "Content-Type: application/json" and the given User-Agent to
// an http:// or https:// url (any other scheme is refused), checking the
// server's certificate for https, giving up after timeout_seconds, following
// no redirect. True when the server answered 2xx; false on any failure.
// May throw std::bad_alloc only.
bool post_json(const std::string& url, const std::string& body, const std::string& user_agent, long timeout_seconds);

}  // namespace reporter
