// The chain's own rules: the system texts of the command line and the chaining of line steps.

#include "transform/chain.hpp"
#include "transform/utm_zones.hpp"

#include <gtest/gtest.h>

namespace transform {
namespace {

// Each row is a "datum[/form[:zone]]" text. Only lowercase datum names parse ("SK42" fails). A
// slash must be followed by a form. A zone number 1..60 is taken only after gk or utm, so sk63 and
// geo refuse one. For invalid rows the datum, form and zone are never compared, since the loop
// moves on once the parse has failed.
TEST(ParseSystemAndForm, DatumFormAndZone) {
    struct Row {
        std::string_view text;
        bool valid;
        Datum datum;
        Form form;
        // 0 where the text gives no zone: "sk42/gk" yields GaussKruger with zone 0, while
        // "gsk2011/gk:60" yields 60.
        int zone;
    };
    const Row rows[] = {
        {"sk42", true, Datum::Sk42, Form::Geodetic, 0},
        {"sk95/geo", true, Datum::Sk95, Form::Geodetic, 0},
        {"pz90.11/gk", true, Datum::Pz9011, Form::GaussKruger, 0},
        {"gsk2011/gk:60", true, Datum::Gsk2011, Form::GaussKruger, 60},
        {"wgs84/utm:1", true, Datum::Wgs84, Form::Utm, 1},
        {"sk42/sk63", true, Datum::Sk42, Form::Sk63, 0},
        {"user/utm", true, Datum::User, Form::Utm, 0},
        {"SK42", false, Datum::Sk42, Form::Geodetic, 0},
        {"sk42/", false, Datum::Sk42, Form::Geodetic, 0},
        {"sk42/gk:0", false, Datum::Sk42, Form::Geodetic, 0},
        {"sk42/gk:61", false, Datum::Sk42, Form::Geodetic, 0},
        {"sk42/gk:", false, Datum::Sk42, Form::Geodetic, 0},
        {"sk42/gk:-7", false, Datum::Sk42, Form::Geodetic, 0},
        {"sk42/sk63:3", false, Datum::Sk42, Form::Geodetic, 0},
        {"sk42/geo:3", false, Datum::Sk42, Form::Geodetic, 0},
        {"", false, Datum::Sk42, Form::Geodetic, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Validity is read from has_value alone; every refused text, the empty one included, must
        // come back as an empty optional.
        const std::optional<SystemAndForm> parsed = ParseSystemAndForm(row.text);
        ASSERT_EQ(parsed.has_value(), row.valid);
        // The checks below dereference the optional, so a failed parse stops here. The ASSERT
        // above has already confirmed the row was meant to fail.
        if (!parsed) continue;
        EXPECT_EQ(parsed->datum, row.datum);
        EXPECT_EQ(parsed->form, row.form);
        EXPECT_EQ(parsed->zone, row.zone);
    }
}

// A UTM zone may carry an uppercase N or S for the hemisphere, alone ("utm:S") or after the number
// ("utm:34S"). Refused: lowercase letters, a letter in front, a doubled letter, zones 0 and 61,
// and any hemisphere letter after gk. With N or no letter, south stays false.
TEST(ParseSystemAndForm, UtmHemisphere) {
    const struct {
        std::string_view text;
        bool valid;
        int zone;
        bool south;
    } rows[] = {
        {"wgs84/utm", true, 0, false},       {"wgs84/utm:S", true, 0, true},
        {"wgs84/utm:N", true, 0, false},     {"wgs84/utm:34S", true, 34, true},
        {"wgs84/utm:34N", true, 34, false},  {"wgs84/utm:60S", true, 60, true},
        {"wgs84/utm:0S", false, 0, false},   {"wgs84/utm:61N", false, 0, false},
        {"wgs84/utm:34s", false, 0, false},  {"wgs84/utm:S34", false, 0, false},
        {"wgs84/utm:34SS", false, 0, false}, {"sk42/gk:7S", false, 0, false},
        {"sk42/gk:S", false, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<SystemAndForm> parsed = ParseSystemAndForm(row.text);
        ASSERT_EQ(parsed.has_value(), row.valid);
        if (!parsed) continue;
        // Every valid row is a wgs84/utm text, so the form is Utm for each of them.
        EXPECT_EQ(parsed->form, Form::Utm);
        EXPECT_EQ(parsed->zone, row.zone);
        EXPECT_EQ(parsed->south, row.south);
    }
}

// The regular zone is floor((L + 180) / 6) + 1. For B=72, L=9 that gives 32, yet the row expects
// 33. Between latitudes 56 and 64, zone 32 runs from 3 to 12 degrees east. From 72 up to and
// including 84, the zones are 31, 33, 35 and 37 with edges at 9, 21, 33 and 42. Longitude 180
// stays in zone 60, and southern points keep the regular zones.
TEST(UtmZone, ExceptionsOfNorwayAndSvalbardOnly) {
    // Band limits of the exceptions and the zones around them.
    const struct {
        // Latitude B and longitude L in degrees, as in the other tests.
        double B, L;
        int zone;
    } rows[] = {
        {0, -180, 1},       {0, 179.999, 60}, {0, 180, 60}, {55.99, 3.5, 31}, {56, 3, 32},
        {63.99, 11.99, 32}, {64, 3.5, 31},    {56, 12, 33}, {71.99, 20, 34},  {72, 8.99, 31},
        {72, 9, 33},        {84, 20.99, 33},  {84, 21, 35}, {80, 32.99, 35},  {80, 33, 37},
        {80, 41.99, 37},    {80, 42, 38},     {-60, 5, 31}, {-75, 15, 33},
    };
    // Both coordinates are printed so that a failing row can be found among the rows at the same
    // band edge.
    for (const auto& row : rows)
        EXPECT_EQ(UtmZone(row.B, row.L), row.zone) << row.B << " " << row.L;
}

// Each step gets the previous step's output as its line. upper shifts a..z down by 32 to capitals;
// noDigits refuses a line with a digit, otherwise appending '!'. "abc" goes "ABC", "ABC!", "ABC!",
// because the second upper leaves capitals and '!' as they are.
TEST(ChainLines, EachStepReadsThePreviousOutputAndAnyStepRefuses) {
    const common::LineFunction upper = [](std::string_view line, std::string& out) {
        for (char c : line) out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        return true;
    };
    const common::LineFunction noDigits = [](std::string_view line, std::string& out) {
        if (line.find_first_of("0123456789") != std::string_view::npos) return false;
        out += line;
        out += '!';
        return true;
    };
    // upper is listed twice and the chain runs it twice: once on the input and once on noDigits'
    // output.
    const common::LineFunction chain = ChainLines({upper, noDigits, upper});
    std::string out;
    EXPECT_TRUE(chain("abc", out));
    // out holds only the last step's result, with none of the intermediate lines in front of it.
    EXPECT_EQ(out, "ABC!");
    out.clear();
    // "ab1" becomes "AB1", which noDigits refuses, so the whole chain returns false.
    EXPECT_FALSE(chain("ab1", out));
    // A longer line after a shorter one: the buffers between steps start empty each time.
    out.clear();
    // "x" goes "X", then "X!", then "X!". Text kept from the refused "AB1" would show up here.
    EXPECT_TRUE(chain("x", out));
    EXPECT_EQ(out, "X!");
}

// Preset is the numbered variant for the pair of systems; the last row, with both ends on sk42,
// gets 0. The summary names each side's datum, its coordinate kind (B, L or x, y), and the form
// and zone when given. It ends with the variant in parentheses, except in the last row, where
// Preset is 0.
TEST(BuildChain, PresetOfThePairAndTheLabels) {
    struct Row {
        std::string_view from, to;
        int preset;
        std::string_view summary;
    };
    const Row rows[] = {
        {"sk42/gk", "wgs84", 1, "Пересчёт СК42 x, y (Гаусса-Крюгера) => WGS84 B, L (вариант 1)"},
        {"wgs84/utm:37", "sk42/gk:7", 2,
         "Пересчёт WGS84 x, y (UTM, зона 37) => СК42 x, y (Гаусса-Крюгера, зона 7) (вариант 2)"},
        {"sk42", "pz90.11/gk", 20,
         "Пересчёт СК42 B, L => ПЗ90.11 x, y (Гаусса-Крюгера) (вариант 20)"},
        {"gsk2011", "sk95", 33, "Пересчёт ГСК-2011 B, L => СК95 B, L (вариант 33)"},
        {"sk42/gk", "sk42", 0, "Пересчёт СК42 x, y (Гаусса-Крюгера) => СК42 B, L"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        // A new datum state for each row, so every chain is built from the same starting state.
        datumer::DatumerState datums = datumer::MakeDatumerState();
        Chain chain;
        // The parses are dereferenced directly because every text in these rows is one the parser
        // accepts. An empty string back means BuildChain succeeded.
        ASSERT_EQ(BuildChain(*ParseSystemAndForm(row.from), *ParseSystemAndForm(row.to), false,
                             datums, {}, chain),
                  "");
        EXPECT_EQ(chain.Preset, row.preset);
        EXPECT_EQ(chain.Summary, row.summary);
        // Lines only has to be set here; what it does to a line is not checked.
        EXPECT_TRUE(static_cast<bool>(chain.Lines));
    }
}

}  // namespace
}  // namespace transform
