// Velkaro: the program the player starts.
#include "launcher/launcher.h"
#include "reporter/error_reporter.h"

int main() {
  reporter::init_logging(reporter::default_log_path());
  return launcher::run(launcher::load_real_platform);
}
