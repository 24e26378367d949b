// The launcher's guard: a failing start prints the failure, logs it, asks
// "Oops." and sends one report only on Yes.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include <nlohmann/json.hpp>

#include "game/platform/platform.h"
#include "game/shell/notices.h"
#include "game/shell/state.h"
#include "gui_testing.h"
#include "launcher/launcher.h"
#include "recording.h"
#include "reporter/error_reporter.h"
#include "private_speech_server.h"
#include "reporter/loopback_http_server.h"

namespace fs = std::filesystem;

namespace {

class AnswerReportQuestion : public wxExpectModalBase<wxMessageDialog, AnswerReportQuestion> {
 public:
  explicit AnswerReportQuestion(int answer) : answer_(answer) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    EXPECT_EQ(dialog->GetCaption(), "Oops.");
    EXPECT_EQ(dialog->GetMessage(), launcher::REPORT_QUESTION);
    EXPECT_EQ(dialog->GetMessageDialogStyle() & wxYES_NO, wxYES_NO);
    return answer_;
  }

 private:
  int answer_;
};

game::PlatformServices recording_platform() {
  return {std::make_unique<game_test::RecordingSpeech>(), std::make_unique<game_test::RecordingAudio>(), {}};
}

struct Launcher : testing::Test {
  fs::path dir, previous_dir;
  reporter_test::LoopbackHttpServer server{200};

  void SetUp() override {
    dir = fs::temp_directory_path() / ("velkaro-launcher-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    previous_dir = fs::current_path();
    fs::current_path(dir);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);  // the error log goes here
    reporter::init_logging(reporter::default_log_path());
    setenv("VELKARO_REPORT_URL", ("http://127.0.0.1:" + std::to_string(server.port()) + "/logerrors.php").c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(previous_dir);
    fs::remove_all(dir);
    unsetenv("VELKARO_REPORT_URL");
    unsetenv("XDG_DATA_HOME");
  }
  int run_answering(int answer, const launcher::PlatformOpener& platform, std::string& printed,
                    const launcher::GameStart& start = game::start) {
    int code = 0;
    testing::internal::CaptureStdout();
    wxTEST_DIALOG(code = launcher::run(platform, start), AnswerReportQuestion(answer));
    printed = testing::internal::GetCapturedStdout();
    // Failures found while stdout was captured were printed there.
    EXPECT_EQ(printed.find("Failure"), std::string::npos) << printed;
    return code;
  }
};

// The game failing once the platform and the reporter are in place.
void start_without_a_window() { throw reporter::TracedError("cannot open the main window"); }

TEST_F(Launcher, FailingStartOnNoSendsNothing) {
  std::string printed;
  EXPECT_EQ(run_answering(wxID_NO, recording_platform, printed, start_without_a_window), 1);
  EXPECT_NE(printed.find("cannot open the main window"), std::string::npos) << printed;
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Launcher, FailingStartOnYesSendsOneReport) {
  std::string printed;
  EXPECT_EQ(run_answering(wxID_YES, recording_platform, printed, start_without_a_window), 1);
  EXPECT_NE(printed.find("cannot open the main window"), std::string::npos);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/logerrors.php");
  auto report = nlohmann::json::parse(requests[0].body);
  EXPECT_EQ(report["product"], "Velkaro");
  EXPECT_EQ(report["version"], game::g.version);
  const std::string log = report["log"];
  EXPECT_NE(log.find("Error"), std::string::npos);
  EXPECT_NE(log.find("cannot open the main window"), std::string::npos);
  EXPECT_NE(log.find("start_without_a_window"), std::string::npos) << "the stack trace names where it failed:\n" << log;
}

TEST_F(Launcher, MissingSpeechFailsBeforeTheReporterExists) {
  std::string printed;
  auto no_speech = []() -> game::PlatformServices { throw std::runtime_error("cannot reach the speech server"); };
  EXPECT_EQ(run_answering(wxID_YES, no_speech, printed), 1);
  EXPECT_NE(printed.find("speech server"), std::string::npos);
  EXPECT_TRUE(server.requests().empty());  // nothing to send with yet
}

// A TCP port on this machine where nothing listens (it is bound, never
// listened on, while this lives): connecting is refused at once.
class ClosedPort {
 public:
  ClosedPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof where;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&where), size) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &size) != 0)
      throw std::runtime_error("cannot bind a port");
    port_ = ntohs(where.sin_port);
  }
  ~ClosedPort() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// The real platform on a machine with no speech server and no sound device:
// it opens all the same. The cues are off and a notice says so; the first
// text that cannot be spoken tells why speech is not available, once.
TEST(Platform, OpensWithoutSpeechServerOrSoundDevice) {
  ClosedPort closed;
  // 0.0.0.0 is this machine without being "localhost", so no server of the
  // user's own is started there.
  setenv("SPEECHD_ADDRESS", ("inet_socket:0.0.0.0:" + std::to_string(closed.port())).c_str(), 1);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> told;
  std::mutex mutex;
  game::set_speech_notice_handler([&](const std::string& text) {
    std::lock_guard lock(mutex);
    told.push_back(text);
  });
  {
    game::PlatformServices services = game::open_platform();
    EXPECT_EQ(services.audio, nullptr);
    EXPECT_EQ(services.notices, std::vector<std::string>{"Sound cues are off: no sound device was found."});
    ASSERT_NE(services.speech, nullptr);
    services.speech->say("Main Menu.", false);
    services.speech->say("Offline Game.", false);
  }  // the worker has handed on or dropped every text once it is gone
  game::set_speech_notice_handler({});
  unsetenv("SPEECHD_ADDRESS");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::lock_guard lock(mutex);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("Speech is not available. No speech server can be reached at 0.0.0.0:", 0), 0u) << told[0];
}

}  // namespace
