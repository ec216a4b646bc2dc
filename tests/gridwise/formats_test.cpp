// The format table: when "Выбрать" is enabled, help texts, summary lines, and that a converter
// keeps the settings in force when it was made.

#include "gridwise/files/formats.hpp"

#include <gtest/gtest.h>

#include "../common/test_folder.hpp"
#include "gridwise/state.hpp"

namespace gridwise {
namespace {

// On an unknown number this records a failure and returns the first format, so the caller can go
// on without dereferencing null.
const GridwiseFormat& Format(int number) {
    const GridwiseFormat* format = FindGridwiseFormat(number);
    EXPECT_NE(format, nullptr) << number;
    return format ? *format : GridwiseFormats().front();
}

// SelectEnabled and an empty Refusal text must agree: a format is selectable exactly when it gives
// no reason to refuse.
TEST(SelectRefusal, FollowsTheSettingsInForce) {
    const struct {
        int format;
        bool toPlane;
        bool userMeridian;
        bool addZone;
        bool enabled;
    } cases[] = {
        {kFormatPointList, true, false, true, true},
        {kFormatPointList, false, true, false, true},
        {kFormatNomenclature, true, true, true, true},
        {kFormatNomenclature, true, false, false, true},
        {kFormatNomenclature, false, true, true, false},
        {kFormatNomenclature, false, false, true, true},
        // Plane coordinates without zone numbers name no sheet.
        {kFormatNomenclature, false, false, false, false},
        {kFormatSk42ToSk63, true, false, true, false},
        {kFormatSk42ToSk63, true, true, true, true},
        {kFormatSk42ToSk63, true, true, false, true},
        // From x,y no SK63 zone is chosen: the written ordinates would lack their prefix.
        {kFormatSk42ToSk63, false, true, true, false},
        {kFormatSk42ToSk63, false, true, false, false},
        {kFormatSk63ToSk42, false, true, true, true},
        {kFormatSk63ToSk42, true, false, true, false},
        {kFormatSk63ToSk42, true, true, false, true},
        {kFormatMapShift, true, true, true, false},
        {kFormatMapShift, false, false, false, true},
    };
    for (const auto& c : cases) {
        // A fresh default state per case, so only the three listed fields differ between rows.
        GridwiseState state = MakeGridwiseState();
        state.DirectionToPlane = c.toPlane;
        state.Work.UserMeridian = c.userMeridian;
        state.Work.AddZoneNumber = c.addZone;
        EXPECT_EQ(SelectEnabled(Format(c.format), state), c.enabled)
            << "format " << c.format << " toPlane " << c.toPlane << " userMeridian "
            << c.userMeridian << " addZone " << c.addZone;
        // Checks the second route to the same decision, the refusal text, against the same
        // expected result.
        EXPECT_EQ(Format(c.format).Refusal(state).empty(), c.enabled);
    }
}

TEST(GridwiseBatchFormat, ListItemsFiltersAndHelp) {
    const struct {
        int format;
        std::string_view item;
        std::string_view filter;
        std::size_t helpLines;
        std::size_t checkedLine;
        std::string_view text;
    } cases[] = {
        {1, "TXT", "Списки координат (*.txt, *.*)|*.*", 26, 9,
         "\"Добавлять долготу центр. меридиана\"."},
        {2, "TXT => ном.", "Списки координат (*.txt, *.*)|*.*", 28, 7,
         "Файл не должен содержать координаты СК63"},
        {3, "СК42 => СК63", "Списки координат (*.txt, *.*)|*.*", 22, 17,
         "Name1,5906843.211,[9]502843.897,75.012[,code1]"},
        {4, "СК63 => СК42", "Списки координат (*.txt, *.*)|*.*", 22, 18,
         "Name2,5897294.569,[1]332225.645,34.114[,code2]"},
        {5, "MP - сдвиг", "Карты польского формата (*.mp)|*.mp", 24, 1,
         "карты т.н. \"польского формата\" (map polish)."},
    };
    for (const auto& c : cases) {
        // Each row checks the list item, the file filter, the help length and one chosen help line
        // by its index.
        const common::BatchFormatInfo& info = Format(c.format).Info;
        EXPECT_EQ(info.ListItem, c.item);
        EXPECT_EQ(info.Filter, c.filter);
        // ASSERT ends the test before Help[checkedLine] could be read out of range when the length
        // is wrong.
        ASSERT_EQ(info.Help.size(), c.helpLines) << c.item;
        EXPECT_EQ(info.Help[c.checkedLine], c.text) << c.item;
        // The help of each format must fit the shared maximum number of help lines.
        EXPECT_LE(info.Help.size(), common::kMaxHelpLines);
    }
    // The last help lines are checked separately, so text appended at the end is caught.
    EXPECT_EQ(Format(2).Info.Help.back(), "имя_точки,номенклатура_листа_топокарты");
    EXPECT_EQ(Format(3).Info.Help.back(), "(2...4 разрядов после запятой).");
    EXPECT_EQ(Format(5).Info.Help.back(), "округлением последнего дробного разряда.");
}

TEST(GridwiseFormats, NumberedInListOrderAndFoundByNumberOrNameOnly) {
    const char* names[] = {"txt", "sheets", "sk42-sk63", "sk63-sk42", "mp-shift", "table"};
    // The table has exactly six formats, and format i+1 sits at index i.
    ASSERT_EQ(GridwiseFormats().size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const GridwiseFormat& format = GridwiseFormats()[i];
        EXPECT_EQ(format.Number, static_cast<int>(i) + 1);
        EXPECT_EQ(format.Info.CliName, names[i]);
        // Lookup by name and by number must return the very entry in the table, checked by
        // address.
        EXPECT_EQ(FindGridwiseFormat(names[i]), &format);
        EXPECT_EQ(FindGridwiseFormat(format.Number), &format);
    }
    // No number or name outside the table stands for a format.
    for (int number : {0, -1, 7}) EXPECT_EQ(FindGridwiseFormat(number), nullptr) << number;
    // Names match exactly and case-sensitively: "TXT" is a list item rather than a CLI name, and
    // "mp" is only a prefix of "mp-shift".
    for (std::string_view name : {"", "TXT", "mp"}) EXPECT_EQ(FindGridwiseFormat(name), nullptr);
}

TEST(SummaryLine, NamesTheSystemOrTheConversion) {
    GridwiseState state = MakeGridwiseState();
    // The default state uses the SK42/SK95 system, which is what format 1 names.
    EXPECT_EQ(Format(1).Summary(state), "Система координат: СК42/СК95");
    state.CurrentSystem = kSystemUser;
    EXPECT_EQ(Format(1).Summary(state), "Пользовательские параметры пересчёта");
    // Formats 2 to 5 name their own conversion whatever the current system is.
    EXPECT_EQ(Format(2).Summary(state), "Нахождение номенклатуры топокарты");
    EXPECT_EQ(Format(3).Summary(state), "Пересчёт ППК СК42 в ППК СК63");
    EXPECT_EQ(Format(4).Summary(state), "Пересчёт ППК СК63 в ППК СК42");
    EXPECT_EQ(Format(5).Summary(state), "Сдвиг векторной карты MP");
}

TEST(RunEllipsoid, SurveyFormatsUseTheSk42Ellipsoid) {
    GridwiseState state = MakeGridwiseState();
    // Ellipsoids[2] is the WGS84 entry, with semi-major axis 6378137.
    state.Work.Ell = state.Ellipsoids[2];  // WGS84
    EXPECT_DOUBLE_EQ(RunEllipsoid(Format(kFormatPointList), state).A, 6378137.0);
    EXPECT_DOUBLE_EQ(RunEllipsoid(Format(kFormatMapShift), state).A, 6378137.0);
    // The SK42/SK63 conversions ignore Work.Ell and always take 6378245, while formats 1 and 5
    // follow it.
    EXPECT_DOUBLE_EQ(RunEllipsoid(Format(kFormatSk42ToSk63), state).A, 6378245.0);
    EXPECT_DOUBLE_EQ(RunEllipsoid(Format(kFormatSk63ToSk42), state).A, 6378245.0);
}

TEST(MakeConverter, KeepsTheSettingsInForceWhenMade) {
    testfiles::TempFolder folder;
    testfiles::WriteBytes(folder / "in.txt", "p,55,37,1\n");
    GridwiseState state = MakeGridwiseState();
    state.PlaneDecimals = 2;
    state.HeightDecimals = 2;
    // The converter takes the decimals and direction from the state at this moment.
    const common::FileConverter converter = MakeConverter(Format(kFormatPointList), state);
    // Later changes to the state must not reach the converter already made.
    state.PlaneDecimals = 4;
    state.DirectionToPlane = false;
    common::ConvertJob job;
    job.Source = folder / "in.txt";
    job.Target = folder / "out.txt";
    EXPECT_EQ(converter(job).message, "");
    // The output still has two plane and two height decimals and plane coordinates, ending in
    // CRLF, as when the converter was made.
    EXPECT_EQ(testfiles::ReadBytes(folder / "out.txt"), "p,6099167.24,7372018.49,1.00\r\n");
}

// A regional system in the user system's transverse Mercator: point lists and sheet lists both
// ways, the summary naming its parameters (the point is the README's МСК-50 one, from cs2cs).
TEST(MakeConverter, UserTransverseMercatorInBothDirections) {
    testfiles::TempFolder folder;
    GridwiseState state = MakeGridwiseState();
    state.CurrentSystem = kSystemUser;
    state.UserTm.Enabled = true;
    state.Work.AddZoneNumber = false;
    // 35 degrees 29 minutes is 35 + 29/60 = 35.4833333333 degrees, as shown in the summary's L0.
    state.Work.CentralMeridian = 35.0 + 29.0 / 60;
    state.Work.FalseNorthing = -5712900.566;
    state.Work.FalseEasting = 1250000;
    state.PlaneDecimals = 3;
    state.AngleDecimals = 8;
    state.HeightDecimals = 2;
    EXPECT_EQ(Format(kFormatPointList).Summary(state),
              "Пользовательские параметры пересчёта (поперечная Меркатора: L0 35.4833333333°, "
              "B0 0°, k 1, x0 -5712900.566, y0 1250000)");
    // Each call rewrites the input and removes the previous output, so a failed run cannot leave
    // stale text to be read. A new converter is made each time, so the current state applies.
    const auto convert = [&](int format, const char* line) {
        testfiles::WriteBytes(folder / "in.txt", line);
        std::filesystem::remove(folder / "out.txt");
        common::ConvertJob job;
        job.Source = folder / "in.txt";
        job.Target = folder / "out.txt";
        EXPECT_EQ(MakeConverter(Format(format), state)(job).message, "");
        return testfiles::ReadBytes(folder / "out.txt");
    };
    // Forward: three plane decimals and two height decimals from the state, with the height kept
    // as 150.00.
    EXPECT_EQ(convert(kFormatPointList, "1,55.75,37.62,150\r\n"),
              "1,470004.029,1384162.684,150.00\r\n");
    state.DirectionToPlane = false;
    // In the inverse direction, the sheet format is allowed without a zone number because the user
    // transverse Mercator defines the zone itself.
    EXPECT_EQ(Format(kFormatNomenclature).Refusal(state), "");
    // The inverse gives back the source angles with the eight angle decimals set above.
    EXPECT_EQ(convert(kFormatPointList, "1,470004.029,1384162.684,150\r\n"),
              "1,55.75000000,37.62000000,150.00\r\n");
    // The sheet is found from plane coordinates that carry no zone number.
    EXPECT_EQ(convert(kFormatNomenclature, "1,470004.029,1384162.684,150\r\n"), "1,N-37\r\n");
}

}  // namespace
}  // namespace gridwise
