// A small Windows program that runs one piece of the reporter at a time, for
// reporter_windows_test.py to drive under wine against a loopback server:
//   post URL BODY_FILE USER_AGENT TIMEOUT_SECONDS
//       post_json() with the bytes of BODY_FILE; exit code 0 when it returned
//       true, 1 when false
//   log-path      prints default_log_path()
//   trace         prints current_stack_trace() taken inside a named function
// Exit code 2 means the arguments were wrong.
#include "reporter/error_reporter.h"
#include "reporter/http_post.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: reporter_windows_probe post URL BODY_FILE USER_AGENT TIMEOUT_SECONDS\n"
               "       reporter_windows_probe log-path\n"
               "       reporter_windows_probe trace\n");
  return 2;
}

int post(const std::string& url, const char* body_file, const std::string& agent, const char* timeout) {
  std::ifstream in(body_file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", body_file);
    return 2;
  }
  const std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return reporter::post_json(url, body, agent, std::strtol(timeout, nullptr, 10)) ? 0 : 1;
}

}  // namespace

// Kept out of line so that the trace has a frame with this name to look for.
[[gnu::noinline]] std::string reporter_probe_named_frame() {
  std::string trace = reporter::current_stack_trace();
  asm volatile("");  // no tail call: this frame stays on the stack
  return trace;
}

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "post" && argc == 6) return post(argv[2], argv[3], argv[4], argv[5]);
  if (command == "log-path" && argc == 2) {
    std::cout << reporter::default_log_path() << '\n';
    return 0;
  }
  if (command == "trace" && argc == 2) {
    std::cout << reporter_probe_named_frame();
    return 0;
  }
  return usage();
}
