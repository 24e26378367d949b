/*
 * Watches and drives other programs' windows over a single Xlib connection, which an X11Display
 * opens on construction and closes on destruction. The lookups read the window tree from the root
 * and return a window id, or 0 when nothing matches, and that id is what the close and focus
 * methods take. Xlib buffers requests on the client side, so the methods that act on a window or
 * the keyboard flush or sync before they return.
 */
#include "x11_windows.h"

#include <stdexcept>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace game_test {

namespace {

std::string title_of(Display* display, Window window) {
  // _NET_WM_NAME (UTF-8) as GTK sets it, else the older WM_NAME.
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // A missing property also gives Success but leaves data null, and one of another type comes back
  // with no items; both fall through to WM_NAME. The length counts 32-bit units, so at most 4096
  // bytes are read.
  if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (!title.empty()) return title;
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

// Depth-first: a child's own title is tested before its children. The root's children are depth 0
// and recursion stops at 3, so four levels below the root are searched. A window that is not
// viewable is skipped with its subtree, since nothing under it can be viewable.
Window find_in(Display* display, Window parent, const std::string& title, int depth) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  // Copied so that Xlib's array is freed before the loop can return early.
  std::vector<Window> all(children, children + count);
  if (children != nullptr) XFree(children);
  for (Window child : all) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, child, &attributes) || attributes.map_state != IsViewable) continue;
    if (title_of(display, child) == title) return child;
    if (depth < 3)
      if (Window found = find_in(display, child, title, depth + 1)) return found;
  }
  return 0;
}

}  // namespace

X11Display::X11Display() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
}

X11Display::~X11Display() { XCloseDisplay(display_); }

unsigned long X11Display::find_window(const std::string& title) {
  XSync(display_, False);
  return find_in(display_, DefaultRootWindow(display_), title, 0);
}

// Unlike find_in, this checks only the root's direct children.
unsigned long X11Display::find_dialog_of(unsigned long owner) {
  XSync(display_, False);
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &up, &children, &count)) return 0;
  std::vector<Window> all(children, children + count);
  if (children != nullptr) XFree(children);
  for (Window child : all) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, child, &attributes) || attributes.map_state != IsViewable) continue;
    Window over = 0;
    if (XGetTransientForHint(display_, child, &over) && over == owner) return child;
  }
  return 0;
}

void X11Display::ask_to_close(unsigned long window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window. The flush does not wait for an answer, so the window may still be open on return.
  XSendEvent(display_, window, False, NoEventMask, &message);
  XFlush(display_);
}

void X11Display::give_focus(unsigned long window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

unsigned long X11Display::focus() {
  Window focused = 0;
  int revert = 0;
  XGetInputFocus(display_, &focused, &revert);
  return focused;
}

}  // namespace game_test

namespace game_test {

// Held keys go down in order and come up in reverse: Control and Shift around Tab end with Tab up,
// Shift up, Control up. A keysym gives only its key, so a capital letter needs Shift in held.
void X11Display::press_key(unsigned long keysym, const std::vector<unsigned long>& held) {
  const auto code_of = [this](unsigned long sym) {
    const KeyCode code = XKeysymToKeycode(display_, sym);
    if (code == 0) throw std::runtime_error("no key for keysym " + std::to_string(sym));
    return code;
  };
  for (unsigned long sym : held) XTestFakeKeyEvent(display_, code_of(sym), True, CurrentTime);
  XTestFakeKeyEvent(display_, code_of(keysym), True, CurrentTime);
  XTestFakeKeyEvent(display_, code_of(keysym), False, CurrentTime);
  for (auto sym = held.rbegin(); sym != held.rend(); ++sym)
    XTestFakeKeyEvent(display_, code_of(*sym), False, CurrentTime);
  XSync(display_, False);
}

ScreenImage X11Display::grab_screen() {
  ScreenImage image;
  const ::Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, root, &attributes)) return image;
  XImage* shot = XGetImage(display_, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!shot) return image;
  image.width = attributes.width;
  image.height = attributes.height;
  image.pixels.reserve(std::size_t(image.width) * image.height);
  // Row by row, so pixel (x, y) lands at index y * width + x.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.pixels.push_back(std::uint32_t(XGetPixel(shot, x, y) & 0xFFFFFF));
  XDestroyImage(shot);
  return image;
}

}  // namespace game_test
