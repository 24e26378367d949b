// The whole game as the player starts it: the real Velkaro program, with the
// real speech output (a private speech-dispatcher), the real audio output
// (SDL's dummy driver) and a window on the X display, driven by real key
// presses. A player sets up a game, walks the board and moves a pawn, hearing
// every square; whatever way the window is closed, the program exits with
// status 0, writes its settings and logs no error, also after cues have played.
// Started from an unrelated folder it finds its opening book and cues beside
// itself; without its book it logs that and plays all the same.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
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

std::vector<std::string> lines_of(const fs::path& file) {
  std::istringstream text(read_text(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// A sound-log line names the cue and its slot ("sounds/tap.ogg 0"): the cue alone.
std::vector<std::string> cues_of(const fs::path& file) {
  std::vector<std::string> cues = lines_of(file);
  for (auto& cue : cues) cue = cue.substr(0, cue.rfind(' '));
  return cues;
}

// One run of the program, with its output in a file.
class GameProcess {
 public:
  // Runs `program` in the working directory `folder` with this process's
  // environment, `settings` ("NAME=value") replacing or adding variables.
  GameProcess(const fs::path& program, const fs::path& folder, const std::vector<std::string>& settings,
              const fs::path& output) {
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
    const std::string working = folder.string();
    const std::string log = output.string();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int in = open("/dev/null", O_RDONLY);
      if (out < 0 || in < 0 || chdir(working.c_str()) != 0) _exit(127);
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
  void send(int signal) {
    if (pid_ > 0) kill(pid_, signal);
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

std::string describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

// Waits for `done` to hold, polling; false at the deadline.
bool eventually(const std::function<bool()>& done, std::chrono::seconds deadline = 60s) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

const char* const MAIN_WINDOW_TITLE = "Velkaro. By Brimholt.";

// The program the tests run: the build's, or the one VELKARO_WHOLE_RUN_PROGRAM
// names (the test command points it at the game installed from the package).
fs::path game_program() {
  const char* other = std::getenv("VELKARO_WHOLE_RUN_PROGRAM");
  return other != nullptr && *other != '\0' ? fs::path(other) : fs::path(VELKARO_PROGRAM);
}

// Where the program is started from.
enum class StartedFrom {
  its_folder,      // where human.bin and sounds/ are
  another_folder,  // an empty folder of the run's own, as a desktop shortcut or a prompt may give
};

// How a run starts: from where, which program, the self-voicing option
// written into the settings file before the start (none: no file, so
// "automatic"), and environment variables beyond the usual ones (a later
// one replaces an earlier one of the same name).
struct RunStart {
  StartedFrom from = StartedFrom::its_folder;
  fs::path program = game_program();
  std::optional<std::string> self_voicing = "never";
  std::vector<std::string> environment = {};
};

// One run of the game in a fresh folder of its own, and the player's hands on
// its windows.
// The game voices its own menus only where it knows no screen reader runs;
// these runs say so in the settings file ("never") unless they are about it.
class PlayerRun {
 public:
  explicit PlayerRun(const std::string& speech_address, RunStart how = {})
      : config_(folder_.path() / "config"),
        data_(folder_.path() / "data"),
        speech_log_(folder_.path() / "speech.log"),
        sound_log_(folder_.path() / "sounds.log"),
        output_(folder_.path() / "output.log"),
        self_voicing_(how.self_voicing.value_or("automatic")),
        game_(start(speech_address, how)) {}

  // The program's output and both logs, for failure messages.
  std::string story() {
    return "--- output\n" + read_text(output_) + "--- speech\n" + read_text(speech_log_) + "--- sounds\n" +
           read_text(sound_log_);
  }
  const fs::path& speech_log() const { return speech_log_; }
  // A signal to the game, as the system or a terminal sends it, and how the game then ended.
  std::optional<int> signalled(int signal, std::chrono::seconds deadline) {
    game_->send(signal);
    return game_->ended_within(deadline);
  }
  const fs::path& sound_log() const { return sound_log_; }
  game_test::X11Display& display() { return display_; }
  unsigned long window() const { return window_; }

  bool window_up() {
    return eventually([this] {
             window_ = display_.find_window(MAIN_WINDOW_TITLE);
             return window_ != 0 || game_->ended();
           }) &&
           window_ != 0;
  }

  // Waits for a dialog over the main window other than the one answered
  // last, gives it the keyboard focus and presses `keys` in it.
  bool answer_dialog(const std::vector<unsigned long>& keys) {
    unsigned long dialog = 0;
    if (!eventually([&] {
          dialog = display_.find_dialog_of(window_);
          return (dialog != 0 && dialog != answered_) || game_->ended();
        }) ||
        game_->ended())
      return false;
    press_in(dialog, keys);
    answered_ = dialog;
    return true;
  }

  // Gives `target` the keyboard focus and presses the keys once it has it.
  void press_in(unsigned long target, const std::vector<unsigned long>& keys) {
    display_.give_focus(target);
    eventually([&] { return display_.focus() == target; }, 5s);
    // Without a window manager nothing tells when the toolkit has taken the
    // newly shown window in; a moment's grace keeps the first key from
    // arriving before its list is ready.
    std::this_thread::sleep_for(300ms);
    for (unsigned long key : keys) display_.press_key(key);
  }

  // Presses a key in the main window and waits until the game has said
  // `line` (counted from now).
  bool press_and_hear(unsigned long key, const std::string& line) {
    const std::size_t heard_before = lines_of(speech_log_).size();
    display_.give_focus(window_);
    display_.press_key(key);
    return hears(line, heard_before);
  }
  // Waits until the game has said `line` after its first `heard_before` lines.
  bool hears(const std::string& line, std::size_t heard_before = 0) {
    return eventually(
        [&] {
          const auto said = lines_of(speech_log_);
          return std::find(said.begin() + std::min(heard_before, said.size()), said.end(), line) != said.end();
        },
        20s);
  }

  // "Offline Game.", the colour (0 black, 1 white), standard chess, and the
  // colour message answered: the board with its first square said.
  bool start_offline_game(int colour, const std::string& first_square) {
    if (!window_up()) return false;
    press_in(window_, {XK_Return});                             // "Offline Game.", the first entry
    std::vector<unsigned long> to_colour(colour + 1, XK_Down);  // black, white, random
    to_colour.back() = XK_Return;
    if (!answer_dialog(to_colour)) return false;
    if (!answer_dialog({XK_Return})) return false;  // "Standard Chess.", the first variant
    if (!answer_dialog({XK_Return})) return false;  // "No clock.", the first time control
    if (!answer_dialog({XK_Return})) return false;  // the colour message's OK button
    display_.give_focus(window_);
    return eventually([&] {
      const auto said = lines_of(speech_log_);
      return std::find(said.begin(), said.end(), first_square) != said.end();
    });
  }

  // Moves the white pawn from e2 to e4 (from the board's first square, a1)
  // and waits for the computer's answer.
  bool play_e4() {
    const std::pair<unsigned long, const char*> keys[] = {
        {XK_Down, "a2: white pawn"},
        {XK_Right, "b2: white pawn"},
        {XK_Right, "c2: white pawn"},
        {XK_Right, "d2: white pawn"},
        {XK_Right, "e2: white pawn"},
        {XK_Return, "pawn selected."},
        {XK_Down, "e3"},
        {XK_Down, "e4"},
        {XK_Return, "It is black's turn."},
    };
    for (const auto& [key, heard] : keys)
      if (!press_and_hear(key, heard)) return false;
    return hears("It is white's turn.");
  }

  // Closes the window with `close` (again every few seconds) and checks that
  // the program ended as it should: exit status 0, its settings written and
  // nothing logged, or, when `logged` is given, an entry that says it.
  void expect_clean_exit(const std::function<void()>& close, const std::string& logged = "") {
    std::optional<int> status;
    for (int attempt = 0; attempt < 6 && !status; ++attempt) {
      close();
      status = game_->ended_within(5s);
    }
    ASSERT_TRUE(status) << "still running:\n" << story();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe(*status) << "\n" << story();
    const fs::path settings = config_ / "Brimholt Chess.dat";
    ASSERT_TRUE(fs::exists(settings)) << story();
    const nlohmann::json written = nlohmann::json::parse(read_text(settings));
    EXPECT_EQ(written["engine"], nlohmann::json({"standard", "not set", 2, ""}));
    EXPECT_EQ(written["options"]["self_voicing"], self_voicing_);
    EXPECT_EQ(written.size(), 2u) << written;
    const fs::path error_log = data_ / "Velkaro" / "error.log";
    if (logged.empty())
      EXPECT_FALSE(fs::exists(error_log) && fs::file_size(error_log) > 0) << read_text(error_log);
    else
      EXPECT_NE(read_text(error_log).find(logged), std::string::npos) << read_text(error_log);
  }

 private:
  std::unique_ptr<GameProcess> start(const std::string& speech_address, const RunStart& how) {
    fs::create_directories(config_);
    fs::create_directories(data_);
    if (how.self_voicing)
      std::ofstream(config_ / "Brimholt Chess.dat")
          << nlohmann::json({{"options", {{"self_voicing", *how.self_voicing}}}});
    fs::path working = how.program.parent_path();
    if (how.from == StartedFrom::another_folder) fs::create_directories(working = folder_.path() / "elsewhere");
    std::vector<std::string> environment{"SDL_AUDIODRIVER=dummy",
                                         "SPEECHD_ADDRESS=" + speech_address,
                                         "VELKARO_SPEECH_LOG=" + speech_log_.string(),
                                         "VELKARO_SOUND_LOG=" + sound_log_.string(),
                                         "XDG_CONFIG_HOME=" + config_.string(),
                                         "XDG_DATA_HOME=" + data_.string(),
                                         "VELKARO_REPORT_URL=http://127.0.0.1:9/logerrors.php"};
    environment.insert(environment.end(), how.environment.begin(), how.environment.end());
    return std::make_unique<GameProcess>(how.program, working, environment, output_);
  }

  velkaro_test::TempFolder folder_;
  fs::path config_, data_, speech_log_, sound_log_, output_;
  std::string self_voicing_;
  game_test::X11Display display_;
  std::unique_ptr<GameProcess> game_;
  unsigned long window_ = 0;
  unsigned long answered_ = 0;
};

// The player's first move as white, from set-up to the computer's answer.
TEST(WholeRun, APlayerWalksTheBoardAndMovesAPawn) {
  velkaro_test::PrivateSpeechServer speech;
  PlayerRun run(speech.address());
  ASSERT_TRUE(run.start_offline_game(1, "a1: white rook")) << run.story();

  // Each key, and what the player hears after it. Down raises the rank,
  // Right goes toward file h; Up on the first rank stays there with a tap.
  const std::pair<unsigned long, const char*> walk[] = {
      {XK_Up, "a1: white rook"},
      {XK_Down, "a2: white pawn"},
      {XK_Right, "b2: white pawn"},
      {XK_Right, "c2: white pawn"},
      {XK_Right, "d2: white pawn"},
      {XK_Right, "e2: white pawn"},
      {XK_Return, "pawn selected."},
      {XK_Down, "e3"},
      {XK_Down, "e4"},
      {XK_Return, "It is black's turn."},
  };
  for (const auto& [key, heard] : walk) ASSERT_TRUE(run.press_and_hear(key, heard)) << heard << "\n" << run.story();
  // The built-in opponent answers on its own.
  ASSERT_TRUE(run.hears("It is white's turn.")) << run.story();

  // Everything said from the first square on, in order and nothing between.
  const std::vector<std::string> expected = {
      "a1: white rook",
      "a1: white rook",
      "a2: white pawn",
      "b2: white pawn",
      "c2: white pawn",
      "d2: white pawn",
      "e2: white pawn",
      "pawn selected.",
      "e3",
      "e4",
      "pawn at e2 to e4.",
      "It is black's turn.",
  };
  const auto said = lines_of(run.speech_log());
  const auto first = std::find(said.begin(), said.end(), expected.front());
  ASSERT_GE(said.end() - first, std::ptrdiff_t(expected.size())) << run.story();
  EXPECT_EQ(std::vector<std::string>(first, first + std::ptrdiff_t(expected.size())), expected) << run.story();
  // The tap at the edge, the pick-up and the move.
  const auto cues = cues_of(run.sound_log());
  ASSERT_GE(cues.size(), 3u) << run.story();
  EXPECT_EQ(std::vector<std::string>(cues.begin(), cues.begin() + 3),
            (std::vector<std::string>{"sounds/tap.ogg", "sounds/select.ogg", "sounds/select.ogg"}));

  run.expect_clean_exit([&] { run.display().ask_to_close(run.window()); });
}

// A speech server that has hung, or none at all: the main menu comes all the
// same, the player is told once why there is no speech (the message box is
// voiced into the speech log, as "always" has it), and a game plays, heard
// in the log. A server started later is used from then on, without a restart.
TEST(WholeRun, PlaysWithAHungOrMissingSpeechServer) {
  velkaro_test::SilentSpeechServer silent;
  velkaro_test::PrivateSpeechServer later;
  later.stop();
  struct Case {
    const char* what;
    std::string address;
    const char* why;
  };
  const Case cases[] = {
      {"a server that never answers", silent.address(), "does not answer."},
      {"no server yet", later.address(), "No speech server can be reached at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto started = std::chrono::steady_clock::now();
    PlayerRun run(c.address, {.self_voicing = "always"});
    ASSERT_TRUE(run.window_up()) << run.story();
    std::cout
        << c.what << ": the main window came after "
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
        << " ms\n";
    ASSERT_TRUE(run.answer_dialog({XK_Return})) << run.story();  // why there is no speech
    const auto said = lines_of(run.speech_log());
    const std::string told = "Error! Speech is not available. ";
    const auto box = std::find_if(said.begin(), said.end(), [&](const std::string& l) { return l.starts_with(told); });
    ASSERT_NE(box, said.end()) << run.story();
    EXPECT_NE(box->find(c.why), std::string::npos) << *box;
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [&](const std::string& l) { return l.starts_with(told); }), 1);

    if (c.address == later.address()) later.restart();
    ASSERT_TRUE(run.start_offline_game(1, "a1: white rook")) << run.story();
    ASSERT_TRUE(run.play_e4()) << run.story();
    if (c.address == later.address()) {
      // Within a few seconds of the server's start the game uses it again:
      // the squares walked to are heard through it.
      for (int i = 0; i < 60 && later.said().empty(); ++i) {
        run.press_and_hear(i % 2 ? XK_Left : XK_Right, i % 2 ? "e4: white pawn" : "f4");
        std::this_thread::sleep_for(500ms);
      }
      const auto heard = later.said();
      ASSERT_FALSE(heard.empty()) << run.story();
      // What it heard is what the game said, in the same order.
      const auto logged = lines_of(run.speech_log());
      auto at = logged.begin();
      for (const auto& text : heard) {
        at = std::find_if(at, logged.end(), [&](const std::string& l) { return l == text || l == "! " + text; });
        ASSERT_NE(at, logged.end()) << text << "\n" << run.story();
      }
    }
    run.expect_clean_exit([&] { run.display().ask_to_close(run.window()); }, "Speech is not available: ");
  }
}

// The game as a player without a screen reader starts it (no session bus,
// so no accessibility bus either; no settings file, so the option is
// "automatic"): it speaks its own main menu and every question up to the
// board, as the speech log hears it.
TEST(WholeRun, WithoutAScreenReaderTheGameSpeaksItsMenus) {
  velkaro_test::PrivateSpeechServer speech;
  velkaro_test::TempFolder no_bus;
  PlayerRun run(speech.address(),
                {.self_voicing = std::nullopt,
                 .environment = {"DBUS_SESSION_BUS_ADDRESS=", "XDG_RUNTIME_DIR=" + no_bus.path().string()}});
  ASSERT_TRUE(run.window_up()) << run.story();
  ASSERT_TRUE(run.hears("Main Menu. Offline Game. 1 of 6.")) << run.story();
  ASSERT_TRUE(run.start_offline_game(1, "a1: white rook")) << run.story();
  EXPECT_EQ(lines_of(run.speech_log()), (std::vector<std::string>{
                                            "Main Menu. Offline Game. 1 of 6.",
                                            "What colour would you like to be? black. 1 of 3.",
                                            "! white. 2 of 3.",  // cutting off what went before
                                            "Mode Selection. Standard Chess. 1 of 9.",
                                            "What time control would you like? No clock. 1 of 6.",
                                            "Game info: You are white. Your move. OK.",
                                            "a1: white rook",
                                        }))
      << run.story();
  run.expect_clean_exit([&] { run.display().ask_to_close(run.window()); });
}

struct ExitWay {
  const char* name;
  // Leaves the board and closes the window; called again every few seconds
  // until the program ends.
  std::function<void(PlayerRun&)> close;
};

const ExitWay EXIT_WAYS[] = {
    {"the close box, on the board", [](PlayerRun& run) { run.display().ask_to_close(run.window()); }},
    {"Q on the board, Yes, then Exit. in the main menu",
     [](PlayerRun& run) {
       // The board asks first; the main menu follows the answer.
       run.display().give_focus(run.window());
       run.display().press_key(XK_q);
       if (run.answer_dialog({XK_Return})) run.press_in(run.window(), {XK_End, XK_Return});  // Yes; "Exit."
     }},
};

// A game played as black, the computer thinking of its first move or done
// with it: the player taps the board's edge, then closes the window.
TEST(WholeRun, ExitsCleanlyAfterACueHasPlayed) {
  velkaro_test::PrivateSpeechServer speech;
  for (const ExitWay& way : EXIT_WAYS) {
    SCOPED_TRACE(way.name);
    PlayerRun run(speech.address());
    ASSERT_TRUE(run.start_offline_game(0, "a8: black rook")) << run.story();
    ASSERT_TRUE(run.press_and_hear(XK_Left, "a8: black rook")) << run.story();
    ASSERT_TRUE(eventually([&] {
      const auto cues = cues_of(run.sound_log());
      return std::find(cues.begin(), cues.end(), "sounds/tap.ogg") != cues.end();
    })) << "no cue played:\n"
        << run.story();
    run.expect_clean_exit([&] { way.close(run); });
  }
}

// Asked to stop by the system (SIGTERM, as at log-out) or from a terminal
// (SIGINT), on the menu or on the board, the game ends at once.
TEST(WholeRun, EndsWhenTheSystemOrATerminalAsksItTo) {
  velkaro_test::PrivateSpeechServer speech;
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    PlayerRun run(speech.address());
    ASSERT_TRUE(run.start_offline_game(0, "a8: black rook")) << run.story();
    const std::optional<int> status = run.signalled(signal, 5s);
    ASSERT_TRUE(status) << "still running after the signal:\n" << run.story();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << describe(*status);
  }
}

// Started from an empty folder, the game finds its opening book (nothing
// logged) and its cues beside the program or in its installation.
TEST(WholeRun, StartedFromAnotherFolderFindsItsBookAndCues) {
  velkaro_test::PrivateSpeechServer speech;
  PlayerRun run(speech.address(), {.from = StartedFrom::another_folder});
  ASSERT_TRUE(run.start_offline_game(1, "a1: white rook")) << run.story();
  ASSERT_TRUE(run.play_e4()) << run.story();
  const auto cues = cues_of(run.sound_log());
  EXPECT_NE(std::find(cues.begin(), cues.end(), "sounds/select.ogg"), cues.end()) << run.story();
  run.expect_clean_exit([&] { run.display().ask_to_close(run.window()); });
}

// The program and its library and cues copied to a folder of their own,
// without the opening book: the game says nothing of it, logs it as a
// warning (no report carries it), and the computer plays from its search alone.
TEST(WholeRun, PlaysWithoutItsOpeningBook) {
  velkaro_test::TempFolder copy;
  const fs::path built = fs::path(VELKARO_PROGRAM).parent_path();
  fs::copy(built / "sounds", copy.path() / "sounds");
  for (const auto& entry : fs::directory_iterator(built))
    if (entry.path().filename().string().starts_with("libgame.so")) fs::copy(entry.path(), copy.path());
  const fs::path program = copy.path() / fs::path(VELKARO_PROGRAM).filename();
  fs::copy(VELKARO_PROGRAM, program);
  ASSERT_FALSE(fs::exists(copy.path() / "human.bin"));
  // The game would take the book of a Velkaro installed where the build was
  // configured to install.
  if (fs::exists(fs::path(VELKARO_INSTALLED_DATA) / "human.bin"))
    GTEST_SKIP() << "a book is installed in " << VELKARO_INSTALLED_DATA;

  velkaro_test::PrivateSpeechServer speech;
  PlayerRun run(speech.address(), {.from = StartedFrom::another_folder, .program = program});
  ASSERT_TRUE(run.start_offline_game(1, "a1: white rook")) << run.story();
  ASSERT_TRUE(run.play_e4()) << run.story();
  const auto cues = cues_of(run.sound_log());
  EXPECT_NE(std::find(cues.begin(), cues.end(), "sounds/select.ogg"), cues.end()) << run.story();
  run.expect_clean_exit([&] { run.display().ask_to_close(run.window()); },
                        "[warning] cannot open opening book 'human.bin': No such file or directory; the "
                        "computer plays without its opening book");
}

}  // namespace
