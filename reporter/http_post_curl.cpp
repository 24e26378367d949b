// post_json() with libcurl.
#include "reporter/http_post.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace reporter {

namespace {

// Sends one blocking POST through a fresh libcurl handle and reduces the outcome to a bool. The
// library's global set-up runs once per process, and its result is kept for later calls. The
// handle and the header list belong to smart pointers, so each early return frees them.
bool curl_ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

// The service's answer is not needed; without this libcurl prints it.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

bool post_json(const std::string& url, const std::string& body, const std::string& user_agent, long timeout_seconds) {
  if (!curl_ready()) return false;
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return false;
  CURL* handle = easy.get();

  std::unique_ptr<curl_slist, ListDeleter> headers;
  // The empty "Expect:" stops libcurl from adding that header itself and waiting for a 100
  // Continue before it sends a larger body.
  for (const char* header : {"Content-Type: application/json", "Expect:"}) {
    curl_slist* longer = curl_slist_append(headers.get(), header);
    if (longer == nullptr) return false;
    // Appending to a non-empty list returns the same head, so without this release reset() would
    // free the list just extended.
    headers.release();
    headers.reset(longer);
  }

  bool set = curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85.0
  set = set && curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
#endif
  set = set && curl_easy_setopt(handle, CURLOPT_POST, 1L) == CURLE_OK;
  // libcurl keeps this pointer without copying, so body must stay unchanged until the transfer
  // ends; the explicit size below lets it contain null bytes.
  set = set && curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data()) == CURLE_OK;
  set = set && curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK;
  set = set && curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
  set = set && curl_easy_setopt(handle, CURLOPT_USERAGENT, user_agent.c_str()) == CURLE_OK;
  set = set && curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeout_seconds) == CURLE_OK;
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  set = set && curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  // Certificates are always checked (these are libcurl's defaults, made explicit).
  set = set && curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  set = set && curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  set = set && curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard) == CURLE_OK;
  if (!set) return false;

  if (curl_easy_perform(handle) != CURLE_OK) return false;
  long status = 0;
  if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) return false;
  // Redirects are not followed, so a 302 arrives here and counts as a failure.
  return status >= 200 && status < 300;
}

}  // namespace reporter
