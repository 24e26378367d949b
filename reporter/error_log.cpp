// The error log: where it lives, how entries are written, and how the newest
// one is found again.
#include "reporter/error_reporter.h"
#include "reporter/platform.h"
#include "reporter/throw_site.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace reporter {

namespace {

// Every entry starts with "[date time] [level] " at the start of a line, so
// that last_error_entry() can tell where entries begin.
constexpr const char* kEntryPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";
constexpr const char* kLoggerName = "velkaro";

// The level named by an entry's first line, or nothing when the line does not
// start an entry.
std::optional<std::string_view> entry_level(std::string_view line) {
  if (line.size() < 2 || line[0] != '[' || !std::isdigit(static_cast<unsigned char>(line[1]))) {
    return std::nullopt;
  }
  const std::size_t open = line.find("] [");
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t begin = open + 3;
  const std::size_t close = line.find(']', begin);
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(begin, close - begin);
}

bool is_error_level(std::string_view level) { return level == "error" || level == "critical"; }

}  // namespace

std::string default_log_path() {
  const std::filesystem::path folder = platform::user_data_folder();
  return (folder / "Velkaro" / "error.log").string();
}

void init_logging(const std::string& log_path) noexcept {
  try {
    spdlog::sink_ptr sink;
    try {
      const std::filesystem::path path(log_path);
      if (path.has_parent_path()) {
        std::error_code ignored;  // a failure shows when the file is opened
        std::filesystem::create_directories(path.parent_path(), ignored);
      }
      sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(log_path, false);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Cannot write the error log \"%s\" (%s); errors go to stderr.\n", log_path.c_str(),
                   e.what());
      sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    }
    auto logger = std::make_shared<spdlog::logger>(kLoggerName, std::move(sink));
    logger->set_pattern(kEntryPattern);
    logger->set_level(spdlog::level::warn);
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(std::move(logger));
  } catch (...) {
    // Out of memory: keep whatever logger there was.
  }
}

TracedError::TracedError(const std::string& what)
    : std::runtime_error(what), trace_(std::make_shared<const std::string>(current_stack_trace())) {}

TracedError::TracedError(const char* what)
    : std::runtime_error(what), trace_(std::make_shared<const std::string>(current_stack_trace())) {}

void log_error(const std::exception& e) noexcept {
  try {
    std::string trace;
    if (const auto* traced = dynamic_cast<const TracedError*>(&e)) {
      trace = traced->trace();
    } else if (detail::throw_site_lookup != nullptr) {
      trace = detail::describe_stack(detail::throw_site_lookup(dynamic_cast<const void*>(&e)));
    }
    if (trace.empty()) trace = current_stack_trace();  // where it was caught, at least
    while (!trace.empty() && trace.back() == '\n') trace.pop_back();

    if (spdlog::logger* logger = spdlog::default_logger_raw()) {
      logger->error("Error\n{}\nStack trace:\n{}", e.what(), trace);
    } else {
      std::fprintf(stderr, "Error\n%s\nStack trace:\n%s\n", e.what(), trace.c_str());
    }
  } catch (...) {
    std::fprintf(stderr, "Error\n%s\n", e.what());
  }
}

void log_warning(const std::string& text) noexcept {
  try {
    if (spdlog::logger* logger = spdlog::default_logger_raw()) {
      logger->warn("{}", text);
    } else {
      std::fprintf(stderr, "Warning: %s\n", text.c_str());
    }
  } catch (...) {
    std::fprintf(stderr, "Warning: %s\n", text.c_str());
  }
}

std::string last_error_entry(const std::string& log_path, std::size_t max_bytes) {
  std::ifstream in(log_path, std::ios::binary);
  if (!in || max_bytes == 0) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0) return {};
  const std::streamoff start =
      size > static_cast<std::streamoff>(max_bytes) ? size - static_cast<std::streamoff>(max_bytes) : 0;
  std::string tail(static_cast<std::size_t>(size - start), '\0');
  in.seekg(start);
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  tail.resize(static_cast<std::size_t>(in.gcount()));

  // Walk the lines, remembering where the newest error entry starts and
  // where the entry after it (of a lower level) starts, if any.
  std::optional<std::size_t> entry_begin;
  std::size_t entry_end = tail.size();
  const std::string_view text(tail);
  for (std::size_t line_begin = 0; line_begin < text.size();) {
    std::size_t line_end = text.find('\n', line_begin);
    if (line_end == std::string_view::npos) line_end = text.size();
    if (const auto level = entry_level(text.substr(line_begin, line_end - line_begin))) {
      if (is_error_level(*level)) {
        entry_begin = line_begin;
        entry_end = text.size();
      } else if (entry_begin && entry_end == text.size()) {
        entry_end = line_begin;
      }
    }
    line_begin = line_end + 1;
  }
  if (!entry_begin) return tail;
  return tail.substr(*entry_begin, entry_end - *entry_begin);
}

}  // namespace reporter
