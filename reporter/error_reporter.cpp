// Sending the newest error entry to the report service.
#include "reporter/error_reporter.h"
#include "reporter/platform.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace reporter {

namespace {

constexpr const char* kDefaultEndpoint = "https://localhost/logerrors.php";
constexpr long kTimeoutSeconds = 15;
constexpr std::size_t kMaxLogBytes = 64 * 1024;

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

std::string report_body(const std::string& product, const std::string& version,
                        const std::string& log) {
    const nlohmann::json body = {
        {"product", product},
        {"version", version},
        {"platform", platform::name()},
        {"log", log},
    };
    // A log cut at 64 KiB may end a character halfway: replace, do not throw.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string report_endpoint() {
    const char* configured = std::getenv("VELKARO_REPORT_URL");
    if (configured != nullptr && configured[0] != '\0') return configured;
    return kDefaultEndpoint;
}

ErrorReporter::ErrorReporter(std::string endpoint, std::string product, std::string version,
                             std::string log_path)
    : endpoint_(std::move(endpoint)),
      product_(std::move(product)),
      version_(std::move(version)),
      log_path_(std::move(log_path)) {}

bool ErrorReporter::post() noexcept {
    try {
        if (spdlog::logger* logger = spdlog::default_logger_raw()) logger->flush();
        const std::string body = report_body(product_, version_, last_error_entry(log_path_, kMaxLogBytes));

        if (!curl_ready()) return false;
        std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
        if (!easy) return false;
        CURL* handle = easy.get();

        std::unique_ptr<curl_slist, ListDeleter> headers;
        for (const char* header : {"Content-Type: application/json", "Expect:"}) {
            curl_slist* longer = curl_slist_append(headers.get(), header);
            if (longer == nullptr) return false;
            headers.release();
            headers.reset(longer);
        }
        const std::string agent = product_ + '/' + version_;

        bool set = curl_easy_setopt(handle, CURLOPT_URL, endpoint_.c_str()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85.0
        set = set && curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
#endif
        set = set && curl_easy_setopt(handle, CURLOPT_POST, 1L) == CURLE_OK;
        set = set && curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data()) == CURLE_OK;
        set = set && curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                                      static_cast<curl_off_t>(body.size())) == CURLE_OK;
        set = set && curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
        set = set && curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK;
        set = set && curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTimeoutSeconds) == CURLE_OK;
        set = set && curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        // Certificates are always checked (these are libcurl's defaults, made explicit).
        set = set && curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
        set = set && curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
        set = set && curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discard) == CURLE_OK;
        if (!set) return false;

        if (curl_easy_perform(handle) != CURLE_OK) return false;
        long status = 0;
        if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) return false;
        return status >= 200 && status < 300;
    } catch (...) {
        return false;
    }
}

}  // namespace reporter
