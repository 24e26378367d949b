// EngineProcess on Boost.Process. Everything that differs between operating
// systems is here; the POSIX parts are marked, and a Windows build starts
// engines without a console window of their own.
#include "game/platform/engine_process.h"
#include "game/platform/engine_output_lines.h"

#include <boost/process.hpp>
#include <boost/process/extend.hpp>
#include <filesystem>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <boost/process/windows.hpp>
#else
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace bp = boost::process;

namespace game {

namespace {

#ifndef _WIN32
// A write to a pipe that nobody reads raises SIGPIPE, whose default action
// would end the whole game. While a guard lives the signal is held back for
// this thread, and one the write raised is taken off before it is let through.
class HeldSigpipe {
 public:
  HeldSigpipe() {
    sigemptyset(&sigpipe_);
    sigaddset(&sigpipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &sigpipe_, &previous_);
  }
  ~HeldSigpipe() {
    if (!was_pending_) {
      timespec no_wait{0, 0};
      sigtimedwait(&sigpipe_, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  HeldSigpipe(const HeldSigpipe&) = delete;
  HeldSigpipe& operator=(const HeldSigpipe&) = delete;

 private:
  sigset_t sigpipe_, previous_;
  bool was_pending_ = false;
};

void add_fd_flag(int fd, int get, int set, int flag) {
  if (fd != -1) ::fcntl(fd, set, ::fcntl(fd, get) | flag);
}
#endif

}  // namespace

struct EngineProcess::Impl {
  bp::pipe to_engine, from_engine;
  bp::group group;  // the engine and whatever it starts, ended together
  bp::child child;
  bool reaped = false;
  std::string unread;  // output read but not yet handed on as lines
  bool output_ended = false;
};

EngineProcess::EngineProcess(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

EngineProcess::~EngineProcess() { terminate(); }

std::unique_ptr<EngineProcess> EngineProcess::start(const std::string& path, std::string* why) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return std::unique_ptr<EngineProcess>();
  };
  if (path.empty()) return fail("no program was named");
  std::error_code fs_error;
  const fs::path program = fs::absolute(path, fs_error);
  if (fs_error || !fs::is_regular_file(program, fs_error)) return fail(path + " is no program file");
#ifndef _WIN32
  if (::access(program.c_str(), X_OK) != 0) return fail(path + " is not executable");
#endif
  try {
    auto impl = std::make_unique<Impl>();
#ifndef _WIN32
    // Our ends of the pipes stay out of every program started later (another
    // engine holding this one's input open would keep it from ever ending);
    // the engine's ends are copied onto its standard input and output, which
    // keep no such flag. A write into a full pipe fails instead of waiting
    // for an engine that no longer reads.
    for (const bp::pipe* p : {&impl->to_engine, &impl->from_engine}) {
      add_fd_flag(p->native_source(), F_GETFD, F_SETFD, FD_CLOEXEC);
      add_fd_flag(p->native_sink(), F_GETFD, F_SETFD, FD_CLOEXEC);
    }
    add_fd_flag(impl->to_engine.native_sink(), F_GETFL, F_SETFL, O_NONBLOCK);
#endif
    // When the program could not be executed after the fork, its short-lived
    // child has exited by now; Boost.Process does not reap it, so it is reaped here.
    auto reap_failed_start = [](auto& exec, const std::error_code&) {
#ifndef _WIN32
      if (exec.pid > 0) {
        ::kill(exec.pid, SIGKILL);
        int status = 0;
        while (::waitpid(exec.pid, &status, 0) == -1 && errno == EINTR) {
        }
      }
#else
      (void)exec;
#endif
    };
    std::error_code launch_error;
    impl->child = bp::child(bp::exe = program.string(), bp::start_dir = program.parent_path().string(),
                            bp::std_in<impl->to_engine, bp::std_out> impl->from_engine, bp::std_err > bp::null,
                            impl->group, launch_error, bp::extend::on_error = reap_failed_start
#ifdef _WIN32
                            ,
                            bp::windows::create_no_window
#endif
    );
    if (launch_error || !impl->child.valid()) return fail(path + " could not be started: " + launch_error.message());
    return std::unique_ptr<EngineProcess>(new EngineProcess(std::move(impl)));
  } catch (const std::exception& e) {
    return fail(path + " could not be started: " + e.what());
  }
}

bool EngineProcess::write_line(std::string_view line) {
  if (impl_->to_engine.native_sink() == -1) return false;
  std::string text(line);
  text += '\n';
#ifndef _WIN32
  HeldSigpipe held;
#endif
  try {
    const char* next = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      int written = impl_->to_engine.write(next, static_cast<int>(left));
      if (written <= 0) return false;
      next += written;
      left -= static_cast<std::size_t>(written);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<std::string> EngineProcess::read_line() {
  return next_output_line(impl_->unread, impl_->output_ended, [this](char* buffer, std::size_t size) -> std::size_t {
    try {
      const int got = impl_->from_engine.read(buffer, static_cast<int>(size));
      return got > 0 ? static_cast<std::size_t>(got) : 0;
    } catch (const std::exception&) {
      return 0;
    }
  });
}

void EngineProcess::close_input() {
  impl_->to_engine.close();  // only our end is still open
}

bool EngineProcess::wait_for_exit(std::chrono::milliseconds limit) {
  // Asked again and again rather than with child::wait_for, which takes over
  // the program's SIGCHLD handling while it waits.
  const auto until = std::chrono::steady_clock::now() + limit;
  while (running()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void EngineProcess::terminate() {
  std::error_code ignored;
  if (impl_->group.valid()) impl_->group.terminate(ignored);
  if (impl_->reaped) return;
#ifndef _WIN32
  // child::terminate only looks once whether the killed program has ended,
  // which leaves a zombie; this waits for it.
  ::kill(impl_->child.id(), SIGKILL);
  int status = 0;
  while (::waitpid(impl_->child.id(), &status, 0) == -1 && errno == EINTR) {
  }
#else
  impl_->child.terminate(ignored);
#endif
  forget_child();
}

void EngineProcess::forget_child() {
  // Once reaped, its number may be given to another process, which the
  // child's own clean-up must never touch.
  impl_->reaped = true;
  impl_->child.detach();
}

int EngineProcess::pid() const { return impl_->child.id(); }

bool EngineProcess::running() {
  if (impl_->reaped) return false;
  std::error_code ignored;
  if (impl_->child.running(ignored)) return true;
  forget_child();  // running() reaped it
  return false;
}

}  // namespace game
