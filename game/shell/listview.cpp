/*
 * Implements one list interface twice, on the native list control for Windows and on the data view
 * list elsewhere, chosen at compile time. Both constructors route the toolkit's activation and
 * selection events through Send, which speaks if needed and passes on a plain row index and label.
 * The shared voice_ is told of focus, moves and clearing, so that what is spoken follows what the
 * list holds. Adding entries or changing the heading measures the list again through FitToText.
 */
#include "game/shell/listview.h"

#include <algorithm>

#include "game/platform/accessible.h"
#include "game/shell/text_size.h"
#include "game/shell/voiced_controls.h"

namespace game {

wxDEFINE_EVENT(EVT_LISTVIEW_ACTIVATED, wxCommandEvent);
wxDEFINE_EVENT(EVT_LISTVIEW_SELECTED, wxCommandEvent);

// Drops a negative index, which stands for no row. A selection is offered to voice_ first, which
// may return nothing to say; the event then goes out synchronously, so handlers run before Send
// returns.
void ListView::Send(wxEventType type, int index) {
  if (index < 0) return;
  if (type == EVT_LISTVIEW_SELECTED)
    if (auto said = voice_.moved(index, ItemCount(), ItemText(index).utf8_string())) voice(*said);
  wxCommandEvent event(type, GetId());
  event.SetEventObject(this);
  event.SetInt(index);
  event.SetString(ItemText(index));
  ProcessWindowEvent(event);
}

// Sets a minimum size from the widest text and the number of entries, counting at most ten. With a
// character height of 20 a row is 30, so 30 entries ask for 12 rows, or 360, and 3 entries for 5
// rows, or 150, which the 260 DIP floor may override.
void ListView::FitToText() {
  // The heading may be drawn in a heavier face than the entries: a fifth more room.
  int widest = GetTextExtent(ColumnHeading()).x * 6 / 5;
  for (int i = 0; i < ItemCount(); ++i) widest = std::max(widest, GetTextExtent(ItemText(i)).x);
  const int row = GetCharHeight() * 3 / 2;
  const int rows = std::min(ItemCount(), 10) + 2;  // the heading and a spare row
  SetMinSize(wxSize(std::max(FromDIP(420), widest + FromDIP(48)), std::max(FromDIP(260), row * rows)));
}

// With no focused row, the entry text is empty and only the index -1 is passed, because ItemText
// needs a valid row.
void ListView::VoiceFocus() {
  const int focused = FocusedItem();
  voice(voice_.focused(ColumnHeading().utf8_string(), focused, ItemCount(),
                       focused >= 0 ? ItemText(focused).utf8_string() : std::string()));
}

#if defined(__WXMSW__)

ListView::ListView(wxWindow* parent, const wxString& question)
    : wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL) {
  // The font is set before FitToText, which measures with the current font.
  SetFont(text_font());
  InsertColumn(0, question);
  FitToText();
  SetName(question);
  Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { Send(EVT_LISTVIEW_ACTIVATED, int(e.GetIndex())); });
  Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { Send(EVT_LISTVIEW_SELECTED, int(e.GetIndex())); });
  on_focus_settled(this, [this] { VoiceFocus(); });
}
void ListView::AddItem(const wxString& label) {
  InsertItem(GetItemCount(), label);
  FitToText();
  // The column follows the minimum width that FitToText has just set, less 8 DIP, so this order
  // matters.
  SetColumnWidth(0, GetMinSize().x - FromDIP(8));
}
void ListView::AddItems(const wxArrayString& labels) {
  for (const wxString& label : labels) InsertItem(GetItemCount(), label);
  FitToText();
  SetColumnWidth(0, GetMinSize().x - FromDIP(8));
}
int ListView::ItemCount() const { return GetItemCount(); }
wxString ListView::ItemText(int index) const { return GetItemText(index); }
void ListView::FocusItem(int index) { Focus(index); }
void ListView::SelectItem(int index) { Select(index); }
int ListView::FocusedItem() const { return int(GetFocusedItem()); }
// Starting from -1 makes the search include row 0.
int ListView::SelectedItem() const { return int(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)); }
wxString ListView::ColumnHeading() const {
  wxListItem column;
  // The mask selects which fields GetColumn fills in; without it the text would not be asked for.
  column.SetMask(wxLIST_MASK_TEXT);
  GetColumn(0, column);
  return column.GetText();
}
void ListView::Clear() {
  DeleteAllItems();
  voice_.refilled();
}
void ListView::SetHeading(const wxString& question) {
  wxListItem column;
  column.SetMask(wxLIST_MASK_TEXT);
  column.SetText(question);
  SetColumn(0, column);
  SetName(question);
  FitToText();
}

#else

ListView::ListView(wxWindow* parent, const wxString& question)
    : wxDataViewListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxDV_SINGLE) {
  SetFont(text_font());
  AppendTextColumn(question, wxDATAVIEW_CELL_INERT, wxCOL_WIDTH_AUTOSIZE);
  // SetHeading works on column 0, so the column must be appended first; it also sizes the list.
  SetHeading(question);
  Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED,
       [this](wxDataViewEvent& e) { Send(EVT_LISTVIEW_ACTIVATED, ItemToRow(e.GetItem())); });
  Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent& e) {
    // The selection can change to nothing, and the event then carries an invalid item that has no
    // row.
    if (e.GetItem().IsOk()) Send(EVT_LISTVIEW_SELECTED, ItemToRow(e.GetItem()));
  });
  on_focus_settled(this, [this] { VoiceFocus(); });
}
void ListView::AddItem(const wxString& label) {
  // A row is a vector with one value per column, so a single value matches the single column.
  wxVector<wxVariant> row;
  row.push_back(wxVariant(label));
  AppendItem(row);
  FitToText();
}
void ListView::AddItems(const wxArrayString& labels) {
  for (const wxString& label : labels) {
    wxVector<wxVariant> row;
    row.push_back(wxVariant(label));
    AppendItem(row);
  }
  FitToText();
}
int ListView::ItemCount() const { return GetItemCount(); }
wxString ListView::ItemText(int index) const { return GetTextValue(unsigned(index), 0); }
void ListView::FocusItem(int index) { SetCurrentItem(RowToItem(index)); }
void ListView::SelectItem(int index) { SelectRow(unsigned(index)); }
int ListView::FocusedItem() const {
  wxDataViewItem item = GetCurrentItem();
  return item.IsOk() ? ItemToRow(item) : -1;
}
int ListView::SelectedItem() const { return GetSelectedRow(); }
wxString ListView::ColumnHeading() const { return GetColumn(0)->GetTitle(); }
void ListView::Clear() {
  DeleteAllItems();
  voice_.refilled();
}
void ListView::SetHeading(const wxString& question) {
  GetColumn(0)->SetTitle(question);
  SetName(question);
  set_accessible_name(this, question);
  FitToText();
}

#endif

}  // namespace game
