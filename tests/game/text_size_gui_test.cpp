// Every list and dialog of the game sized to its text at every text size:
// no question, heading or entry is cut off, at the largest size too. Each is
// kept as a screenshot (VELKARO_SCREENSHOTS, or "screenshots") for a person
// to look at.

#include <wx/image.h>
#include <wx/stattext.h>

#include "game/shell/dialogs.h"
#include "game/shell/listview.h"
#include "game/shell/option_rows.h"
#include "game/shell/text_size.h"
#include "window_fixture.h"
#include "screenshots.h"

using namespace game;
using namespace game_test;

namespace {

void keep_window_screenshot(wxWindow* window, const std::string& name) {
  window->Update();
  pump_events();
  keep_screenshot(grab_screen(), window->GetScreenRect(), name);
}

// The heading and every entry fit the list's width in the list's own font.
::testing::AssertionResult fits(const ListView& list) {
  const int room = list.GetClientSize().x;
  std::vector<wxString> texts{list.ColumnHeading()};
  for (int i = 0; i < list.ItemCount(); ++i) texts.push_back(list.ItemText(i));
  for (const wxString& text : texts) {
    const int needs = list.GetTextExtent(text).x;
    if (needs > room)
      return ::testing::AssertionFailure() << "'" << text.utf8_string() << "' needs " << needs << " pixels of " << room;
  }
  if (list.GetFont().GetPointSize() != text_font().GetPointSize())
    return ::testing::AssertionFailure() << "the list's font is " << list.GetFont().GetPointSize() << " points";
  return ::testing::AssertionSuccess();
}

const char* name_of(TextSize size) {
  return size == TextSize::Normal ? "normal" : size == TextSize::Large ? "large" : "extra-large";
}

}  // namespace

TEST_F(Window, EveryChoiceDialogFitsItsTextAtEveryTextSize) {
  g.pieces = {chess::make_piece(chess::BLACK, chess::KNIGHT), chess::make_piece(chess::BLACK, chess::QUEEN)};
  for (TextSize size : {TextSize::Normal, TextSize::Large, TextSize::ExtraLarge}) {
    SCOPED_TRACE(name_of(size));
    g.options.text_size = size;
    wxArrayString long_values;
    long_values.Add("phonetically (alpha, bravo, charlie)");
    long_values.Add("tournament names (Anna, Bella, Cesar)");
    struct Shown {
      const char* name;
      ChoiceDialog* dialog;
    } dialogs[] = {
        {"colour", new ccolor},
        {"variant", new modedialog},
        {"time control", new timecontroldialog},
        {"promotion", new piecedialog(true, true)},
        {"drop", new cpiece},
        {"option", new optiondialog("How square letters are spoken?", long_values, 1)},
    };
    for (const Shown& shown : dialogs) {
      SCOPED_TRACE(shown.name);
      shown.dialog->Show();
      pump_events();
      EXPECT_TRUE(fits(*shown.dialog->bmenu));
      EXPECT_GE(shown.dialog->GetClientSize().x, shown.dialog->bmenu->GetMinSize().x);
      keep_window_screenshot(shown.dialog, std::string("dialog-") + shown.name + "-" + name_of(size));
      shown.dialog->Destroy();
      pump_events();
    }
    auto* prompt = new MyDialog(nullptr, "What is the address of the game server?", false);
    prompt->Show();
    pump_events();
    for (wxWindow* child : prompt->GetChildren())
      if (auto* label = dynamic_cast<wxStaticText*>(child)) {
        EXPECT_GE(label->GetSize().x, label->GetTextExtent(label->GetLabel()).x) << label->GetLabel();
        EXPECT_EQ(label->GetFont().GetPointSize(), text_font().GetPointSize());
      }
    keep_window_screenshot(prompt, std::string("dialog-prompt-") + name_of(size));
    prompt->Destroy();
    pump_events();
  }
}

// The main menu and the options list on the window itself, at the largest size.
TEST_F(Window, TheMenusFitTheirTextAtTheLargestSize) {
  g.options.text_size = TextSize::ExtraLarge;
  // The menu made again, in the new size.
  win->changescreen(&Mywin::mainmenu);
  ASSERT_TRUE(pump_events_until([this] {
    return win->menu != nullptr && win->menu->ItemCount() > 0 &&
           win->menu->GetFont().GetPointSize() == text_font().GetPointSize();
  }));
  EXPECT_TRUE(fits(*win->menu));
  keep_window_screenshot(win, "main-menu-extra-large");
  win->changescreen(&Mywin::options_screen);
  ASSERT_TRUE(pump_events_until([this] {
    return win->menu != nullptr && win->menu->ColumnHeading() == "Options." && win->menu->ItemCount() > 0;
  }));
  EXPECT_TRUE(fits(*win->menu));
  keep_window_screenshot(win, "options-extra-large");
}
