// A printer's resolution from the words CUPS gives it: PPD keywords and IPP figures.
#include "core/edit/printer_resolution.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lantavue {

void PrintTo(const PrinterResolution& r, std::ostream* os) {
  *os << r.across << " x " << r.down << " dpi";
}

namespace {

struct KeywordCase {
  const char* keyword;
  std::optional<PrinterResolution> resolution;
};

void PrintTo(const KeywordCase& c, std::ostream* os) {
  *os << '"' << c.keyword << '"';
}

class ResolutionKeywords : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(ResolutionKeywords, ReadAsDotsPerInch) {
  EXPECT_EQ(parseResolutionKeyword(GetParam().keyword), GetParam().resolution);
}

INSTANTIATE_TEST_SUITE_P(
    Ppd, ResolutionKeywords,
    ::testing::Values(KeywordCase{"300dpi", PrinterResolution{300, 300}},
                      KeywordCase{"600x300dpi", PrinterResolution{600, 300}},
                      KeywordCase{"1200x2400dpi", PrinterResolution{1200, 2400}},
                      KeywordCase{"118dpcm", PrinterResolution{118 * 2.54, 118 * 2.54}},
                      KeywordCase{"236x118dpcm", PrinterResolution{236 * 2.54, 118 * 2.54}},
                      // Anything else says nothing of the printer.
                      KeywordCase{"", std::nullopt}, KeywordCase{"dpi", std::nullopt},
                      KeywordCase{"300", std::nullopt}, KeywordCase{"300dpix", std::nullopt},
                      KeywordCase{"300 dpi", std::nullopt}, KeywordCase{"300DPI", std::nullopt},
                      KeywordCase{"0dpi", std::nullopt}, KeywordCase{"300x0dpi", std::nullopt},
                      KeywordCase{"-300dpi", std::nullopt}, KeywordCase{"+300dpi", std::nullopt},
                      KeywordCase{"x300dpi", std::nullopt}, KeywordCase{"300xdpi", std::nullopt},
                      KeywordCase{"300x300x300dpi", std::nullopt},
                      KeywordCase{"300.5dpi", std::nullopt},
                      KeywordCase{"99999999999dpi", std::nullopt},
                      KeywordCase{"2147483647dpcm", std::nullopt}));

TEST(IppResolution, FiguresInEitherUnitBecomeDotsPerInch) {
  EXPECT_EQ(printerResolution(600, 300, ResolutionUnit::DotsPerInch),
            (PrinterResolution{600, 300}));
  EXPECT_EQ(printerResolution(118, 59, ResolutionUnit::DotsPerCentimetre),
            (PrinterResolution{118 * 2.54, 59 * 2.54}));
  EXPECT_EQ(printerResolution(2147483647, 300, ResolutionUnit::DotsPerInch),
            (PrinterResolution{2147483647, 300}));
  EXPECT_EQ(printerResolution(0, 300, ResolutionUnit::DotsPerInch), std::nullopt);
  EXPECT_EQ(printerResolution(300, -1, ResolutionUnit::DotsPerInch), std::nullopt);
  EXPECT_EQ(printerResolution(1000000000, 300, ResolutionUnit::DotsPerCentimetre), std::nullopt);
}

} // namespace
} // namespace lantavue
