// The real velkaro-engine process, talked to through pipes as a GUI does: the
// input stays open, so every answer must come (and be flushed) on its own.
#include <gtest/gtest.h>

#include <boost/process.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bp = boost::process;
using namespace std::chrono_literals;

namespace {

class EngineProcess {
 public:
  EngineProcess() : child_(VELKARO_ENGINE, bp::std_in < in_, bp::std_out > out_) {
    reader_ = std::thread([this] {
      for (std::string line; std::getline(out_, line);) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        arrived_.notify_all();
      }
      std::lock_guard lock(mutex_);
      ended_ = true;
      arrived_.notify_all();
    });
  }
  ~EngineProcess() {
    if (child_.running()) child_.terminate();
    reader_.join();
  }

  void send(const std::string& line) { in_ << line << std::endl; }

  // The lines the engine writes up to and including one that starts with
  // `last`; an empty list if that line does not come within two seconds.
  std::vector<std::string> read_until(const std::string& last) {
    std::vector<std::string> got;
    std::unique_lock lock(mutex_);
    auto deadline = std::chrono::steady_clock::now() + 2s;
    for (;;) {
      if (!arrived_.wait_until(lock, deadline, [this] { return !lines_.empty() || ended_; })) return {};
      if (lines_.empty()) return {};
      got.push_back(lines_.front());
      lines_.pop_front();
      if (got.back().rfind(last, 0) == 0) return got;
    }
  }

  bool ends_within(std::chrono::milliseconds wait) {
    auto until = std::chrono::steady_clock::now() + wait;
    while (child_.running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    if (child_.running()) return false;
    child_.wait();
    return child_.exit_code() == 0;
  }

 private:
  bp::opstream in_;
  bp::ipstream out_;
  bp::child child_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::string> lines_;
  bool ended_ = false;
};

TEST(EngineProcess, RejectedPositionAndSearchesAnswerBestmoveAtOnce) {
  EngineProcess engine;
  engine.send("uci");
  ASSERT_FALSE(engine.read_until("uciok").empty());
  struct {
    std::vector<const char*> send;
    std::vector<std::string> answer;  // whole lines; "info string *" stands for any info string
  } steps[] = {
      {{"position fen 8/8/8 w - - 0 1", "go infinite"},
       {"info string *", "info string no position: the last 'position' command was rejected", "bestmove 0000"}},
      {{"go perft 2"}, {"info string no position: the last 'position' command was rejected", "bestmove 0000"}},
      {{"position startpos moves e2e4", "go movetime 5000"},
       {"info string searching is not available yet; only 'go perft <depth>' is supported so far", "bestmove 0000"}},
      {{"go perft 1"}, {}},
  };
  for (const auto& step : steps) {
    for (const char* line : step.send) engine.send(line);
    std::string last = step.answer.empty() ? "Nodes searched" : step.answer.back();
    std::vector<std::string> got = engine.read_until(last);
    ASSERT_FALSE(got.empty()) << step.send.back() << ": no '" << last << "' within two seconds";
    if (step.answer.empty()) {
      EXPECT_EQ(got.back(), "Nodes searched: 20");  // the position after the rejection is played
      continue;
    }
    ASSERT_EQ(got.size(), step.answer.size()) << step.send.back();
    for (size_t i = 0; i < got.size(); ++i) {
      if (step.answer[i] == "info string *")
        EXPECT_EQ(got[i].rfind("info string ", 0), 0u) << got[i];
      else
        EXPECT_EQ(got[i], step.answer[i]) << step.send.back();
    }
  }
  engine.send("quit");
  EXPECT_TRUE(engine.ends_within(2000ms));
}

}  // namespace
