// Helpers for driving the window in tests: modal dialogs answered through
// wx's testing hook (failures reported to GoogleTest), event pumping.
#pragma once

#include <gtest/gtest.h>

#include <wx/wx.h>
#include <wx/testing.h>

#include <map>
#include <string>
#include <vector>

class GtestModalHook : public wxTestingModalHook {
 public:
  using wxTestingModalHook::wxTestingModalHook;
  void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_string(); }
};
#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS GtestModalHook

// Answers a choice dialog by moving the focus to an item, then ending it.
template <class D>
class Pick : public wxExpectModalBase<D, Pick<D>> {
 public:
  explicit Pick(int item) : item_(item) {}

 protected:
  int OnInvoked(D* dialog) const override {
    EXPECT_EQ(dialog->bmenu->FocusedItem(), 0) << "opens on item 0";
    dialog->bmenu->FocusItem(item_);
    return 1;
  }

 private:
  int item_;
};

// Lets pending events, idle handlers and deferred deletions run.
inline void pump_events() {
  for (int i = 0; i < 5; ++i) {
    wxYield();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

// Pumps events until `condition` holds (true) or 10 s have passed (false):
// focus changes, for one, come from the X server in their own time.
template <class Condition>
bool pump_events_until(Condition condition) {
  for (int i = 0; i < 500 && !condition(); ++i) {
    pump_events();
    wxMilliSleep(20);
  }
  return condition();
}

// Answers every message box while it lives, without showing it: Yes to a
// question, OK otherwise (or the code given for its text), and keeps the
// texts in the order they came.
class MessageBoxAnswers : public wxModalDialogHook {
 public:
  // The question at a game's end is answered No unless a test says otherwise,
  // so a game that ends goes back to the main menu.
  MessageBoxAnswers() : answers{{"Would you like to review the game?", wxID_NO}} { Register(); }
  ~MessageBoxAnswers() override { Unregister(); }
  std::map<wxString, int> answers;  // by message text
  std::vector<std::string> shown;
  std::vector<std::string> captions;  // of the boxes shown, in the same order

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (box == nullptr) return wxID_NONE;  // other dialogs show as usual
    shown.push_back(box->GetMessage().utf8_string());
    captions.push_back(box->GetCaption().utf8_string());
    if (auto it = answers.find(box->GetMessage()); it != answers.end()) return it->second;
    return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
  }
  void Exit(wxDialog*) override {}
};
