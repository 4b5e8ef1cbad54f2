// The written files as the formats' own reference tools see them (djpeg, pngcheck, giftext).

#include "core/picture/codecs/colour_reduction.h"
#include "core/picture/codecs/gif_writer.h"
#include "core/picture/codecs/jpeg_writer.h"
#include "core/picture/codecs/png_writer.h"
#include "support/core_files.h"
#include "support/test_bitmaps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>

namespace lantavue {
namespace {

using test::ScratchFolder;

// The command's output (stdout and stderr), or nullopt when the tool is not installed.
std::optional<std::string> run(const std::string& tool, const std::string& arguments) {
  if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0)
    return std::nullopt;
  std::string output;
  FILE* pipe = ::popen((tool + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe)
    return std::nullopt;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

Bitmap noisy(std::int32_t width, std::int32_t height, PixelFormat format) {
  std::mt19937 random(71);
  return test::randomBitmap(width, height, format, random);
}

TEST(WriterTools, DjpegSeesOneBaselineSequentialColourScan) {
  ScratchFolder folder;
  const std::string path = folder.write("t.jpg", encodeJpeg(noisy(50, 40, PixelFormat::Bgr24)));
  const auto output = run("djpeg", "-verbose -verbose -outfile /dev/null " + path);
  if (!output)
    GTEST_SKIP() << "djpeg is not installed (libjpeg-turbo-progs)";
  EXPECT_NE(output->find("Start Of Frame 0xc0: width=50, height=40, components=3"),
            std::string::npos)
      << *output;
  const std::regex scan("Start Of Scan");
  EXPECT_EQ(std::distance(std::sregex_iterator(output->begin(), output->end(), scan),
                          std::sregex_iterator()),
            1);
}

TEST(WriterTools, PngcheckFindsNoErrorsAndTheRightHeader) {
  struct Case {
    PixelFormat format;
    const char* header;
  };
  for (const Case& c : {Case{PixelFormat::Bgr24, "24-bit RGB, non-interlaced"},
                        Case{PixelFormat::Rgb565, "24-bit RGB, non-interlaced"},
                        Case{PixelFormat::Indexed4, "4-bit palette, non-interlaced"},
                        Case{PixelFormat::Indexed1, "1-bit palette, non-interlaced"}}) {
    ScratchFolder folder;
    const std::string path = folder.write("t.png", encodePng(noisy(300, 300, c.format)));
    const auto output = run("pngcheck", "-v " + path);
    if (!output)
      GTEST_SKIP() << "pngcheck is not installed";
    EXPECT_NE(output->find("No errors detected"), std::string::npos) << *output;
    EXPECT_NE(output->find(c.header), std::string::npos) << *output;
    EXPECT_EQ(output->find("tRNS"), std::string::npos) << *output;
  }
}

TEST(WriterTools, GiftextSees256ColoursHoldingTheStaticOnes) {
  ScratchFolder folder;
  const std::string path = folder.write("t.gif", encodeGif(noisy(60, 50, PixelFormat::Bgr24)));
  const auto output = run("giftext", "-c " + path);
  if (!output)
    GTEST_SKIP() << "giftext is not installed (giflib-tools)";
  EXPECT_NE(output->find("Global Color Map"), std::string::npos) << *output;
  EXPECT_NE(output->find("Image #1"), std::string::npos);
  EXPECT_EQ(output->find("Image #2"), std::string::npos);
  const std::regex entry(R"((\d+): ([0-9a-f]{2})h ([0-9a-f]{2})h ([0-9a-f]{2})h)");
  std::set<PaletteColour> colours;
  int entries = 0;
  for (auto it = std::sregex_iterator(output->begin(), output->end(), entry);
       it != std::sregex_iterator(); ++it, ++entries)
    colours.insert(static_cast<PaletteColour>(
        std::stoul((*it)[2].str() + (*it)[3].str() + (*it)[4].str(), nullptr, 16)));
  EXPECT_EQ(entries, 256);
  for (const PaletteColour c : kStaticColours)
    EXPECT_TRUE(colours.count(c)) << std::hex << c;
}

} // namespace
} // namespace lantavue
