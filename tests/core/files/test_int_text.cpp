#include "core/files/int_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace lantavue {
namespace {

struct IntCase {
  std::string_view text;
  std::optional<std::int32_t> expected;
};

class IniIntegerTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniIntegerTest, ParsesByTheIntegerRule) {
  const IntCase& c = GetParam();
  EXPECT_EQ(parseIniInteger(c.text), c.expected) << "text: '" << c.text << "'";
  EXPECT_EQ(readIniInteger(c.text, 77), c.expected.value_or(77)) << "text: '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniIntegerTest,
    ::testing::Values(
        IntCase{"0", 0}, IntCase{"999999", 999999}, IntCase{"007", 7}, IntCase{"-3", -3},
        IntCase{"+5", 5}, IntCase{"2147483647", 2147483647},
        IntCase{"-2147483648", -2147483647 - 1}, IntCase{"2147483648", std::nullopt},
        IntCase{"-2147483649", std::nullopt}, IntCase{"99999999999999999999", std::nullopt},
        IntCase{"0x1E", 30}, IntCase{"0X1e", 30}, IntCase{"$1E", 30}, IntCase{"x1E", 30},
        IntCase{"X1E", 30}, IntCase{"-$1E", -30}, IntCase{"+$1E", 30}, IntCase{"$FFFFFFFF", -1},
        IntCase{"$FF00000C", static_cast<std::int32_t>(0xFF00000Cu)},
        IntCase{"-$80000000", -2147483647 - 1}, IntCase{"$123456789", std::nullopt},
        IntCase{"$", std::nullopt}, IntCase{"0x", std::nullopt}, IntCase{"-", std::nullopt},
        IntCase{"+", std::nullopt}, IntCase{"", std::nullopt}, IntCase{"abc", std::nullopt},
        IntCase{"yes", std::nullopt}, IntCase{"$1G", std::nullopt}, IntCase{"12a", std::nullopt},
        IntCase{"1.5", std::nullopt}, IntCase{"--1", std::nullopt}, IntCase{"$-1", std::nullopt},
        IntCase{" 5", std::nullopt}, IntCase{"5 ", std::nullopt}));

TEST(IniIntegerTest, PlaylistRuleTakesHexOnlyAfterDollarOr0x) {
  for (const IntCase& c : {IntCase{"x10", std::nullopt}, IntCase{"X10", std::nullopt},
                           IntCase{"-x1", std::nullopt}, IntCase{"$10", 16}, IntCase{"0x10", 16},
                           IntCase{"-0X1e", -30}, IntCase{"10", 10}, IntCase{"0", 0}}) {
    EXPECT_EQ(parseIniInteger(c.text, HexPrefixes::DollarOr0x), c.expected) << c.text;
    EXPECT_EQ(readIniInteger(c.text, 77, HexPrefixes::DollarOr0x), c.expected.value_or(77))
        << c.text;
  }
}

} // namespace
} // namespace lantavue
