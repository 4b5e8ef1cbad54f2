#include "window/form/screen_profile.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

namespace lantavue {

namespace {

// The largest profile taken from the server, in bytes; real display profiles are a few
// kilobytes, those with large tables a few megabytes.
constexpr std::uint32_t kMostProfileBytes = 16 << 20;

template <typename Reply> struct Freed {
  Reply* reply;
  ~Freed() { std::free(reply); }
};

xcb_window_t rootWindow(xcb_connection_t* connection) {
  // The X screen the display name chooses, as the connection was made to it.
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  if (!xcb_parse_display(nullptr, &host, &display, &screen))
    screen = 0;
  std::free(host);
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen && roots.rem > 1; ++i)
    xcb_screen_next(&roots);
  return roots.rem > 0 ? roots.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The bytes of the root window's _ICC_PROFILE property, empty when it has none (or one too large
// to be a profile).
std::vector<std::uint8_t> rootWindowProfile(xcb_connection_t* connection) {
  static const char kName[] = "_ICC_PROFILE";
  const Freed<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr)};
  const xcb_window_t root = rootWindow(connection);
  if (atom.reply == nullptr || atom.reply->atom == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
    return {};
  const Freed<xcb_get_property_reply_t> property{
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, root, atom.reply->atom,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, kMostProfileBytes / 4),
                             nullptr)};
  if (property.reply == nullptr || property.reply->format != 8 || property.reply->bytes_after != 0)
    return {};
  const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(property.reply));
  const int length = xcb_get_property_value_length(property.reply);
  return {data, data + length};
}

} // namespace

SharedColourProfile publishedScreenProfile() {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 != nullptr && x11->connection() != nullptr)
    return ColourProfile::fromIcc(rootWindowProfile(x11->connection()));
#endif
  return nullptr;
}

} // namespace lantavue
