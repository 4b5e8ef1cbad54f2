// The screen's colour profile as the desktop publishes it on X11 (the root window's
// _ICC_PROFILE), read through the window's own connection. ctest runs this file on an X server
// of its own (xvfb-run) with the xcb platform.
#include "core/picture/bitmap.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_profiles.h"
#include "window/form/load_ahead.h"
#include "window/form/main_window.h"
#include "window/form/picture_area.h"
#include "window/form/picture_list.h"
#include "window/form/screen_profile.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace lantavue::test {
namespace {

class ScreenProfileTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
      GTEST_SKIP() << "not on an X server";
    connection = x11->connection();
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    static const char kName[] = "_ICC_PROFILE";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    ASSERT_NE(reply, nullptr);
    atom = reply->atom;
    std::free(reply);
  }
  void TearDown() override {
    if (connection != nullptr)
      unpublish();
  }
  // Sets the property as colord does, and waits until the server has it.
  void publish(const std::vector<std::uint8_t>& bytes) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom, XCB_ATOM_CARDINAL, 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.data());
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
  void unpublish() {
    xcb_delete_property(connection, root, atom);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }

  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
  xcb_atom_t atom = XCB_ATOM_NONE;
};

Bitmap solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Bitmap bitmap(4, 4, PixelFormat::Bgr24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = bitmap.row(y) + 3 * x;
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  return bitmap;
}

bool near(QRgb actual, int r, int g, int b) {
  return std::abs(qRed(actual) - r) <= 2 && std::abs(qGreen(actual) - g) <= 2 &&
         std::abs(qBlue(actual) - b) <= 2;
}

TEST_F(ScreenProfileTest, TheRootWindowsProfileIsTheScreensColourSpace) {
  unpublish();
  EXPECT_FALSE(publishedScreenProfile()) << "none published: sRGB";

  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  publish(adobe);
  const SharedColourProfile published = publishedScreenProfile();
  ASSERT_TRUE(published);
  EXPECT_EQ(published->icc(), adobe);

  // The picture area takes it for its display copies: sRGB red on an Adobe RGB screen is
  // Adobe RGB's (219, 0, 0), and a picture in the screen's own colours is drawn as it is.
  PictureArea area;
  ASSERT_TRUE(area.screenProfile());
  EXPECT_EQ(area.screenProfile()->icc(), adobe);
  area.resize(20, 20);
  area.setBitmap(solid(255, 0, 0));
  const QRgb srgbRed = area.grab().toImage().pixel(area.pictureRect().center());
  EXPECT_TRUE(near(srgbRed, 219, 0, 0)) << std::hex << srgbRed;
  Bitmap adobeRed = solid(255, 0, 0);
  adobeRed.setColourProfile(ColourProfile::fromIcc(adobe));
  area.setBitmap(std::move(adobeRed));
  EXPECT_EQ(area.grab().toImage().pixel(area.pictureRect().center()), qRgb(255, 0, 0));
}

// The window's read ahead makes its display copies in the screen's colours too.
TEST_F(ScreenProfileTest, PicturesReadAheadAreDrawnInTheScreensColours) {
  publish(adobeRgbProfile());
  TempFolder home;
  TempFolder pictures;
  for (const char* name : {"a.bmp", "b.bmp"})
    pictures.write(QString::fromUtf8(name), solidBmp(8, 8, 0xFF0000));
  TForm1 form(WindowFiles{home.file("lantavue.ini"), home.file("lantavue.chm")},
              std::make_unique<ScriptedDialogs>());
  form.show();
  form.ListBox1->entries().setEntries(
      {{QStringLiteral("a.bmp"), true}, {QStringLiteral("b.bmp"), true}});
  form.PictureFolder = pictures.path();
  form.CurrentIndex = 0;
  form.ShowImage(form.CurrentIndex, QStringLiteral("ListBox1"));
  form.loadAhead().waitUntilIdle();
  form.btnNextClick();
  ASSERT_EQ(form.loadAhead().picturesTaken(), 1);
  const QRgb drawn = form.Image1->grab().toImage().pixel(form.Image1->pictureRect().center());
  EXPECT_TRUE(near(drawn, 219, 0, 0)) << std::hex << drawn;
}

TEST_F(ScreenProfileTest, APublishedPropertyThatIsNoProfileMeansSrgb) {
  publish(std::vector<std::uint8_t>(2000, 0x5A));
  EXPECT_FALSE(publishedScreenProfile());
  const std::vector<std::uint8_t> adobe = adobeRgbProfile();
  publish({adobe.begin(), adobe.begin() + 300});
  EXPECT_FALSE(publishedScreenProfile()) << "cut short";
}

} // namespace
} // namespace lantavue::test
