// The error log: its place, its entries and their stack traces, finding the
// newest entry again, and the stderr fallback.
#include "reporter/error_reporter.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

using reporter_test::read_file;
using reporter_test::ScopedEnv;
using reporter_test::TempFolder;
using reporter_test::write_file;

// Frames with known names for the traces to show. They live outside any
// namespace with external linkage so that -rdynamic exports their names.
REPORTER_TEST_FRAME void reporter_test_log_here(const std::exception& e) { reporter::log_error(e); }

// Adds one more known caller, so that the "plain" case can check the order of two nested helpers.
REPORTER_TEST_FRAME void reporter_test_log_through_caller(const std::exception& e) { reporter_test_log_here(e); }

// The trace is taken while the TracedError is constructed, so this function's frame is in it.
REPORTER_TEST_FRAME void reporter_test_failing_startup(const std::string& text) { throw reporter::TracedError(text); }

REPORTER_TEST_FRAME std::string reporter_test_trace_here() { return reporter::current_stack_trace(); }

REPORTER_TEST_FRAME void reporter_test_failing_plainly(const std::string& text) { throw std::runtime_error(text); }

// A bare "throw;" passes on the same exception object. The "rethrown" case relies on this: its
// trace must still lead back to reporter_test_failing_plainly, with this function after it as the
// caller.
REPORTER_TEST_FRAME void reporter_test_passing_it_on(const std::string& text) {
  try {
    reporter_test_failing_plainly(text);
  } catch (const std::exception&) {
    throw;
  }
}

// The index is one past the last element, 3 for {1, 2, 3}, so at() throws std::out_of_range and
// the throw statement itself lies in library code.
REPORTER_TEST_FRAME int reporter_test_reading_past_the_end(const std::vector<int>& numbers) {
  return numbers.at(numbers.size());
}

namespace {

// Counts the lines that look like " 0# f()": optional spaces, a frame number, "#", a space and
// some text. A heading such as "Stack trace:" is not counted, so callers can pass a piece of the
// log as well as a bare trace.
std::size_t frame_lines(const std::string& trace) {
  static const std::regex frame(R"(^ *\d+# \S)");
  std::istringstream lines(trace);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, frame)) ++count;
  }
  return count;
}

// Throws from reporter_test_failing_startup and returns what was caught.
reporter::TracedError caught_startup_failure(const std::string& text) {
  try {
    reporter_test_failing_startup(text);
  } catch (const reporter::TracedError& e) {
    // Returned by value, because the caught object ends with the handler.
    return e;
  }
  // Reached only if the helper returns normally; throwing here makes the calling test fail instead
  // of running off the end without a value.
  throw std::logic_error("reporter_test_failing_startup did not throw");
}

}  // namespace

TEST(StackTrace, NamesTheCallersNewestFirstOneFrameALine) {
  const std::string trace = reporter_test_trace_here();
  const auto own = trace.find("reporter_test_trace_here");
  const auto test_body = trace.find("StackTrace_NamesTheCallersNewestFirstOneFrameALine_Test::TestBody");
  ASSERT_NE(own, std::string::npos) << trace;
  ASSERT_NE(test_body, std::string::npos) << trace;
  // Offsets stand for age: the newer frame is printed first, so it has the smaller position.
  EXPECT_LT(own, test_body) << trace;
  // The first line is the function that asked for the trace.
  EXPECT_EQ(trace.substr(0, trace.find('\n')).find("reporter_test_trace_here"), 4u) << trace;
  EXPECT_GE(frame_lines(trace), 4u) << trace;
  // Equal counts also require the last frame to end in a newline: four frames need four newlines.
  EXPECT_EQ(frame_lines(trace), static_cast<std::size_t>(std::count(trace.begin(), trace.end(), '\n')))
      << "every line should be one frame:\n"
      << trace;
}

// The error is examined after its throwing function has returned, so the names found must come
// from a trace stored in the exception, not from the stack at the time of the check.
TEST(TracedError, CarriesTheStackWhereItWasThrown) {
  const reporter::TracedError error = caught_startup_failure("database missing");
  EXPECT_STREQ(error.what(), "database missing");
  const auto thrower = error.trace().find("reporter_test_failing_startup");
  const auto test_body = error.trace().find("TracedError_CarriesTheStackWhereItWasThrown_Test::TestBody");
  ASSERT_NE(thrower, std::string::npos) << error.trace();
  ASSERT_NE(test_body, std::string::npos) << error.trace();
  EXPECT_LT(thrower, test_body);

  const reporter::TracedError copy = error;
  // Compares addresses, not text: trace() has to return a reference to storage that the copies
  // have in common.
  EXPECT_EQ(&copy.trace(), &error.trace()) << "copies share one trace";
}

// How the exception comes about before it is logged; a new value needs its own branch in the
// switch of the LogError test.
enum class Failure {
  Made,      // a plain runtime_error that was never thrown
  Traced,    // a TracedError, thrown
  Thrown,    // a plain runtime_error, thrown
  Rethrown,  // the same, caught and thrown on with "throw;"
  Library,   // std::out_of_range, thrown inside the standard library
};

struct LoggedCase {
  const char* label;
  Failure kind;
  // Matched by substring and in this order, so a name may be only part of a frame's line.
  std::vector<std::string> shown;   // frames the logged trace names, newest first
  std::vector<std::string> absent;  // frames it must not name
};

// GoogleTest finds this overload by argument type and prints the label in failure messages instead
// of the struct's bytes.
void PrintTo(const LoggedCase& c, std::ostream* os) { *os << c.label; }

class LogError : public ::testing::TestWithParam<LoggedCase> {};

// Made and Traced log directly inside the try block. The other three throw, and the catch block
// logs them, so for those the stack at the time of logging differs from the stack at the throw.
// The shown and absent lists tell the two apart.
TEST_P(LogError, WritesErrorTextAndTraceToTheLogFile) {
  const LoggedCase& c = GetParam();
  TempFolder temp;
  // The test does not create the two folders above the log file itself; they have to come into
  // being before the entry can be written.
  const auto log_path = temp.path() / "data" / "Velkaro" / "error.log";
  reporter::init_logging(log_path.string());

  std::string text = std::string("failure of case ") + c.label;
  try {
    switch (c.kind) {
      case Failure::Made:
        reporter_test_log_through_caller(std::runtime_error(text));
        break;
      case Failure::Traced:
        // The helper has returned before logging starts, so the trace it carries cannot contain
        // the logging frames that this case lists as absent.
        reporter_test_log_through_caller(caught_startup_failure(text));
        break;
      case Failure::Thrown:
        reporter_test_failing_plainly(text);
        break;
      case Failure::Rethrown:
        reporter_test_passing_it_on(text);
        break;
      case Failure::Library:
        reporter_test_reading_past_the_end({1, 2, 3});
        break;
    }
  } catch (const std::exception& e) {
    // The library words this message itself, so the expected text is taken from the exception and
    // not from the case label.
    if (c.kind == Failure::Library) text = e.what();
    reporter_test_log_through_caller(e);
  }

  const std::string log = read_file(log_path);
  static const std::regex header(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[error\] Error\n)");
  EXPECT_TRUE(std::regex_search(log, header)) << log;
  // The newlines on both sides require the text to stand on lines of its own, directly followed by
  // the trace heading.
  const auto text_at = log.find("\n" + text + "\nStack trace:\n");
  ASSERT_NE(text_at, std::string::npos) << log;
  const std::string trace = log.substr(text_at);
  EXPECT_GE(frame_lines(trace), 4u) << log;

  // Each name must be found further on than the one before. Starting from 0 works with the strict
  // comparison because the cut-out piece begins with a newline, so no name can sit at offset 0.
  std::size_t previous = 0;
  for (const std::string& name : c.shown) {
    const auto at = trace.find(name);
    ASSERT_NE(at, std::string::npos) << name << " missing in\n" << log;
    EXPECT_GT(at, previous) << name << " out of order in\n" << log;
    previous = at;
  }
  for (const std::string& name : c.absent) {
    EXPECT_EQ(trace.find(name), std::string::npos) << name << " should not be in\n" << log;
  }
}

// Only "plain" expects the logging functions in its trace: that exception was never thrown, so
// there is no throw point to show and the stack at logging time is used. In the other cases those
// functions must be absent, since the trace has to end at the place of the throw.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LogError,
    ::testing::Values(LoggedCase{"plain",
                                 Failure::Made,
                                 {"reporter::log_error", "reporter_test_log_here", "reporter_test_log_through_caller",
                                  "LogError_WritesErrorTextAndTraceToTheLogFile_Test::TestBody"},
                                 {"reporter_test_failing_startup"}},
                      LoggedCase{"traced",
                                 Failure::Traced,
                                 {"reporter::TracedError::TracedError", "reporter_test_failing_startup",
                                  "LogError_WritesErrorTextAndTraceToTheLogFile_Test::TestBody"},
                                 {"reporter_test_log_here", "reporter::log_error"}},
                      // Where a plain exception was thrown, not where it was caught.
                      LoggedCase{"thrown",
                                 Failure::Thrown,
                                 {"reporter_test_failing_plainly",
                                  "LogError_WritesErrorTextAndTraceToTheLogFile_Test::TestBody"},
                                 {"reporter_test_log_here", "reporter::log_error"}},
                      LoggedCase{"rethrown",
                                 Failure::Rethrown,
                                 {"reporter_test_failing_plainly", "reporter_test_passing_it_on",
                                  "LogError_WritesErrorTextAndTraceToTheLogFile_Test::TestBody"},
                                 {"reporter_test_log_here", "reporter::log_error"}},
                      LoggedCase{"library",
                                 Failure::Library,
                                 {"reporter_test_reading_past_the_end",
                                  "LogError_WritesErrorTextAndTraceToTheLogFile_Test::TestBody"},
                                 {"reporter_test_log_here", "reporter::log_error"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InitLogging, AppendsToAnExistingLog) {
  TempFolder temp;
  const auto log_path = temp.path() / "error.log";
  // Written before init_logging runs, so finding this entry afterwards shows that opening the log
  // did not truncate it.
  write_file(log_path, "[2024-01-02 03:04:05.006] [error] Error\nfrom an earlier run\n");
  reporter::init_logging(log_path.string());
  reporter::log_error(std::runtime_error("from this run"));
  const std::string log = read_file(log_path);
  EXPECT_NE(log.find("from an earlier run"), std::string::npos) << log;
  EXPECT_NE(log.find("from this run"), std::string::npos) << log;
}

struct UnwritableCase {
  const char* label;
  // Makes, inside the folder, a log path that cannot be written even by root.
  std::filesystem::path (*make)(const std::filesystem::path& folder);
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.label; }

class InitLoggingUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(InitLoggingUnwritable, FallsBackToStderrWithoutThrowing) {
  TempFolder temp;
  const std::filesystem::path log_path = GetParam().make(temp.path());

  ::testing::internal::CaptureStderr();
  // Capturing is already on here, so output from either call is collected.
  EXPECT_NO_THROW(reporter::init_logging(log_path.string()));
  EXPECT_NO_THROW(reporter::log_error(std::runtime_error("sent to stderr instead")));
  // Ends the capture, so it must come before the checks, whose own output should not be swallowed.
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(err.find("sent to stderr instead"), std::string::npos) << err;
  EXPECT_NE(err.find("[error] Error"), std::string::npos) << err;
  // For a path below a plain file, or an empty one, this is false rather than an exception,
  // because both count as not found.
  EXPECT_FALSE(std::filesystem::is_regular_file(log_path));
}

INSTANTIATE_TEST_SUITE_P(Paths, InitLoggingUnwritable,
                         ::testing::Values(UnwritableCase{"FolderUnderAPlainFile",
                                                          [](const std::filesystem::path& folder) {
                                                            // A plain file stands where a folder is needed, so
                                                            // the folders below it cannot be created, whatever
                                                            // the user's rights.
                                                            write_file(folder / "plain", "not a folder");
                                                            return folder / "plain" / "Velkaro" / "error.log";
                                                          }},
                                           UnwritableCase{"LogPathIsAFolder",
                                                          [](const std::filesystem::path& folder) {
                                                            // A folder already has the log's name, and a folder
                                                            // cannot be opened for writing as a file.
                                                            std::filesystem::create_directories(folder / "error.log");
                                                            return folder / "error.log";
                                                          }},
                                           UnwritableCase{
                                               "EmptyPath",
                                               [](const std::filesystem::path&) { return std::filesystem::path(); }}),
                         [](const auto& info) { return std::string(info.param.label); });

struct EntryCase {
  const char* label;
  std::string log;
  // How many bytes at the end of the log may be read; what lies before them cannot be found.
  std::size_t max_bytes;
  std::string expected;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.label; }

class LastErrorEntry : public ::testing::TestWithParam<EntryCase> {};

// The comparison is exact, so the header, the trace and the final newline all belong to the
// returned entry.
TEST_P(LastErrorEntry, FindsTheNewestErrorEntry) {
  const EntryCase& c = GetParam();
  TempFolder temp;
  write_file(temp.path() / "error.log", c.log);
  EXPECT_EQ(reporter::last_error_entry((temp.path() / "error.log").string(), c.max_bytes), c.expected);
}

namespace {
// Each sample entry ends in a newline, so they can be joined with + to form a whole log.
const std::string kOld = "[2024-05-01 10:00:00.000] [error] Error\nold failure\nStack trace:\n 0# f()\n";
// The "[bracketed] detail" line starts with a bracket but is no header. It must stay inside the
// entry and not be taken for the start of a newer one.
const std::string kNew =
    "[2024-05-02 11:30:00.250] [error] Error\nnew failure\n[bracketed] detail\n"
    "Stack trace:\n 0# g()\n 1# main\n";
const std::string kCritical = "[2024-05-03 09:00:00.000] [critical] Error\nfatal failure\n";
const std::string kWarning = "[2024-05-04 09:00:00.000] [warning] later note\n";
// At 102400 bytes this is longer than the 65536 byte limit used below, so anything placed before
// it falls outside the part that is read.
const std::string kFiller(100 * 1024, 'x');
}  // namespace

// The newest entry is the last error or critical one in the part read, and it ends where the next
// header begins, even a warning's. Without a header in that part, the tail itself is the result.
// In EntryLargerThanTheLimitKeepsItsTail the first 40 characters of kNew are just its header line,
// which the filler pushes out of reach, leaving 65536 x's. In NoEntryGivesTheTail a limit of 12
// cuts inside "without" and leaves "out entries" with its newline.
INSTANTIATE_TEST_SUITE_P(
    Logs, LastErrorEntry,
    ::testing::Values(EntryCase{"NewestOfTwo", kOld + kNew, 64 * 1024, kNew},
                      EntryCase{"CriticalCounts", kOld + kCritical, 64 * 1024, kCritical},
                      EntryCase{"StopsBeforeALowerLevelEntry", kOld + kNew + kWarning, 64 * 1024, kNew},
                      EntryCase{"OnlyTheTailIsRead", kNew + kFiller + "\n" + kOld, 64 * 1024, kOld},
                      EntryCase{"EntryLargerThanTheLimitKeepsItsTail", kNew.substr(0, 40) + kFiller, 64 * 1024,
                                kFiller.substr(kFiller.size() - 64 * 1024)},
                      EntryCase{"NoEntryGivesTheTail", "plain text\nwithout entries\n", 12, "out entries\n"},
                      EntryCase{"EmptyFile", "", 64 * 1024, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Gives the same empty result as an empty file, and uses the default byte limit.
TEST(LastErrorEntryFile, MissingFileGivesNothing) {
  TempFolder temp;
  EXPECT_EQ(reporter::last_error_entry((temp.path() / "absent.log").string()), "");
}

struct PathCase {
  const char* label;
  // nullopt stands for a variable that is not set, which is a different case from one set to an
  // empty string.
  std::optional<std::string> xdg_data_home;
  std::optional<std::string> home;
  std::string expected;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.label; }

class DefaultLogPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(DefaultLogPath, FollowsTheUsersDataFolder) {
  const PathCase& c = GetParam();
  // Both variables are given for each case, so the result does not depend on the environment the
  // tests were started in.
  ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
  ScopedEnv home("HOME", c.home);
  EXPECT_EQ(reporter::default_log_path(), c.expected);
}

// XDG_DATA_HOME counts only when it is an absolute path. Unset, empty or relative, it gives way to
// .local/share under HOME, so "relative/data" with /home/ada leads to the same path as no value at
// all.
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultLogPath,
    ::testing::Values(
        PathCase{"XdgDataHome", "/srv/data", "/home/ada", "/srv/data/Velkaro/error.log"},
        PathCase{"HomeWhenXdgUnset", std::nullopt, "/home/ada", "/home/ada/.local/share/Velkaro/error.log"},
        PathCase{"HomeWhenXdgEmpty", "", "/home/ada", "/home/ada/.local/share/Velkaro/error.log"},
        PathCase{"HomeWhenXdgRelative", "relative/data", "/home/ada", "/home/ada/.local/share/Velkaro/error.log"}),
    [](const auto& info) { return std::string(info.param.label); });
