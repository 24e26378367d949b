// velkaro-engine: the built-in opponent as a UCI program.
#include <iostream>
#include <string>

#include "engine/uci_session.h"

int main() {
  std::ios::sync_with_stdio(false);
  // Every write goes through the session's one output lock, flushed; a tied
  // input would flush the output at every read, outside that lock, while the
  // search thread writes.
  std::cin.tie(nullptr);
  engine::UciSession session(std::cout);
  std::string line;
  while (std::getline(std::cin, line))
    if (!session.handle(line)) return 0;
  session.finish_perft_or_stop_search();
  return 0;
}
