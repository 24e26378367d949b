#include <gtk/gtk.h>

#include <cstdlib>

#include "game/platform/high_contrast.h"

namespace game {

// GTK_THEME overrides the theme of the settings, as GTK itself does.
bool system_high_contrast() {
  if (const char* forced = std::getenv("GTK_THEME"); forced && *forced) return names_high_contrast_theme(forced);
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return false;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-theme-name", &theme, nullptr);
  const bool high = theme != nullptr && names_high_contrast_theme(theme);
  g_free(theme);
  return high;
}

}  // namespace game
