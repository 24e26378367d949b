// code_sweep: how long the sweep of a dead process's codes holds a worker.
//
// Fills the code bucket of a NATS server with N games of one node, then
// times the one read of the whole bucket that a sweep makes, and the
// deletions at the revision read that follow it, as a sweep after that
// node's death would. It writes the bucket `velkaro-codes` of the server it
// is given: run it on a throwaway one,
//
//   nats-server -a 127.0.0.1 -p 4333 -js -sd /tmp/sweep-store &
//   build/bin/code_sweep nats://127.0.0.1:4333 10000
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/nats_exchange.h"

using namespace server;
using Seconds = std::chrono::duration<double>;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: code_sweep NATS_URL CODES\n");
    return 2;
  }
  const long codes = std::strtol(argv[2], nullptr, 10);
  std::string why;
  auto none = [](std::string) {};
  auto store = NatsExchange::connect(
      argv[1], "sweep", none, none, [](std::string, std::string) {}, &why);
  if (!store || codes <= 0 || codes > 900000) {
    std::fprintf(stderr, "code_sweep: %s\n", store ? "CODES is 1 to 900000" : why.c_str());
    return 1;
  }
  auto clock = std::chrono::steady_clock::now;
  auto start = clock();
  for (long i = 0; i < codes; ++i) {
    auto code = std::to_string(100000 + i);
    if (store->create(code, "deadnode " + std::to_string(i) + " deadnode " + std::to_string(i + 1)).put != Put::Done) {
      std::fprintf(stderr, "code_sweep: code %s not made (is the bucket empty?)\n", code.c_str());
      return 1;
    }
  }
  Seconds filled = clock() - start;
  start = clock();
  auto all = store->list();
  Seconds read = clock() - start;
  if (!all || static_cast<long>(all->size()) != codes) {
    std::fprintf(stderr, "code_sweep: the bucket read %s\n", all ? "held other codes" : "failed");
    return 1;
  }
  start = clock();
  long freed = 0;
  for (const auto& [code, entry] : *all) freed += store->erase(code, entry.revision) == Put::Done;
  Seconds erased = clock() - start;
  std::printf("codes %ld: made in %.2f s (%.0f us each); bucket read in %.3f s; %ld deleted in %.2f s (%.0f us each)\n",
              codes, filled.count(), 1e6 * filled.count() / codes, read.count(), freed, erased.count(),
              1e6 * erased.count() / codes);
  return freed == codes ? 0 : 1;
}
