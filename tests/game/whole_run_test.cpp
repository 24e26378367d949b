// The whole game as the player starts it: the real Velkaro program, with the
// real speech output (a private speech-dispatcher), the real audio output
// (SDL's dummy driver) and a window on the X display. Whatever way the
// window is closed, the program exits with status 0, writes its settings and
// logs no error, also after sound cues have played.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/keysym.h>

#include <cstring>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "private_speech_server.h"
#include "x11_windows.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool has_line(const fs::path& file, const std::string& line) {
  std::istringstream lines(read_text(file));
  for (std::string l; std::getline(lines, l);)
    if (l == line) return true;
  return false;
}

// One run of the program, in its own folder, with its output in a file.
class GameProcess {
 public:
  // Runs `program` from its own folder with this process's environment,
  // `settings` ("NAME=value") replacing or adding variables.
  GameProcess(const fs::path& program, const std::vector<std::string>& settings, const fs::path& output) {
    const auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> merged;
    for (char** e = environ; *e != nullptr; ++e) merged.emplace_back(*e);
    for (const auto& setting : settings) {
      std::erase_if(merged, [&](const std::string& m) { return name_of(m) == name_of(setting); });
      merged.push_back(setting);
    }
    std::vector<char*> envp;
    for (auto& e : merged) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string path = program.string();
    const std::string folder = program.parent_path().string();  // human.bin and sounds/ are there
    const std::string log = output.string();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int in = open("/dev/null", O_RDONLY);
      if (out < 0 || in < 0 || chdir(folder.c_str()) != 0) _exit(127);
      dup2(in, 0);
      dup2(out, 1);
      dup2(out, 2);
      char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
      execve(path.c_str(), argv, envp.data());
      _exit(127);
    }
  }
  ~GameProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The wait status once the program has ended, or nothing at the deadline.
  std::optional<int> ended_within(std::chrono::seconds deadline) {
    const auto give_up = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < give_up) {
      if (auto status = ended()) return status;
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }
  std::optional<int> ended() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      status_ = status;
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct ExitWay {
  const char* name;
  // Closes the window; called again every few seconds until the program ends.
  std::function<void(game_test::X11Display&, unsigned long window)> close;
};

const ExitWay EXIT_WAYS[] = {
    {"the close box", [](game_test::X11Display& x, unsigned long window) { x.ask_to_close(window); }},
    {"Exit. in the main menu, by keys",
     [](game_test::X11Display& x, unsigned long window) {
       x.give_focus(window);
       x.press_key(XK_End);  // the last entry, "Exit."
       x.press_key(XK_Return);
     }},
};

std::string describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

TEST(WholeRun, ExitsCleanlyAfterACueHasPlayed) {
  velkaro_test::PrivateSpeechServer speech;
  game_test::X11Display display;
  for (const ExitWay& way : EXIT_WAYS) {
    SCOPED_TRACE(way.name);
    velkaro_test::TempFolder folder;
    const fs::path config = folder.path() / "config", data = folder.path() / "data";
    fs::create_directories(config);
    fs::create_directories(data);
    const fs::path sounds = folder.path() / "sounds.log", output = folder.path() / "output.log";
    GameProcess game(VELKARO_PROGRAM,
                     {"SDL_AUDIODRIVER=dummy", "SPEECHD_ADDRESS=" + speech.address(),
                      "VELKARO_SOUND_LOG=" + sounds.string(), "VELKARO_TEST_CUE_AT_START=tap.ogg",
                      "XDG_CONFIG_HOME=" + config.string(), "XDG_DATA_HOME=" + data.string(),
                      "VELKARO_REPORT_URL=http://127.0.0.1:9/logerrors.php"},
                     output);

    // The cue has played and the window is up.
    unsigned long window = 0;
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while ((window == 0 || !has_line(sounds, "sounds/tap.ogg 0")) && !game.ended() &&
           std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(50ms);
      window = display.find_window("Velkaro. By Brimholt.");
    }
    ASSERT_TRUE(has_line(sounds, "sounds/tap.ogg 0")) << "no cue played:\n" << read_text(output);
    ASSERT_NE(window, 0u) << "no window:\n" << read_text(output);

    std::optional<int> status;
    for (int attempt = 0; attempt < 6 && !status; ++attempt) {
      way.close(display, window);
      status = game.ended_within(5s);
    }
    ASSERT_TRUE(status) << "still running:\n" << read_text(output);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status) << "\n" << read_text(output);

    // A real exit: the settings written, no error logged.
    const fs::path settings = config / "Brimholt Chess.dat";
    ASSERT_TRUE(fs::exists(settings));
    EXPECT_EQ(nlohmann::json::parse(read_text(settings)),
              nlohmann::json::parse(R"({"engine": ["standard", "not set", 2, ""]})"));
    EXPECT_FALSE(fs::exists(data / "Velkaro" / "error.log") && fs::file_size(data / "Velkaro" / "error.log") > 0)
        << read_text(data / "Velkaro" / "error.log");
  }
}

}  // namespace
