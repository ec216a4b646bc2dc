// The point screen's rules: the checks of "РАСЧЁТ" in their order, the computation and the
// texts of every value it shows.

#include <gtest/gtest.h>

#include <string>

#include "gridwise/rules/point_rules.hpp"
#include "gridwise/rules/setup_rules.hpp"

namespace gridwise {
namespace {

// Drives the point-screen rules through their public functions. CheckGeoInput and CheckPlaneInput
// run on tables of cases whose results show which check reports first, and the text formatters run
// on fixed values. Full computations run on states prepared through the set-up rules, with Dms and
// Decimal building angle inputs in the two formats. The computation tests take 55°N 37°E to the
// plane and back, sign it by hemisphere, and show that a failed check leaves the state untouched.
// A failed projection still returns but formats as an error, and the last test matches a user
// transverse Mercator against reference numbers in both directions.
common::TDegMinSec Dms(double deg, double min, double sec) {
    common::TDegMinSec a;
    a.Deg = deg;
    a.Min = min;
    a.Sec = sec;
    return a;
}

common::TDegMinSec Decimal(double value) {
    common::TDegMinSec a;
    a.Value = value;
    return a;
}

struct GeoCheckCase {
    std::string name;
    common::TDegMinSec B, L;
    AngleFormat format;
    std::string message;
};

TEST(PointRules, GeoChecksInOrder) {
    // Every message ends with two spaces, and the comparisons include them.
    const std::string latitude = "Значение широты должно быть от 0 до 90  ";
    const std::string longitude = "Значение долготы должно быть от 0 до 180  ";
    const std::string latMinutes = "Значение минут по широте должно быть от 0 до 59  ";
    const std::string lonMinutes = "Значение минут по долготе должно быть от 0 до 59  ";
    const std::string latSeconds = "Значение секунд по широте должно быть менее 60  ";
    const std::string lonSeconds = "Значение секунд по долготе должно быть менее 60  ";
    const AngleFormat dms = AngleFormat::DegMinSec;
    const AngleFormat dec = AngleFormat::Decimal;
    // Latitude is range-checked on its combined value. 10°75' is 11.25°, inside 90, so the minutes
    // check is what fails. 89°59'60" adds up to exactly 90 and passes the range, leaving the
    // seconds to fail. Where both angles are wrong, the latitude message is reported. Decimal
    // bounds are inclusive: 90 and 180 pass, while a ten-millionth more fails.
    const GeoCheckCase cases[] = {
        {"minutes 75 pass the latitude", Dms(10, 75, 0), Dms(37, 0, 0), dms, latMinutes},
        {"degrees 91 fail as latitude", Dms(91, 0, 0), Dms(37, 0, 0), dms, latitude},
        {"seconds 60", Dms(55, 0, 60), Dms(37, 0, 0), dms, latSeconds},
        {"seconds 59.999999", Dms(55, 0, 59.999999), Dms(37, 0, 59.999999), dms, ""},
        {"89 59 60 is 90 but seconds fail", Dms(89, 59, 60), Dms(0, 0, 0), dms, latSeconds},
        {"90 exactly", Dms(90, 0, 0), Dms(180, 0, 0), dms, ""},
        {"latitude before longitude", Dms(90, 1, 0), Dms(181, 0, 0), dms, latitude},
        {"longitude 180 and a minute", Dms(0, 0, 0), Dms(180, 1, 0), dms, longitude},
        {"longitude minutes", Dms(0, 0, 0), Dms(10, 60, 0), dms, lonMinutes},
        {"latitude minutes before longitude minutes", Dms(1, 60, 0), Dms(10, 60, 0), dms,
         latMinutes},
        {"longitude seconds", Dms(0, 0, 0), Dms(10, 0, 60), dms, lonSeconds},
        {"overflowed degrees", Dms(2147483647, 0, 0), Dms(0, 0, 0), dms, latitude},
        {"decimal 90", Decimal(90), Decimal(180), dec, ""},
        {"decimal above 90", Decimal(90.0000001), Decimal(0), dec, latitude},
        {"decimal above 180", Decimal(1), Decimal(180.0000001), dec, longitude},
    };
    for (GeoCheckCase c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckGeoInput(c.B, c.L, c.format), c.message);
    }
}

struct PlaneCheckCase {
    std::string name;
    PlaneCoords point;
    bool addZoneNumber, userMeridian;
    std::string message;
};

TEST(PointRules, PlaneChecksInOrder) {
    const std::string abscissa = "Значение абсциссы не должно превышать 11000 км  ";
    const std::string ordinate = "Значение ординаты должно быть в пределах 1000 - 61000 км  ";
    const std::string difference = "Разность ординаты и False Easting должна быть менее 500 км  ";
    // The abscissa bound admits −11000 km and refuses 11000000.01 m. With the zone number,
    // ordinates from 1000 km inclusive pass while 61000 km fails, and under UserMeridian they are
    // not checked. Without the zone number the gap to 500 km must be strictly below 500 km: 0.1
    // and 999999.9 pass, while 0, 1000000 and −500000 fail, with or without UserMeridian.
    const PlaneCheckCase cases[] = {
        {"x 11000 km", {-11000000.0, 7500000.0}, true, false, ""},
        {"x beyond", {11000000.01, 7500000.0}, true, false, abscissa},
        {"x before y", {11000000.01, 5.0}, true, false, abscissa},
        {"y 1000 km", {0.0, 1000000.0}, true, false, ""},
        {"y below", {0.0, 999999.99}, true, false, ordinate},
        {"y 61000 km", {0.0, 61000000.0}, true, false, ordinate},
        {"sk63 y not checked", {0.0, 5.0}, true, true, ""},
        // Without the zone number: within one zone of the false easting of 500 km, no further,
        // or the millions would be read as a zone and dropped.
        {"no zone 999 999.9", {0.0, 999999.9}, false, false, ""},
        {"no zone 1000 km", {0.0, 1000000.0}, false, false, difference},
        {"no zone millions dropped", {0.0, 1499999.9}, false, false, difference},
        {"no zone 0", {0.0, 0.0}, false, false, difference},
        {"no zone 0.1", {0.0, 0.1}, false, false, ""},
        {"no zone -500 km", {0.0, -500000.0}, false, false, difference},
        {"sk63 no zone beyond", {0.0, 1000000.0}, false, true, difference},
    };
    for (const PlaneCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the initial work structure, with only the two flags changed.
        TWorkStructure work = MakeGridwiseState().Work;
        work.AddZoneNumber = c.addZoneNumber;
        work.UserMeridian = c.userMeridian;
        EXPECT_EQ(CheckPlaneInput(c.point, work), c.message);
    }
}

TEST(PointRules, ValueTexts) {
    // Convergence keeps its sign even at 0 degrees and uses the separator passed in: −0.5° prints
    // as −0° 30' 00,00" and 2°05'07.25" as +2° 05' 07.25".
    EXPECT_EQ(ConvergenceText(-0.5, ','), "-0° 30' 00,00\"");
    EXPECT_EQ(ConvergenceText(2.0 + 5.0 / 60 + 7.25 / 3600, '.'), "+2° 05' 07.25\"");
    // (1.0004² − 1)·1000 = 0.80016 per mille, printed with six decimals.
    EXPECT_EQ(AreaDistortionText((1.0004 * 1.0004 - 1.0) * 1000.0, ','), "0,800160 ‰");
    EXPECT_EQ(DshText(156.775216, '.'), "156.78 мм/км2");
    // Scale rounds to six decimals, 1.000200855 → 1.000201; plane coordinates round to four.
    EXPECT_EQ(ScaleText(1.000200855, '.'), "1.000201");
    EXPECT_EQ(PlaneCoordinateText(6099167.23945, '.'), "6099167.2395");
    // The decimal angle text drops the sign and shows ten decimals: −55.75 prints as
    // 55.7500000000.
    EXPECT_EQ(DecimalAngleText(-55.75, '.'), "55.7500000000");
    // Minutes are zero-padded to two digits and seconds carry six decimals.
    const DmsTexts t = DmsAngleTexts(Dms(55, 5, 7.25), '.');
    EXPECT_EQ(t.deg + "|" + t.min + "|" + t.sec, "55|05|07.250000");
}

// Every point test relies on this order: open the set-up screen, choose the direction, then reset
// the point state.
GridwiseState PointState(bool toPlane) {
    GridwiseState s = MakeGridwiseState();
    OpenSetupScreen(s);
    ChooseDirection(s, toPlane);
    ResetPointState(s);
    return s;
}

TEST(PointRules, ComputeToPlaneShowsEveryValue) {
    GridwiseState s = PointState(true);
    const char* fields[] = {"55", "0", "0", "37", "0", "0"};
    // In DMS format, fields 1 to 6 take degrees, minutes and seconds of latitude, then of
    // longitude.
    for (int field = 1; field <= 6; ++field)
        EXPECT_TRUE(EditPointField(s, field, AngleFormat::DegMinSec, fields[field - 1]));
    PointResult r;
    // The two false flags keep the point north and east; the next test shows that true flags make
    // both coordinates negative.
    ASSERT_EQ(ComputePoint(s, AngleFormat::DegMinSec, false, false, r), "");
    ASSERT_TRUE(r.ok);
    const PointTexts t = FormatPointResult(r, true, '.');
    // The ordinate begins with the zone digit 7, which r.zone reports.
    EXPECT_EQ(t.x, "6099167.2394");
    EXPECT_EQ(t.y, "7372018.4912");
    EXPECT_EQ(t.sheets[0], "N-37");
    EXPECT_EQ(t.sheets[1], "N-37-А");
    EXPECT_EQ(t.scale, "1.000201");
    EXPECT_EQ(t.convergence, "-1° 38' 18.68\"");
    EXPECT_EQ(t.dsh, "156.78 мм/км2");
    EXPECT_EQ(r.zone, 7);
    // The computed plane point is also stored in the point state.
    EXPECT_EQ(s.Point.PlanePoint.y, r.PlanePoint.y);
    EXPECT_EQ(r.allSheets.Field[0], "N-37");
}

TEST(PointRules, HemispheresSignThePoint) {
    GridwiseState s = PointState(true);
    EXPECT_TRUE(EditPointField(s, 1, AngleFormat::Decimal, "55,75"));
    // In decimal format the second field accepts any text.
    EXPECT_TRUE(EditPointField(s, 2, AngleFormat::Decimal, "anything"));
    EXPECT_TRUE(EditPointField(s, 4, AngleFormat::Decimal, "37.5"));
    // A negative longitude is refused and marks the inputs invalid until a valid text replaces it.
    EXPECT_FALSE(EditPointField(s, 4, AngleFormat::Decimal, "-37.5"));
    EXPECT_FALSE(PointInputsValid(s));
    EXPECT_TRUE(EditPointField(s, 4, AngleFormat::Decimal, "37.5"));
    PointResult r;
    // With both flags true, the entered 55.75 and 37.5 become −55.75 and −37.5, and the southern
    // latitude gives a negative abscissa.
    ASSERT_EQ(ComputePoint(s, AngleFormat::Decimal, true, true, r), "");
    EXPECT_EQ(s.Point.CalcPoint.B, -55.75);
    EXPECT_EQ(s.Point.CalcPoint.L, -37.5);
    EXPECT_LT(r.PlanePoint.x, 0.0);
}

TEST(PointRules, AFailedProjectionShowsTheErrorText) {
    GridwiseState s = PointState(true);
    // Zone item 2 is chosen, and 55° and 37° are written straight into the state. The checks pass,
    // so ComputePoint returns no message, but the projection itself fails and r.ok is false.
    ChooseZoneItem(s, 2);
    s.Point.PointB.Value = 55;
    s.Point.PointL.Value = 37;
    PointResult r;
    ASSERT_EQ(ComputePoint(s, AngleFormat::Decimal, false, false, r), "");
    EXPECT_FALSE(r.ok);
    // A failed result formats as the error text for both coordinates and as "-" for the sheets and
    // the scale.
    const PointTexts t = FormatPointResult(r, true, '.');
    EXPECT_EQ(t.x, "Ошибка расчёта");
    EXPECT_EQ(t.y, "Ошибка расчёта");
    EXPECT_EQ(t.sheets[0], "-");
    EXPECT_EQ(t.scale, "-");
}

TEST(PointRules, ComputeToGeoSplitsTheResult) {
    GridwiseState s = PointState(false);
    // These are the plane coordinates computed for 55°N 37°E in the test above. The comma in the
    // abscissa is accepted.
    EXPECT_TRUE(EditPointField(s, kAbscissaField, AngleFormat::DegMinSec, "6099167,2394"));
    EXPECT_TRUE(EditPointField(s, kOrdinateField, AngleFormat::DegMinSec, "7372018.4912"));
    PointResult r;
    ASSERT_EQ(ComputePoint(s, AngleFormat::DegMinSec, false, false, r), "");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(s.Point.ResultShown);
    EXPECT_NEAR(s.Point.PointB.Value, 55.0, 1e-8);
    const common::TDegMinSec& L = s.Point.PointL;
    EXPECT_NEAR(L.Value, 37.0, 1e-8);
    // The result is split into degrees, minutes and seconds that add back up to the decimal value.
    EXPECT_NEAR(L.Deg + L.Min / 60 + L.Sec / 3600, L.Value, 1e-12) << "split for display";
    EXPECT_EQ(r.zone, 7);
    EXPECT_EQ(FormatPointResult(r, false, '.').sheets[0], "N-37");
}

TEST(PointRules, WithoutZoneNumberTheZoneIsUnknown) {
    GridwiseState s = PointState(false);
    ClickZoneCheckBox(s, false);
    // The same ordinate without its leading zone digit 7.
    s.Point.PlanePoint = {6099167.2394, 372018.4912};
    PointResult r;
    ASSERT_EQ(ComputePoint(s, AngleFormat::DegMinSec, false, false, r), "");
    ASSERT_TRUE(r.ok);
    // With no zone, the longitude comes out as −2° rather than the 37° of the zoned round trip,
    // and the sheets cannot be named.
    EXPECT_NEAR(r.CalcPoint.L, -2.0, 1e-8);
    const PointTexts t = FormatPointResult(r, false, '.');
    EXPECT_EQ(t.sheets[0], "Зона неизвестна!");
    EXPECT_EQ(t.sheets[3], "-");
    EXPECT_FALSE(r.sheetsKnown);
}

TEST(PointRules, AFailedCheckChangesNothing) {
    GridwiseState s = PointState(false);
    // An abscissa of 12000 km fails the first plane check.
    s.Point.PlanePoint = {12000000.0, 7372018.0};
    PointResult r;
    EXPECT_EQ(ComputePoint(s, AngleFormat::DegMinSec, false, false, r),
              "Значение абсциссы не должно превышать 11000 км  ");
    // The check runs before anything is written: no result is shown and the computed point stays
    // zero.
    EXPECT_FALSE(s.Point.ResultShown);
    EXPECT_EQ(s.Point.CalcPoint.B, 0.0);
}

// The user system's transverse Mercator against PROJ (proj -S +proj=tmerc +lon_0=36.5 +lat_0=54
// +k=0.9999 +x_0=300000 +y_0=-100000 +ellps=krass; -V for the convergence), both ways.
TEST(ComputePoint, UserTransverseMercatorAgreesWithProj) {
    // Sets up the user system with the parameters of the PROJ line above: meridian 36°30', origin
    // latitude 54°, scale 0.9999, false northing −100 km and false easting 300 km.
    GridwiseState s = MakeGridwiseState();
    OpenSetupScreen(s);
    ChooseSystem(s, s.Systems[kSystemUser].ListPosition);
    ClickUserTmCheckBox(s, true);
    EditMeridianDegrees(s, "36");
    EditMeridianMinutes(s, "30");
    EditLatitudeOfOrigin(s, "54");
    EditScale(s, "0.9999");
    EditFalseNorthing(s, "-100000");
    EditFalseEasting(s, "300000");
    ASSERT_EQ(ProceedFromSetup(s, false), "");
    // Both series algorithms must meet the same reference to 0.1 mm.
    for (int algorithm : {kClassicSeries, kKrugerSeries}) {
        s.Algorithm = algorithm;
        const PointResult plane = ComputeToPlane(s, {55.5, 37.5});
        ASSERT_TRUE(plane.ok);
        EXPECT_NEAR(plane.PlanePoint.x, 67418.9453011051, 1e-4);
        EXPECT_NEAR(plane.PlanePoint.y, 363189.4665181695, 1e-4);
        EXPECT_NEAR(plane.LengthScale, 0.999949, 1e-6);
        EXPECT_NEAR(plane.Convergence, 0.82415321, 1e-7);
        EXPECT_TRUE(plane.sheetsKnown);
        // The sheet names match those of the default state for the same point.
        EXPECT_EQ(plane.allSheets.Field,
                  ComputeToPlane(MakeGridwiseState(), {55.5, 37.5}).allSheets.Field);

        const PointResult geo = ComputeToGeo(s, plane.PlanePoint);
        ASSERT_TRUE(geo.ok);
        EXPECT_NEAR(geo.CalcPoint.B, 55.5, 1e-9);
        EXPECT_NEAR(geo.CalcPoint.L, 37.5, 1e-9);
        // An ordinate of 900 km, less the 300 km false easting, lies 600 km from the meridian, and
        // the inverse refuses it.
        EXPECT_FALSE(ComputeToGeo(s, {67418.9, 900000.0}).ok) << "600 km from the meridian";
    }
}

}  // namespace
}  // namespace gridwise
