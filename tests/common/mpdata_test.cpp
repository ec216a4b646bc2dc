// Data lines of Polish-format maps: which lines are data lines, the coordinate-group syntax and
// the rewriting of a line.

#include "common/mpdata.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Real files write the key in any case, with levels beyond 9 and with the older "Origin": each of
// them carries coordinates, so none may be copied untransformed.
TEST(IsDataLine, KeysOfEveryLevelInAnyCaseAndTheirOlderSynonym) {
    // prefix is the expected DataPrefixLength: the bytes up to and including '=', counting blanks
    // before the key and after '='. For example "\tData0 = (55,37)" gives 9: tab 1, "Data0" 5,
    // blank 1, '=' 1, blank 1. A missing level still counts ("Data=" gives 5), while a key not at
    // the start, keys such as Datum, DataX or DataLevel, or a ':' give 0.
    const struct {
        std::string line;
        std::size_t prefix;
    } cases[] = {
        {"Data0=(55,37)", 6},     {"Data9=", 6},
        {"Data10=(55,37)", 7},    {"data0=(55,37)", 6},
        {"DATA0=(55,37)", 6},     {"Origin0=(55,37)", 8},
        {"ORIGIN12=(1,2)", 9},    {"Data=(55,37)", 5},
        {" Data0=(55,37)", 7},    {"\tData0 = (55,37)", 9},
        {"DataX=(55,37)", 0},     {"Data0", 0},
        {"Data0:(55,37)", 0},     {"", 0},
        {"[POLYLINE]", 0},        {"Type=0x01", 0},
        {"Datum=W84", 0},         {"Dat0=(1,2)", 0},
        {"Label=Data0=(1,2)", 0}, {"DataLevel=1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::DataPrefixLength(c.line), c.prefix) << c.line;
        // IsDataLine agrees with a non-zero prefix in every case.
        EXPECT_EQ(common::IsDataLine(c.line), c.prefix != 0) << c.line;
    }
}

// Collects pairs until Next returns false, then asks Failed whether that was a violation or the
// clean end. Pairs read before a violation are kept, so a bad second group still returns the
// first.
std::vector<std::pair<double, double>> Groups(std::string_view rest, bool& failed) {
    common::CoordinateGroupReader reader(rest);
    std::vector<std::pair<double, double>> groups;
    double B = 0, L = 0;
    while (reader.Next(B, L)) groups.emplace_back(B, L);
    failed = reader.Failed();
    return groups;
}

TEST(CoordinateGroupReader, ReadsGroupsAndRefusesTheFirstViolation) {
    using Pairs = std::vector<std::pair<double, double>>;
    // The bounds ±90 and ±180 are inclusive, and values after the second in a group are ignored
    // even when they are not numbers. A single trailing comma passes while two fail. A blank
    // inside a group, a missing comma between groups, an empty rest and even a blank after the
    // last group each fail.
    const struct {
        std::string rest;
        bool ok;
        Pairs groups;
    } cases[] = {
        {"(55.75,37.6166667),(55.8,37.5)", true, {{55.75, 37.6166667}, {55.8, 37.5}}},
        {"(55.75,37.5,1)", true, {{55.75, 37.5}}},  // a third value is ignored
        {"(55.75,37.5),", true, {{55.75, 37.5}}},   // one trailing comma is tolerated
        {"(90,180)", true, {{90, 180}}},
        {"(-90,-180)", true, {{-90, -180}}},
        {"(1,2,x,y)", true, {{1, 2}}},
        {"", false, {}},
        {"(90.000001,0)", false, {}},
        {"(0,180.000001)", false, {}},
        {"(55.75, 37.5)", false, {}},  // blank
        {"(55.75,37.5)(55.8,37.6)", false, {{55.75, 37.5}}},
        {"(55.75,37.5),,(55.8,37.6)", false, {{55.75, 37.5}}},
        {"(55.75,37.5),(55.8,37.6),,", false, {{55.75, 37.5}, {55.8, 37.6}}},
        {",(55.75,37.5)", false, {}},
        {"(55.75,37.5", false, {}},  // no closing bracket
        {"(5,)", false, {}},         // comma is the last character
        {"(,5)", false, {}},         // empty latitude
        {"(55)", false, {}},         // no comma
        {"(1,)", false, {}},
        {"()", false, {}},
        {"(a,b)", false, {}},
        {"(55.75,37.5) ", false, {{55.75, 37.5}}},
    };
    for (const auto& c : cases) {
        bool failed = false;
        const Pairs groups = Groups(c.rest, failed);
        EXPECT_EQ(!failed, c.ok) << c.rest;
        EXPECT_EQ(groups, c.groups) << c.rest;
    }
}

TEST(ConvertMapLine, CopiesOtherLinesAndRewritesDataLinesWithFiveDecimals) {
    // A PointTransform edits B and L in place and returns false to refuse the point; identity
    // keeps both values.
    const common::PointTransform identity = [](double&, double&) { return true; };
    const common::PointTransform refuseSouth = [](double& B, double&) { return B >= 0; };
    // Traced: "55" becomes "55.00000", 55.123456 rounds to 55.12346, and -0.000004 keeps its sign
    // as "-0.00000". The key's case, the blanks around '=' and a leading byte-order mark are kept,
    // while a third value and a trailing comma are dropped. Other lines, even with a NUL byte, are
    // copied as they are, and one refused point fails the whole line.
    const struct {
        std::string line;
        const common::PointTransform* transform;
        bool ok;
        std::string out;
    } cases[] = {
        {"[IMG ID]", &identity, true, "[IMG ID]"},
        {"Data10=(55,37)", &identity, true, "Data10=(55.00000,37.00000)"},
        {"data0 = (55,37)", &identity, true, "data0 = (55.00000,37.00000)"},
        {"\xEF\xBB\xBF"
         "Data0=(55,37)",
         &identity, true,
         "\xEF\xBB\xBF"
         "Data0=(55.00000,37.00000)"},
        {"\xEF\xBB\xBF"
         "[IMG ID]",
         &identity, true,
         "\xEF\xBB\xBF"
         "[IMG ID]"},
        {std::string("\xcc\xee\xf1\xea\xe2\xe0\0x", 8), &identity, true,
         std::string("\xcc\xee\xf1\xea\xe2\xe0\0x", 8)},
        {"Data0=(55.75,37.5,1),", &identity, true, "Data0=(55.75000,37.50000)"},
        {"Data3=(55.123456,-0.000004),(-1,2)", &identity, true,
         "Data3=(55.12346,-0.00000),(-1.00000,2.00000)"},
        {"Data0=", &identity, false, ""},
        {"Data0=(1,1),(-1,1)", &refuseSouth, false, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(common::ConvertMapLine(c.line, out, *c.transform), c.ok) << c.line;
        // On failure out holds the reason instead of a line, so it is compared only on success.
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.line;
        }
    }
}

}  // namespace

namespace {

TEST(ConvertMapLine, EveryBadDataLineSaysWhy) {
    const common::PointTransform keep = [](double&, double&) { return true; };
    const common::PointTransform refuse = [](double&, double&) { return false; };
    // On failure out holds the reason. Errors from the second group on add the group number, and
    // errors in the first group do not. The escape byte comes back as the four characters \x1b. A
    // transform's refusal gives kMapPointRefused.
    const struct {
        std::string_view line;
        std::string_view reason;
        const common::PointTransform* transform;
    } rows[] = {
        {"Data0=", "нет координат после знака \"=\"", &keep},
        {"Data0=55.75,37.5", "нет открывающей скобки", &keep},
        {"Data0=(55.75,37.5", "нет закрывающей скобки", &keep},
        {"Data0=(55.75,37.5)(55.8,37.6)", "нет запятой перед группой координат (группа 2)", &keep},
        {"Data0=(55.75,37.5),(55.8,37.6),(1,2", "нет закрывающей скобки (группа 3)", &keep},
        {"Data0=(55)", "в скобках нет широты и долготы через запятую: \"55\"", &keep},
        {"Data0=(,37.5)", "в скобках нет широты и долготы через запятую: \",37.5\"", &keep},
        {"Data0=(55.75, 37.5)", "долгота не число: \" 37.5\"", &keep},
        {"Data0=(5x,37.5)", "широта не число: \"5x\"", &keep},
        {"Data0=(95,37.5)", "широта 95 вне диапазона -90..90", &keep},
        {"Data0=(55,-180.5)", "долгота -180.5 вне диапазона -180..180", &keep},
        {"Data0=(90.000001,0)", "широта 90.000001 вне диапазона -90..90", &keep},
        {"Data0=(55,37),(-91,0)", "широта -91 вне диапазона -90..90 (группа 2)", &keep},
        {"Data0=(5\x1b[2J,37.5)", "широта не число: \"5\\x1b[2J\"", &keep},
        {"Data0=(55.75,37.5)", common::kMapPointRefused, &refuse},
    };
    for (const auto& row : rows) {
        std::string out;
        EXPECT_FALSE(common::ConvertMapLine(row.line, out, *row.transform)) << row.line;
        EXPECT_EQ(out, row.reason) << row.line;
    }
}

}  // namespace
