// The launcher's guard: a failing start prints the failure, logs it, asks
// "Oops." and sends one report only on Yes.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "game/shell/recording.h"
#include "game/shell/state.h"
#include "gui_testing.h"
#include "launcher/launcher.h"
#include "reporter/error_reporter.h"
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

void recording_platform() {
  game::set_speech_output(std::make_unique<game::RecordingSpeech>());
  game::set_audio_output(std::make_unique<game::RecordingAudio>());
}

struct Launcher : testing::Test {
  fs::path dir, previous_dir;
  reporter_test::LoopbackHttpServer server{200};

  void SetUp() override {
    dir = fs::temp_directory_path() / ("velkaro-launcher-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    previous_dir = fs::current_path();
    fs::current_path(dir);  // a folder without human.bin
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);  // the error log goes here
    reporter::init_logging(reporter::default_log_path());
    setenv("VELKARO_REPORT_URL", ("http://127.0.0.1:" + std::to_string(server.port()) + "/logerrors.php").c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(previous_dir);
    fs::remove_all(dir);
    unsetenv("VELKARO_REPORT_URL");
    unsetenv("XDG_DATA_HOME");
    game::set_audio_output(nullptr);
    game::set_speech_output(nullptr);
  }
  int run_answering(int answer, const launcher::PlatformLoader& platform, std::string& printed) {
    int code = 0;
    testing::internal::CaptureStdout();
    wxTEST_DIALOG(code = launcher::run(platform), AnswerReportQuestion(answer));
    printed = testing::internal::GetCapturedStdout();
    // Failures found while stdout was captured were printed there.
    EXPECT_EQ(printed.find("Failure"), std::string::npos) << printed;
    return code;
  }
};

TEST_F(Launcher, MissingBookOnNoSendsNothing) {
  std::string printed;
  EXPECT_EQ(run_answering(wxID_NO, recording_platform, printed), 1);
  EXPECT_NE(printed.find("human.bin"), std::string::npos) << printed;
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Launcher, MissingBookOnYesSendsOneReport) {
  std::string printed;
  EXPECT_EQ(run_answering(wxID_YES, recording_platform, printed), 1);
  EXPECT_NE(printed.find("human.bin"), std::string::npos);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/logerrors.php");
  auto report = nlohmann::json::parse(requests[0].body);
  EXPECT_EQ(report["product"], "Velkaro");
  EXPECT_EQ(report["version"], game::g.version);
  const std::string log = report["log"];
  EXPECT_NE(log.find("Error"), std::string::npos);
  EXPECT_NE(log.find("human.bin"), std::string::npos);
  EXPECT_NE(log.find("game::main"), std::string::npos) << "the stack trace names where it failed:\n" << log;
}

TEST_F(Launcher, MissingSpeechFailsBeforeTheReporterExists) {
  std::string printed;
  auto no_speech = [] { throw std::runtime_error("cannot reach the speech server"); };
  EXPECT_EQ(run_answering(wxID_YES, no_speech, printed), 1);
  EXPECT_NE(printed.find("speech server"), std::string::npos);
  EXPECT_TRUE(server.requests().empty());  // nothing to send with yet
}

}  // namespace
