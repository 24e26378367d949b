// Whether a screen reader runs, as the game learns it on Linux: the
// accessibility bus's ScreenReaderEnabled property, read at start and followed
// as it changes. The bus cases run under with_a11y_bus.sh, whose bus starts as
// beside a screen reader (the property true); without a session bus there is
// no screen reader.
#include <X11/keysym.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gio/gio.h>

#include "game/platform/screen_reader.h"
#include "game/shell/self_voicing.h"
#include "key_script.h"
#include "window_fixture.h"

using namespace game;
using namespace game_test;

namespace {

bool on_accessibility_bus() { return std::getenv("VELKARO_EXPECT_A11Y_BUS") != nullptr; }

// Sets the property as a screen reader starting or quitting does.
void set_screen_reader_enabled(bool enabled) {
  GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  ASSERT_NE(session, nullptr);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
      g_variant_new("(ssv)", "org.a11y.Status", "ScreenReaderEnabled", g_variant_new_boolean(enabled)), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  g_object_unref(session);
  ASSERT_NE(reply, nullptr) << error->message;
  g_variant_unref(reply);
}

// Keeps an environment variable set to `value` while it lives.
class EnvironmentSetting {
 public:
  EnvironmentSetting(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) before_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvironmentSetting() {
    if (before_)
      setenv(name_, before_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(ScreenReaderStatus, NoSessionBusMeansNoScreenReader) {
  const auto empty = std::filesystem::temp_directory_path() / ("velkaro-no-bus-" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  {
    EnvironmentSetting address("DBUS_SESSION_BUS_ADDRESS", "");
    EnvironmentSetting runtime("XDG_RUNTIME_DIR", empty.string());
    EXPECT_FALSE(open_screen_reader_status()->running());
  }
  std::filesystem::remove_all(empty);
}

// The window with the real status.
struct ScreenReaderOnBus : Window {
  std::unique_ptr<ScreenReaderStatus> status;
  void before_window() override {
    status = open_screen_reader_status();
    set_screen_reader_status(status.get());
  }
  void TearDown() override {
    Window::TearDown();
    set_screen_reader_status(nullptr);
    status.reset();
  }
};

TEST_F(ScreenReaderOnBus, FollowsTheAccessibilityBus) {
  if (!on_accessibility_bus()) GTEST_SKIP() << "runs beside the accessibility bus (with_a11y_bus.sh)";
  EXPECT_TRUE(status->running());  // read at start
  set_screen_reader_enabled(false);
  EXPECT_TRUE(pump_events_until([&] { return !status->running(); }));
  set_screen_reader_enabled(true);
  EXPECT_TRUE(pump_events_until([&] { return status->running(); }));
}

// The menu is left to the screen reader until it quits.
TEST_F(ScreenReaderOnBus, TheMenuIsLeftToTheReaderUntilItQuits) {
  if (!on_accessibility_bus()) GTEST_SKIP() << "runs beside the accessibility bus (with_a11y_bus.sh)";
  const auto main_window = [this]() -> wxTopLevelWindow* { return alive ? win : nullptr; };
  const auto at = [this](int entry) {
    return
        [this, entry] { return win->menu && win->menu->FocusedItem() == entry && wxWindow::FindFocus() == win->menu; };
  };
  KeyScript keys;
  keys.then("Down beside the reader", main_window, at(0), XK_Down)
      .then(
          "the reader quits, Down", main_window,
          [&] {
            if (!at(1)()) return false;
            set_screen_reader_enabled(false);
            return pump_events_until([&] { return !status->running(); });
          },
          XK_Down)
      .then("heard", nullptr, [this] { return !platform->speech->said.empty(); });
  ASSERT_TRUE(keys.run()) << "stuck at: " << keys.stuck();
  ASSERT_EQ(platform->speech->said.size(), 1u);
  EXPECT_EQ(platform->speech->said[0].text, "Load Game. 3 of 6.");
  set_screen_reader_enabled(true);
}

}  // namespace
