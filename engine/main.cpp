// velkaro-engine: the built-in opponent as a UCI program.
#include <iostream>
#include <string>

#include "engine/uci_session.h"

int main() {
  std::ios::sync_with_stdio(false);
  engine::UciSession session(std::cout);
  std::string line;
  while (std::getline(std::cin, line))
    if (!session.handle(line)) break;
  return 0;
}
