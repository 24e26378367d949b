#include "key_script.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include "x11_windows.h"

namespace game_test {

namespace {

unsigned long xid_of(wxTopLevelWindow* window) {
  GtkWidget* widget = window->GetHandle();
  GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
  return gdk ? GDK_WINDOW_XID(gdk) : 0;
}

// Ends every modal dialog, so that a script that gave up can leave its loop.
void end_modal_dialogs() {
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
}

}  // namespace

KeyScript::KeyScript() : display_(std::make_unique<X11Display>()) {}
KeyScript::~KeyScript() = default;

KeyScript& KeyScript::then(std::string what, std::function<wxTopLevelWindow*()> window, std::function<bool()> ready,
                           unsigned long keysym, std::vector<unsigned long> held) {
  steps_.push_back({std::move(what), std::move(window), std::move(ready), keysym, std::move(held)});
  return *this;
}

bool KeyScript::run(std::chrono::seconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  std::size_t next = 0;
  bool gave_up = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    const bool finished = next == steps_.size() || gave_up;
    if (finished) {
      if (wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop())
        wxTheApp->ExitMainLoop();
      else
        end_modal_dialogs();
      return;
    }
    if (std::chrono::steady_clock::now() > give_up) {
      gave_up = true;
      stuck_ = steps_[next].what;
      return;
    }
    const Step& step = steps_[next];
    if (step.keysym != 0) {
      wxTopLevelWindow* window = step.window();
      const unsigned long xid = window ? xid_of(window) : 0;
      if (xid == 0) return;
      if (display_->focus() != xid) {
        // What a window manager would do (there is none on the test display),
        // and what wxUIActionSimulator does before it presses keys.
        display_->give_focus(xid);
        return;
      }
    }
    if (!step.ready()) return;
    if (step.keysym != 0) display_->press_key(step.keysym, step.held);
    ++next;
  });
  timer.Start(20);
  // The application's own main loop, as the game runs it: what stops it
  // (such as a handler's failure that is not contained) shows here.
  wxTheApp->MainLoop();
  timer.Stop();
  if (!gave_up && next < steps_.size()) stuck_ = "the event loop ended before: " + steps_[next].what;
  return !gave_up && next == steps_.size();
}

}  // namespace game_test
