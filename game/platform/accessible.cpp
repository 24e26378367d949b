/*
 * Adjusts how windows are named, described and focused for screen readers, going to GTK's
 * accessibility objects where wxWidgets runs on GTK.
 */
#include "game/platform/accessible.h"

#include <wx/weakref.h>

#if defined(__WXGTK__)
#include <gtk/gtk.h>
#include <wx/dataview.h>
#endif

namespace game {

void set_accessible_name(wxWindow* window, const wxString& name) {
#if defined(__WXGTK__)
  GtkWidget* widget = window->GetHandle();
  // The list's own handle is not the tree view inside it, so the name is put on the tree view.
  if (auto* view = dynamic_cast<wxDataViewCtrl*>(window)) widget = view->GtkGetTreeView();
  if (widget) atk_object_set_name(gtk_widget_get_accessible(widget), name.utf8_str());
#else
  window->SetName(name);
#endif
}

void mark_as_dialog(wxDialog* dialog) {
#if defined(__WXGTK__)
  if (GtkWidget* widget = dialog->GetHandle()) atk_object_set_role(gtk_widget_get_accessible(widget), ATK_ROLE_DIALOG);
#else
  (void)dialog;
#endif
}

void focus_when_activated(wxTopLevelWindow* top, wxWindow* target) {
  // The weak reference becomes null if the target is destroyed before `top`.
  wxWeakRef<wxWindow> ref(target);
  top->Bind(wxEVT_ACTIVATE, [ref](wxActivateEvent& e) {
    if (e.GetActive() && ref) ref->SetFocus();
    e.Skip();
  });
}

}  // namespace game
