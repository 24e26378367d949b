// ErrorReporter::post() against a real HTTP server on the loopback interface,
// and where the report goes by default.
#include "reporter/error_reporter.h"
#include "loopback_http_server.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

using reporter_test::HttpRequest;
using reporter_test::LoopbackHttpServer;
using reporter_test::RefusingPort;
using reporter_test::ScopedEnv;
using reporter_test::TempFolder;

// Lives outside the unnamed namespace and is kept from being inlined, so it stays a stack frame of
// its own when it throws. PostAnswered searches the logged trace for this name, so renaming it
// means changing that check too.
REPORTER_TEST_FRAME void reporter_test_launcher_start(const std::string& text) { throw reporter::TracedError(text); }

namespace {

std::string url_for(std::uint16_t port) { return "http://127.0.0.1:" + std::to_string(port) + "/logerrors.php"; }

// A fresh log in a temp folder holding an older failure and then the one the
// report should carry; the proxy settings of the machine are kept off loopback.
class ReportTest : public ::testing::Test {
 protected:
  // init_logging() comes first so that both entries go to this test's own log. The order of the
  // two log_error() calls matters as well: the opening book failure has to be the newest entry,
  // and the older one is there to show that a report leaves it out.
  void SetUp() override {
    reporter::init_logging(log_path());
    reporter::log_error(std::runtime_error("an older failure"));
    try {
      reporter_test_launcher_start("cannot open the opening book");
    } catch (const std::exception& e) {
      reporter::log_error(e);
    }
  }

  std::string log_path() const { return (temp_.path() / "Velkaro" / "error.log").string(); }

  TempFolder temp_;
  // Both spellings are set because HTTP clients differ in which one they read. As members they are
  // in place before SetUp() runs and put the old values back after the test.
  ScopedEnv no_proxy_{"no_proxy", std::string("127.0.0.1,localhost")};
  ScopedEnv no_proxy_upper_{"NO_PROXY", std::string("127.0.0.1,localhost")};
};

struct StatusCase {
  int status;
  bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StatusCase; without it a failure would show raw bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << "HTTP " << c.status; }

class PostAnswered : public ReportTest, public ::testing::WithParamInterface<StatusCase> {};

}  // namespace

TEST_P(PostAnswered, SendsOneJsonReportAndTellsIfItWasTaken) {
  const StatusCase& c = GetParam();
  LoopbackHttpServer server(c.status);
  reporter::ErrorReporter report(url_for(server.port()), "Velkaro", "0.1.0-test", log_path());

  // Starts as the wrong answer, so a post() that throws before assigning fails the next check too.
  bool accepted = !c.accepted;
  EXPECT_NO_THROW(accepted = report.post());
  EXPECT_EQ(accepted, c.accepted);

  const std::vector<HttpRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u) << "one request, no retry";
  const HttpRequest& request = requests.front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/logerrors.php");
  ASSERT_TRUE(request.headers.count("content-type"));
  EXPECT_EQ(request.headers.at("content-type"), "application/json");

  const nlohmann::json body = nlohmann::json::parse(request.body);
  EXPECT_EQ(body.at("product"), "Velkaro");
  EXPECT_EQ(body.at("version"), "0.1.0-test");
  EXPECT_FALSE(body.at("platform").get<std::string>().empty());
  const std::string log = body.at("log").get<std::string>();
  EXPECT_NE(log.find("[error] Error\ncannot open the opening book\nStack trace:\n"), std::string::npos) << log;
  EXPECT_NE(log.find("reporter_test_launcher_start"), std::string::npos) << log;
  EXPECT_EQ(log.find("an older failure"), std::string::npos) << "only the newest entry:\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Statuses, PostAnswered,
                         ::testing::Values(StatusCase{200, true}, StatusCase{201, true}, StatusCase{404, false},
                                           StatusCase{500, false}),
                         [](const auto& info) { return std::to_string(info.param.status); });

TEST_F(ReportTest, RefusedConnectionIsAFailureNotAnException) {
  RefusingPort closed;
  reporter::ErrorReporter report(url_for(closed.port()), "Velkaro", "0.1.0-test", log_path());
  // Set to true so that the false checked below can only have come from post().
  bool accepted = true;
  EXPECT_NO_THROW(accepted = report.post());
  EXPECT_FALSE(accepted);
}

// The log from SetUp() exists, but the reporter is given another path in the temp folder where
// nothing was written. The report must still go out with the log key present and empty; at() would
// throw if the key were left out.
TEST_F(ReportTest, MissingLogStillSendsTheReport) {
  LoopbackHttpServer server(200);
  reporter::ErrorReporter report(url_for(server.port()), "Velkaro", "0.1.0-test",
                                 (temp_.path() / "absent.log").string());
  EXPECT_TRUE(report.post());
  const std::vector<HttpRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(requests.front().body).at("log"), "");
}

struct EndpointCase {
  const char* label;
  // nullopt removes the variable while an empty string sets it to nothing; both must lead to the
  // default address.
  std::optional<std::string> variable;
  std::string expected;
};

void PrintTo(const EndpointCase& c, std::ostream* os) { *os << c.label; }

class ReportEndpoint : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(ReportEndpoint, FollowsTheEnvironment) {
  // Has to be alive when report_endpoint() is called; its destructor then restores the variable
  // for the next case.
  ScopedEnv variable("VELKARO_REPORT_URL", GetParam().variable);
  EXPECT_EQ(reporter::report_endpoint(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, ReportEndpoint,
                         ::testing::Values(EndpointCase{"Unset", std::nullopt, "https://localhost/logerrors.php"},
                                           EndpointCase{"Empty", "", "https://localhost/logerrors.php"},
                                           EndpointCase{"Configured", "https://reports.example.org/v2/logerrors.php",
                                                        "https://reports.example.org/v2/logerrors.php"}),
                         [](const auto& info) { return std::string(info.param.label); });
