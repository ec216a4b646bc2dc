/*
 * Pins down what the common text parsers accept: signed and unsigned reals that take a dot or a
 * comma as the decimal mark, unsigned 32-bit integers, and word splitting on a set of separator
 * characters. Each parser takes an ok flag by reference. The flag can end up cleared, but a flag
 * that starts false stays false even for good text. So every case sets it true first and checks it
 * afterwards, and refused text must return exactly 0. The real-number table runs as a
 * value-parameterised suite. The other tables run as plain loops that print the offending text on
 * failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.hpp"

namespace {

using common::ParseSignedReal;
using common::ParseUnsignedInt;
using common::ParseUnsignedReal;

// One table row: the text, whether it must parse, and the expected value. When ok is false, the
// test expects exactly 0.0 instead of value.
struct RealCase {
    const char* text;
    bool ok;
    double value;  // checked only when ok
};

// Empty fixture. It exists only so TEST_P can hand each RealCase row to the test through GetParam.
class SignedRealTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(SignedRealTest, ParsesOrRefuses) {
    const RealCase& c = GetParam();
    // Starting true means a false afterwards can only come from the parser refusing the text.
    bool ok = true;
    const double value = ParseSignedReal(c.text, ok);
    EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    if (c.ok) {
        EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
    } else {
        // A refused text must give exactly zero, not whatever digits came before the point where
        // it failed.
        EXPECT_EQ(value, 0.0) << '"' << c.text << '"';
    }
}

// The rows show the grammar. One dot or one comma is the decimal mark, but not both and not two of
// them. Spaces at either end, exponents, hex, nan and inf are refused. At most one leading sign is
// allowed. A lone mark with no digits, as in ".", "," or "-.", parses as 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, SignedRealTest,
    ::testing::Values(
        RealCase{"12,5", true, 12.5}, RealCase{"12.5", true, 12.5}, RealCase{"1.2.5", false, 0},
        RealCase{"1,2.5", false, 0}, RealCase{"", false, 0}, RealCase{" 12.5", false, 0},
        RealCase{"12.5 ", false, 0}, RealCase{"1e5", false, 0}, RealCase{"1E5", false, 0},
        RealCase{"-0.5", true, -0.5}, RealCase{"+0.5", true, 0.5}, RealCase{"-+1", false, 0},
        RealCase{"+-1", false, 0}, RealCase{"--1", false, 0}, RealCase{"-", false, 0},
        RealCase{"+", false, 0}, RealCase{".", true, 0}, RealCase{",", true, 0},
        RealCase{"-.", true, 0}, RealCase{"5.", true, 5}, RealCase{".5", true, 0.5},
        RealCase{"007", true, 7}, RealCase{"37.61", true, 37.61}, RealCase{"-180", true, -180},
        RealCase{"6099167.239", true, 6099167.239}, RealCase{"0x10", false, 0},
        RealCase{"nan", false, 0}, RealCase{"inf", false, 0}, RealCase{"1-", false, 0}));

// Digits after the twelfth fractional one are dropped, not rounded: 0.123456789012999999 still
// gives 0.123456789012.
TEST(ParseSignedReal, CountsOnlyTwelveFractionalDigits) {
    bool ok = true;
    EXPECT_DOUBLE_EQ(ParseSignedReal("0.1234567890123456", ok), 0.123456789012);
    EXPECT_DOUBLE_EQ(ParseSignedReal("0.123456789012999999", ok), 0.123456789012);
    EXPECT_TRUE(ok);
}

// Proves the parser never sets the flag to true, so several parses can share one flag and a single
// failure is never hidden by a later success.
TEST(ParseSignedReal, OnlyClearsTheFlag) {
    bool ok = false;
    ParseSignedReal("12.5", ok);
    EXPECT_FALSE(ok);
}

TEST(ParseSignedReal, HugeDigitRunsNeverGiveNanOrInfinity) {
    // Hundreds and thousands of digits overflow the decimal weight: refused, never NaN or inf.
    for (std::size_t digits : {309u, 400u, 5000u, 100000u}) {
        // With the front digit 1 the text is 10^digits, so 309 digits give 1e309, which is past
        // the largest double (about 1.8e308).
        std::string text(digits + 1, '0');
        text.front() = '1';
        bool ok = true;
        const double value = ParseSignedReal(text, ok);
        EXPECT_FALSE(ok) << digits;
        EXPECT_EQ(value, 0.0);
        ok = true;
        // The unsigned parser, given a fraction after such a run, must refuse it too and must not
        // return NaN.
        EXPECT_FALSE(std::isnan(ParseUnsignedReal(std::string(digits + 1, '9') + ".5", ok)));
        EXPECT_FALSE(ok);
    }
    // Leading zeros are harmless however many there are.
    bool ok = true;
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ: 10000 zeros in front must not shift the result by
    // even one ulp.
    EXPECT_EQ(ParseSignedReal("-" + std::string(10000, '0') + "25.5", ok), -25.5);
    EXPECT_TRUE(ok);
    // The largest exponent range a double holds still parses.
    EXPECT_TRUE(std::isfinite(ParseSignedReal("1" + std::string(300, '0'), ok)));
    EXPECT_TRUE(ok);
}

// Every sign position is refused, whether leading, trailing or alone.
TEST(ParseUnsignedReal, AnySignFails) {
    for (const char* text : {"-1", "+1", "-0.5", "+.5", "1-", "-", "+"}) {
        bool ok = true;
        EXPECT_EQ(ParseUnsignedReal(text, ok), 0.0) << text;
        EXPECT_FALSE(ok) << text;
    }
    bool ok = true;
    // The comma works as the decimal mark in the unsigned parser as well.
    EXPECT_DOUBLE_EQ(ParseUnsignedReal("12,25", ok), 12.25);
    EXPECT_TRUE(ok);
}

// Kept apart from RealCase because the text has to be a std::string to build the long runs of
// digits below.
struct IntCase {
    std::string text;
    bool ok;
    std::int32_t value;
};

// Values above INT32_MAX saturate to it and stay ok. The length cap is on characters, not on
// value: 18 zeros give 0, but 19 characters are refused even when all of them are zeros.
TEST(ParseUnsignedInt, TableOfTexts) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    const IntCase cases[] = {
        {"007", true, 7},
        {"0", true, 0},
        {"60", true, 60},
        {"", false, 0},
        {"1a", false, 0},
        {"a1", false, 0},
        {"1 ", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {"1.0", false, 0},
        {"2147483647", true, top},
        // Above the 32-bit range: saturates, so every later range check fails.
        {"2147483648", true, top},
        {"999999999999999999", true, top},
        {std::string(18, '0'), true, 0},
        {std::string(19, '1'), false, 0},
        {std::string(19, '0'), false, 0},
    };
    for (const IntCase& c : cases) {
        bool ok = true;
        const std::int32_t value = ParseUnsignedInt(c.text, ok);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

// Any character of the set splits the text. Runs of separators collapse, and separators at either
// end give no empty words. ':' and '=' are not in the set, so they stay inside the words.
TEST(WordsApart, RunsOfSeparatorsMakeNoEmptyWords) {
    const struct {
        std::string_view text;
        std::vector<std::string_view> words;
    } cases[] = {
        {"lon0=35:29 x0=-5712900.566,y0=1250000", {"lon0=35:29", "x0=-5712900.566", "y0=1250000"}},
        {"  ,\t a ,, b\t", {"a", "b"}},
        {"", {}},
        {" , \t", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::WordsApart(c.text, " \t,"), c.words) << '"' << c.text << '"';
}

}  // namespace
