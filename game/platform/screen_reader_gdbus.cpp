// The accessibility bus's word on screen readers: org.a11y.Bus on the session
// bus keeps the property ScreenReaderEnabled (interface org.a11y.Status),
// which a screen reader such as Orca sets while it runs. Read once at start,
// then followed through PropertiesChanged; the signals arrive on the event
// thread, through the GLib main loop the toolkit runs.
#include <gio/gio.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/platform/screen_reader.h"

namespace game {

namespace {

constexpr const char* BUS_NAME = "org.a11y.Bus";
constexpr const char* BUS_PATH = "/org/a11y/bus";
constexpr const char* STATUS_INTERFACE = "org.a11y.Status";
constexpr const char* PROPERTY = "ScreenReaderEnabled";
constexpr const char* PROPERTIES_INTERFACE = "org.freedesktop.DBus.Properties";
// The bus answers a local call at once; a hung one does not hold up the start.
constexpr int CALL_TIMEOUT_MS = 500;

// A session bus that is there already: with no address GIO would try to
// start one of its own.
bool session_bus_known() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime != nullptr && *runtime != '\0' &&
         std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

class AccessibilityBusStatus : public ScreenReaderStatus {
 public:
  AccessibilityBusStatus() {
    if (!session_bus_known()) return;
    connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (connection_ == nullptr) return;
    cancel_ = g_cancellable_new();
    // Asked without starting the accessibility bus: not there, no screen reader.
    if (GVariant* reply =
            g_dbus_connection_call_sync(connection_, BUS_NAME, BUS_PATH, PROPERTIES_INTERFACE, "Get",
                                        g_variant_new("(ss)", STATUS_INTERFACE, PROPERTY), G_VARIANT_TYPE("(v)"),
                                        G_DBUS_CALL_FLAGS_NO_AUTO_START, CALL_TIMEOUT_MS, nullptr, nullptr)) {
      take(reply);
      g_variant_unref(reply);
    }
    changes_ =
        g_dbus_connection_signal_subscribe(connection_, nullptr, PROPERTIES_INTERFACE, "PropertiesChanged", BUS_PATH,
                                           STATUS_INTERFACE, G_DBUS_SIGNAL_FLAGS_NONE, on_changed, this, nullptr);
    watch_ = g_bus_watch_name_on_connection(connection_, BUS_NAME, G_BUS_NAME_WATCHER_FLAGS_NONE, on_appeared,
                                            on_vanished, this, nullptr);
  }
  ~AccessibilityBusStatus() override {
    if (watch_ != 0) g_bus_unwatch_name(watch_);
    if (changes_ != 0) g_dbus_connection_signal_unsubscribe(connection_, changes_);
    if (cancel_ != nullptr) {
      g_cancellable_cancel(cancel_);  // a reply still on its way finds this object gone
      g_object_unref(cancel_);
    }
    if (connection_ != nullptr) g_object_unref(connection_);
  }
  AccessibilityBusStatus(const AccessibilityBusStatus&) = delete;
  AccessibilityBusStatus& operator=(const AccessibilityBusStatus&) = delete;

  bool running() override { return running_; }

 private:
  // A reply "(v)" holding the property's value.
  void take(GVariant* reply) {
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) running_ = g_variant_get_boolean(value);
    g_variant_unref(value);
  }

  void ask() {
    g_dbus_connection_call(connection_, BUS_NAME, BUS_PATH, PROPERTIES_INTERFACE, "Get",
                           g_variant_new("(ss)", STATUS_INTERFACE, PROPERTY), G_VARIANT_TYPE("(v)"),
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, CALL_TIMEOUT_MS, cancel_, on_reply, this);
  }

  static void on_reply(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply == nullptr) {
      // Cancelled: the object is gone. Any other failure leaves the value as it was.
      g_error_free(error);
      return;
    }
    static_cast<AccessibilityBusStatus*>(data)->take(reply);
    g_variant_unref(reply);
  }

  static void on_changed(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer data) {
    auto* self = static_cast<AccessibilityBusStatus*>(data);
    // Only the accessibility bus itself speaks for it.
    if (self->owner_.empty() || sender == nullptr || self->owner_ != sender) return;
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
    GVariant* changed = nullptr;
    const gchar** invalidated = nullptr;
    g_variant_get(parameters, "(&s@a{sv}^a&s)", nullptr, &changed, &invalidated);
    gboolean value = FALSE;
    if (g_variant_lookup(changed, PROPERTY, "b", &value)) {
      self->running_ = value;
    } else {
      for (const gchar** name = invalidated; *name != nullptr; ++name)
        if (std::strcmp(*name, PROPERTY) == 0) self->ask();
    }
    g_variant_unref(changed);
    g_free(invalidated);
  }

  static void on_appeared(GDBusConnection*, const gchar*, const gchar* owner, gpointer data) {
    auto* self = static_cast<AccessibilityBusStatus*>(data);
    self->owner_ = owner;
    self->ask();
  }

  static void on_vanished(GDBusConnection*, const gchar*, gpointer data) {
    auto* self = static_cast<AccessibilityBusStatus*>(data);
    self->owner_.clear();
    self->running_ = false;
  }

  GDBusConnection* connection_ = nullptr;
  GCancellable* cancel_ = nullptr;
  guint changes_ = 0, watch_ = 0;
  std::string owner_;  // the accessibility bus's unique name while it runs
  bool running_ = false;
};

}  // namespace

std::unique_ptr<ScreenReaderStatus> open_screen_reader_status() { return std::make_unique<AccessibilityBusStatus>(); }

}  // namespace game
