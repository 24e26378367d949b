// EngineProcess on Windows: CreateProcess with anonymous pipes. The engine
// runs without a console window of its own, inside a job object, so that it
// and every program it starts end together.
#include "game/platform/engine_process.h"
#include "game/platform/engine_output_lines.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

namespace game {

namespace {

constexpr DWORD PIPE_BUFFER = 1 << 16;

void close(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}

std::string last_error_text() {
  const DWORD code = GetLastError();
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 && text != nullptr ? std::string(text, length) : "error " + std::to_string(code);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

// The handles a child gets: inheritable, and closed here whatever happens.
struct ChildHandles {
  HANDLE input = nullptr, output = nullptr, error = nullptr;
  ~ChildHandles() {
    close(input);
    close(output);
    close(error);
  }
};

}  // namespace

struct EngineProcess::Impl {
  HANDLE to_engine = nullptr;    // our end of the engine's standard input
  HANDLE from_engine = nullptr;  // our end of its standard output
  HANDLE process = nullptr;
  HANDLE job = nullptr;  // the engine and whatever it starts, ended together
  DWORD id = 0;
  bool reaped = false;
  std::string unread;  // output read but not yet handed on as lines
  bool output_ended = false;

  ~Impl() {
    close(to_engine);
    close(from_engine);
    close(process);
    close(job);  // kills whatever is still in it
  }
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
  const fs::path program = fs::absolute(fs::path(std::u8string(path.begin(), path.end())), fs_error);
  if (fs_error || !fs::is_regular_file(program, fs_error)) return fail(path + " is no program file");

  auto impl = std::make_unique<Impl>();
  ChildHandles child;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!CreatePipe(&child.input, &impl->to_engine, &inheritable, PIPE_BUFFER) ||
      !CreatePipe(&impl->from_engine, &child.output, &inheritable, PIPE_BUFFER))
    return fail(path + " could not be started: " + last_error_text());
  // Our ends stay out of the engine; a write into a full pipe fails instead of
  // waiting for an engine that no longer reads.
  SetHandleInformation(impl->to_engine, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(impl->from_engine, HANDLE_FLAG_INHERIT, 0);
  DWORD no_wait = PIPE_NOWAIT;
  SetNamedPipeHandleState(impl->to_engine, &no_wait, nullptr, nullptr);
  // Its error output is thrown away, so it can never fill up and stall the engine.
  child.error =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
  if (child.error == INVALID_HANDLE_VALUE) return fail(path + " could not be started: " + last_error_text());

  // Only these three handles are inherited, even when another thread starts a
  // program at the same moment.
  HANDLE inherited[] = {child.input, child.output, child.error};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> attributes_memory(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_memory.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size))
    return fail(path + " could not be started: " + last_error_text());
  const bool listed = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                sizeof inherited, nullptr, nullptr);

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = child.input;
  startup.StartupInfo.hStdOutput = child.output;
  startup.StartupInfo.hStdError = child.error;
  startup.lpAttributeList = attributes;

  std::wstring command_line = L"\"" + program.wstring() + L"\"";
  const std::wstring folder = program.parent_path().wstring();
  PROCESS_INFORMATION started{};
  const BOOL created = listed && CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                                CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT,
                                                nullptr, folder.c_str(), &startup.StartupInfo, &started);
  const std::string system_error = created ? std::string() : last_error_text();
  DeleteProcThreadAttributeList(attributes);
  if (!created) return fail(path + " could not be started: " + system_error);

  impl->process = started.hProcess;
  impl->id = started.dwProcessId;
  impl->job = CreateJobObjectW(nullptr, nullptr);
  if (impl->job != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(impl->job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    if (!AssignProcessToJobObject(impl->job, impl->process)) close(impl->job);
  }
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  return std::unique_ptr<EngineProcess>(new EngineProcess(std::move(impl)));
}

bool EngineProcess::write_line(std::string_view line) {
  if (impl_->to_engine == nullptr) return false;
  std::string text(line);
  text += '\n';
  const char* next = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, PIPE_BUFFER));
    if (!WriteFile(impl_->to_engine, next, chunk, &written, nullptr) || written == 0) return false;
    next += written;
    left -= written;
  }
  return true;
}

std::optional<std::string> EngineProcess::read_line() {
  return next_output_line(impl_->unread, impl_->output_ended, [this](char* buffer, std::size_t size) -> std::size_t {
    DWORD got = 0;
    // Fails with a broken pipe once the engine and all it started are gone.
    if (!ReadFile(impl_->from_engine, buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
    return got;
  });
}

void EngineProcess::close_input() { close(impl_->to_engine); }

bool EngineProcess::wait_for_exit(std::chrono::milliseconds limit) {
  if (impl_->reaped) return true;
  if (WaitForSingleObject(impl_->process, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return false;
  forget_child();
  return true;
}

void EngineProcess::terminate() {
  if (impl_->job != nullptr) TerminateJobObject(impl_->job, 1);
  if (impl_->reaped) return;
  TerminateProcess(impl_->process, 1);
  WaitForSingleObject(impl_->process, 5000);
  forget_child();
}

void EngineProcess::forget_child() { impl_->reaped = true; }

int EngineProcess::pid() const { return static_cast<int>(impl_->id); }

bool EngineProcess::running() {
  if (impl_->reaped) return false;
  if (WaitForSingleObject(impl_->process, 0) == WAIT_TIMEOUT) return true;
  forget_child();
  return false;
}

}  // namespace game
