#include "game/platform/windows_speech_system.h"

#include <windows.h>

#include <ole2.h>
#include <oleauto.h>
#include <sapi.h>
#include <uiautomationcore.h>

#include <utility>
#include <vector>

namespace game {

namespace {

static_assert(sizeof(wchar_t) == 2, "Utf16Text is passed to Windows as it is");

// UiaRaiseNotificationEvent came with Windows 10 1709; mingw-w64 declares
// neither it nor its enums and has no import library for UIAutomationCore,
// and wine does not export it, so everything here is looked up at run time.
// The values are those of NotificationKind and NotificationProcessing.
// Kind "other": most of what the game says (squares, pieces, menus) does
// not report a finished action, and screen readers speak every kind alike.
constexpr int NOTIFICATION_KIND_OTHER = 4;
constexpr int NOTIFICATION_PROCESSING_ALL = 2;
constexpr int NOTIFICATION_PROCESSING_MOST_RECENT = 3;
using RaiseNotificationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
using HostProviderFromHwndFn = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using ClientsAreListeningFn = BOOL(WINAPI*)();

class Bstr {
 public:
  explicit Bstr(const Utf16Text& text) : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(value_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return value_; }

 private:
  BSTR value_;
};

template <class Fn>
Fn find(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Notifications go out on the host provider UI Automation makes for the main
// window: screen readers take notifications from any element of the
// foreground window, so the game needs no provider of its own.
class ScreenReaderNotifier {
 public:
  explicit ScreenReaderNotifier(std::function<void*()> main_window)
      : main_window_(std::move(main_window)),
        uia_(LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)),
        raise_(find<RaiseNotificationEventFn>(uia_, "UiaRaiseNotificationEvent")),
        host_provider_(find<HostProviderFromHwndFn>(uia_, "UiaHostProviderFromHwnd")),
        clients_listening_(find<ClientsAreListeningFn>(uia_, "UiaClientsAreListening")) {}
  ~ScreenReaderNotifier() {
    if (uia_) FreeLibrary(uia_);
  }
  ScreenReaderNotifier(const ScreenReaderNotifier&) = delete;
  ScreenReaderNotifier& operator=(const ScreenReaderNotifier&) = delete;

  bool notify(const Utf16Text& text, bool replace_current) {
    if (!raise_ || !host_provider_) return false;
    const HWND window = static_cast<HWND>(main_window_ ? main_window_() : nullptr);
    if (window == nullptr || !IsWindow(window)) return false;
    // Nobody would hear it (a screen reader that does not follow UI
    // Automation): the voice is better than silence.
    if (clients_listening_ && !clients_listening_()) return false;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(host_provider_(window, &provider)) || provider == nullptr) return false;
    const Bstr display(text);
    // One activity for all the game's speech, so that "most recent" replaces
    // the game's own earlier text.
    const Bstr activity(L"Velkaro.speech");
    HRESULT result = E_OUTOFMEMORY;
    if (display.get() && activity.get())
      result = raise_(provider, NOTIFICATION_KIND_OTHER,
                      replace_current ? NOTIFICATION_PROCESSING_MOST_RECENT : NOTIFICATION_PROCESSING_ALL,
                      display.get(), activity.get());
    provider->Release();
    return SUCCEEDED(result);
  }

 private:
  std::function<void*()> main_window_;
  HMODULE uia_;
  RaiseNotificationEventFn raise_;
  HostProviderFromHwndFn host_provider_;
  ClientsAreListeningFn clients_listening_;
};

class SapiVoice {
 public:
  SapiVoice() = default;
  ~SapiVoice() {
    if (voice_) voice_->Release();
    if (com_initialized_) CoUninitialize();
  }
  SapiVoice(const SapiVoice&) = delete;
  SapiVoice& operator=(const SapiVoice&) = delete;

  bool speak(const Utf16Text& text, bool purge) {
    if (!ready()) return false;
    DWORD flags = SPF_ASYNC | SPF_IS_NOT_XML;
    if (purge) flags |= SPF_PURGEBEFORESPEAK;
    return SUCCEEDED(voice_->Speak(text.c_str(), flags, nullptr));
  }

  bool set_rate(int rate) { return ready() && SUCCEEDED(voice_->SetRate(rate)); }

  bool voices(std::vector<SapiVoiceToken>* found) {
    return ready() && each_voice_token([&](ISpObjectToken* token) {
             found->push_back({attribute(token, L"Name"), attribute(token, L"Language")});
             return true;
           });
  }

  // No token is the default voice of the system's settings.
  bool set_voice(const Utf16Text& name) {
    if (!ready()) return false;
    if (name.empty()) return SUCCEEDED(voice_->SetVoice(nullptr));
    bool done = false;
    each_voice_token([&](ISpObjectToken* token) {
      if (attribute(token, L"Name") != name) return true;
      done = SUCCEEDED(voice_->SetVoice(token));
      return false;
    });
    return done;
  }

 private:
  // Made once, on the speaking thread. The GUIDs come from sapi.h through
  // __uuidof, so no SAPI library is linked. wx has already initialised COM there
  // (OleInitialize, a single-threaded apartment); this call then only adds a
  // reference, and a thread in the multithreaded apartment can use the voice
  // as it is.
  bool ready() {
    if (voice_ || tried_) return voice_ != nullptr;
    tried_ = true;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    com_initialized_ = SUCCEEDED(com);
    if (!com_initialized_ && com != RPC_E_CHANGED_MODE) return false;
    if (FAILED(CoCreateInstance(__uuidof(SpVoice), nullptr, CLSCTX_ALL, __uuidof(ISpVoice),
                                reinterpret_cast<void**>(&voice_))))
      voice_ = nullptr;
    return voice_ != nullptr;
  }

  // Calls visit(token) for each installed voice until it returns false;
  // false when the voices cannot be listed.
  template <class Visit>
  static bool each_voice_token(Visit visit) {
    ISpObjectTokenCategory* category = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(SpObjectTokenCategory), nullptr, CLSCTX_ALL, __uuidof(ISpObjectTokenCategory),
                                reinterpret_cast<void**>(&category))))
      return false;
    IEnumSpObjectTokens* tokens = nullptr;
    HRESULT result = category->SetId(SPCAT_VOICES, FALSE);
    if (SUCCEEDED(result)) result = category->EnumTokens(nullptr, nullptr, &tokens);
    category->Release();
    if (FAILED(result) || tokens == nullptr) return false;
    ISpObjectToken* token = nullptr;
    while (tokens->Next(1, &token, nullptr) == S_OK && token != nullptr) {
      const bool more = visit(token);
      token->Release();
      token = nullptr;
      if (!more) break;
    }
    tokens->Release();
    return true;
  }

  // An attribute of the voice ("Name", "Language"); empty when it has none.
  static Utf16Text attribute(ISpObjectToken* token, const wchar_t* name) {
    ISpDataKey* attributes = nullptr;
    if (FAILED(token->OpenKey(L"Attributes", &attributes)) || attributes == nullptr) return {};
    LPWSTR value = nullptr;
    Utf16Text text;
    if (SUCCEEDED(attributes->GetStringValue(name, &value)) && value != nullptr) {
      text = value;
      CoTaskMemFree(value);
    }
    attributes->Release();
    return text;
  }

  ISpVoice* voice_ = nullptr;
  bool tried_ = false;
  bool com_initialized_ = false;
};

class RealWindowsSpeechSystem : public WindowsSpeechSystem {
 public:
  explicit RealWindowsSpeechSystem(std::function<void*()> main_window) : notifier_(std::move(main_window)) {}

  // A flag Windows keeps for the session: cheap enough to ask for every text.
  bool screen_reader_running() override {
    BOOL running = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
  }
  bool notify_screen_reader(const Utf16Text& text, bool replace_current) override {
    return notifier_.notify(text, replace_current);
  }
  bool sapi_speak(const Utf16Text& text, bool purge) override { return voice_.speak(text, purge); }
  bool sapi_set_rate(int rate) override { return voice_.set_rate(rate); }
  bool sapi_voices(std::vector<SapiVoiceToken>* voices) override { return voice_.voices(voices); }
  bool sapi_set_voice(const Utf16Text& name) override { return voice_.set_voice(name); }

 private:
  ScreenReaderNotifier notifier_;
  SapiVoice voice_;
};

}  // namespace

std::unique_ptr<WindowsSpeechSystem> make_windows_speech_system(std::function<void*()> main_window) {
  return std::make_unique<RealWindowsSpeechSystem>(std::move(main_window));
}

}  // namespace game
