// Velkaro: the program the player starts.
#include "game/platform/platform.h"
#include "launcher/launcher.h"
#include "reporter/error_reporter.h"

int main() {
  reporter::init_logging(reporter::default_log_path());
  return launcher::run(game::open_platform);
}
