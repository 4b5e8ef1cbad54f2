#include "core/files/colour_names.h"

#include "core/base/error.h"
#include "support/expect_error.h"

#include <gtest/gtest.h>

#include <string>

namespace lantavue {
namespace {

using lantavue::test::throwsMessage;

TEST(ColourNamesTest, NamedColoursReadInAnyCase) {
  EXPECT_EQ(stringToColour("clRed"), 0x000000FFu);
  EXPECT_EQ(stringToColour("clred"), 0x000000FFu);
  EXPECT_EQ(stringToColour("CLRED"), 0x000000FFu);
  EXPECT_EQ(stringToColour("clAppWorkSpace"), 0xFF00000Cu);
  EXPECT_EQ(stringToColour("CLAPPWORKSPACE"), 0xFF00000Cu);
  EXPECT_EQ(stringToColour("clDefault"), 0x20000000u);
  EXPECT_EQ(stringToColour("clNone"), 0x1FFFFFFFu);
  EXPECT_EQ(stringToColour("cl3DDkShadow"), 0xFF000015u);
}

TEST(ColourNamesTest, NumbersReadByTheIntegerRule) {
  EXPECT_EQ(stringToColour("$FF00000C"), clAppWorkSpace);
  EXPECT_EQ(stringToColour("$00400000"), 0x00400000u);
  EXPECT_EQ(stringToColour("255"), 0x000000FFu);
  EXPECT_EQ(stringToColour("0xA0B0C0"), 0x00A0B0C0u);
  EXPECT_EQ(stringToColour("-1"), 0xFFFFFFFFu);
}

TEST(ColourNamesTest, NamedValuesWriteTheirNames) {
  EXPECT_EQ(colourToString(0x000000FF), "clRed");
  EXPECT_EQ(colourToString(0x00000000), "clBlack");
  EXPECT_EQ(colourToString(0x00A4A0A0), "clMedGray");
  EXPECT_EQ(colourToString(clAppWorkSpace), "clAppWorkSpace");
  EXPECT_EQ(colourToString(0xFF000005), "clWindow");
  EXPECT_EQ(colourToString(clDefault), "clDefault");
  EXPECT_EQ(colourToString(clNone), "clNone");
}

TEST(ColourNamesTest, UnnamedValuesWriteEightHexDigits) {
  EXPECT_EQ(colourToString(0x00400000), "$00400000");
  EXPECT_EQ(colourToString(0x00A0B0C0), "$00A0B0C0");
  EXPECT_EQ(colourToString(0xFF00001F), "$FF00001F");
  EXPECT_EQ(colourToString(0x00abcdef), "$00ABCDEF");
}

TEST(ColourNamesTest, EveryWrittenTextReadsBackAsTheSameColour) {
  for (std::uint32_t colour : {0x00000000u, 0x000000FFu, 0x00400000u, 0xFF000000u, 0xFF00000Cu,
                               0xFF00001Eu, 0xFF00001Fu, clDefault, clNone, 0xFFFFFFFFu})
    EXPECT_EQ(stringToColour(colourToString(colour)), colour) << std::hex << colour;
}

TEST(ColourNamesTest, TextThatIsNoColourThrowsTheIntegerMessage) {
  for (const std::string text : {"", "clPink", "red", " clRed", "$123456789", "12px"}) {
    EXPECT_TRUE(
        throwsMessage([&] { stringToColour(text); }, "'" + text + "' is not a valid integer value"))
        << "'" << text << "'";
  }
}

TEST(ColourNamesTest, PlainColoursKeepRedInTheLowestByte) {
  EXPECT_EQ(colourToRgb(0x00C0B0A0), (Rgb{0xA0, 0xB0, 0xC0}));
  EXPECT_EQ(colourToRgb(0x000000FF), (Rgb{0xFF, 0, 0}));
  EXPECT_EQ(rgbToColour(Rgb{0xA0, 0xB0, 0xC0}), 0x00C0B0A0u);
  EXPECT_EQ(rgbToColour(Rgb{0, 0, 0xFF}), 0x00FF0000u);
}

TEST(ColourNamesTest, SystemColoursTakeTheWindowsDefaults) {
  EXPECT_EQ(colourToRgb(clAppWorkSpace), (Rgb{0xAB, 0xAB, 0xAB}));
  EXPECT_EQ(colourToRgb(0xFF00000F), (Rgb{0xF0, 0xF0, 0xF0})); // button face
  EXPECT_EQ(colourToRgb(0xFF000005), (Rgb{0xFF, 0xFF, 0xFF})); // window
  EXPECT_EQ(colourToRgb(0xFF00000D), (Rgb{0x00, 0x78, 0xD7})); // highlight
  EXPECT_EQ(colourToRgb(0xFF00001E), (Rgb{0xF0, 0xF0, 0xF0})); // menu bar
  EXPECT_EQ(colourToRgb(0xFF00001F), (Rgb{0, 0, 0}));          // no such index
  EXPECT_EQ(colourToRgb(0xFF0100FF), (Rgb{0, 0, 0}));
  EXPECT_EQ(colourToRgb(clDefault), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(colourToRgb(clNone), (Rgb{0xFF, 0xFF, 0xFF}));
}

} // namespace
} // namespace lantavue
