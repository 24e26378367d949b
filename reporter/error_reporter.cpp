// Sending the newest error entry to the report service.
#include "reporter/error_reporter.h"
#include "reporter/http_post.h"
#include "reporter/platform.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>

namespace reporter {

namespace {

// Posting reads the newest error entry back from the log file, wraps it in JSON with the product,
// version and system name, and hands that text to post_json(). The endpoint is fixed when the
// reporter is constructed, so a later change of the environment variable does not reach an
// existing reporter.
constexpr const char* kDefaultEndpoint = "https://localhost/logerrors.php";
constexpr long kTimeoutSeconds = 15;
constexpr std::size_t kMaxLogBytes = 64 * 1024;

std::string report_body(const std::string& product, const std::string& version, const std::string& log) {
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

ErrorReporter::ErrorReporter(std::string endpoint, std::string product, std::string version, std::string log_path)
    : endpoint_(std::move(endpoint)),
      product_(std::move(product)),
      version_(std::move(version)),
      log_path_(std::move(log_path)) {}

bool ErrorReporter::post() noexcept {
  try {
    // The entry is read back through the file, so whatever the logger still buffers has to get
    // there first.
    if (spdlog::logger* logger = spdlog::default_logger_raw()) logger->flush();
    const std::string body = report_body(product_, version_, last_error_entry(log_path_, kMaxLogBytes));
    return post_json(endpoint_, body, product_ + '/' + version_, kTimeoutSeconds);
  } catch (...) {
    // Running out of memory ends here too; the caller sees the same false as for a refused report.
    return false;
  }
}

}  // namespace reporter
