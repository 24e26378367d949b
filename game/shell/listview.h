// A single-column list that screen readers can read: the question is its
// column heading and its accessible name. Native list controls only: on GTK
// wxListCtrl is drawn by wx and invisible to the accessibility bus, so there
// it is a wxDataViewListCtrl; on Windows a report-style wxListCtrl. While
// the game voices its own controls (self_voicing.h), the list says its
// question and focused entry as it takes the focus, and each entry the
// focus moves to.
#pragma once

#include <wx/wx.h>

#include "game/shell/self_voicing.h"

#if defined(__WXMSW__)
#include <wx/listctrl.h>
#else
#include <wx/dataview.h>
#endif

namespace game {

// Sent to the list's parent when an item is activated (Enter or double
// click) or selected: GetInt() is the item's index, GetString() its label.
wxDECLARE_EVENT(EVT_LISTVIEW_ACTIVATED, wxCommandEvent);
wxDECLARE_EVENT(EVT_LISTVIEW_SELECTED, wxCommandEvent);

#if defined(__WXMSW__)
using ListViewBase = wxListView;  // the native list control, with focus and selection by row
#else
using ListViewBase = wxDataViewListCtrl;
#endif

class ListView : public ListViewBase {
 public:
  ListView(wxWindow* parent, const wxString& question);

  void AddItem(const wxString& label);
  // Many entries at once, the list sized to them once: a list of thousands
  // (a file's games) fills at once, where one AddItem each measures every
  // entry again.
  void AddItems(const wxArrayString& labels);
  int ItemCount() const;
  wxString ItemText(int index) const;
  void FocusItem(int index);  // the keyboard's current item
  void SelectItem(int index);
  int FocusedItem() const;   // -1 when there is none
  int SelectedItem() const;  // -1 when there is none
  wxString ColumnHeading() const;
  // Asks another question: the column heading and the accessible name.
  void SetHeading(const wxString& question);
  void Clear();

 private:
  void Send(wxEventType type, int index);
  // Wide and tall enough for the heading and every entry in the game's text size.
  void FitToText();
  void VoiceFocus();
  ListVoice voice_;
};

}  // namespace game
