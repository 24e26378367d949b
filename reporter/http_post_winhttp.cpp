// post_json() with WinHTTP. It is built into Windows: no extra DLL or TLS
// library to ship, and it trusts the certificates of the Windows certificate
// store and follows the system's proxy settings, as the user expects.
#include "reporter/http_post.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winhttp.h>

#include <limits>
#include <memory>
#include <type_traits>

namespace reporter {

namespace {

struct HandleCloser {
  void operator()(void* handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HINTERNET>, HandleCloser>;

// UTF-8 to the UTF-16 the W functions take; empty when the text is not UTF-8.
std::wstring wide(const std::string& text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, result.data(), length);
  return result;
}

Handle open_session(const std::wstring& agent) {
  // Automatic proxy (Windows 8.1 and later) also finds a proxy through WPAD
  // and PAC scripts; older systems refuse it and get the configured one.
  Handle session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) {
    session.reset(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0));
  }
  return session;
}

}  // namespace

bool post_json(const std::string& url, const std::string& body, const std::string& user_agent, long timeout_seconds) {
  const std::wstring wide_url = wide(url);
  if (wide_url.empty() || body.size() > std::numeric_limits<DWORD>::max()) return false;

  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wide_url.c_str(), static_cast<DWORD>(wide_url.size()), 0, &parts)) return false;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  // The request target is the path and the query after it.
  std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.empty()) target = L"/";

  const Handle session = open_session(wide(user_agent));
  if (!session) return false;
  // WinHTTP has no limit on the whole exchange: each step gets the full time.
  const long limit_ms =
      timeout_seconds > 0 && timeout_seconds < std::numeric_limits<int>::max() / 1000 ? timeout_seconds * 1000 : 0;
  if (limit_ms > 0) {
    const int ms = static_cast<int>(limit_ms);
    if (!WinHttpSetTimeouts(session.get(), ms, ms, ms, ms)) return false;
  }

  const Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return false;
  // With WINHTTP_FLAG_SECURE the server's certificate is checked against the
  // system's store (WinHTTP's default, which is never relaxed here).
  const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  const Handle request(WinHttpOpenRequest(connection.get(), L"POST", target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                          WINHTTP_DEFAULT_ACCEPT_TYPES, secure));
  if (!request) return false;

  // A redirect is an answer that is not 2xx, as with libcurl.
  DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
  if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects, sizeof no_redirects)) {
    return false;
  }
  // The wait for the answer's headers has a limit of its own (90 s by
  // default). A system without the option still has the limits set above.
  if (limit_ms > 0) {
    DWORD answer_ms = static_cast<DWORD>(limit_ms);
    WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &answer_ms, sizeof answer_ms);
  }

  const DWORD size = static_cast<DWORD>(body.size());
  if (!WinHttpSendRequest(request.get(), L"Content-Type: application/json", static_cast<DWORD>(-1),
                          const_cast<char*>(body.data()), size, size, 0)) {
    return false;
  }
  if (!WinHttpReceiveResponse(request.get(), nullptr)) return false;

  DWORD status = 0;
  DWORD status_size = sizeof status;
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size, WINHTTP_NO_HEADER_INDEX)) {
    return false;
  }
  return status >= 200 && status < 300;
}

}  // namespace reporter
