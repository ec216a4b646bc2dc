// The set-up screen's rules: offered systems, applying a system, the zone options and the
// checks of "Далее" in their order.

#include <gtest/gtest.h>

#include <string>

#include "gridwise/rules/setup_rules.hpp"

namespace gridwise {
namespace {

// Tests the set-up rules by driving a fresh state through the calls the screen makes. OpenedState
// opens the set-up screen, and ListPositionOf maps a system number to its row in the offered list.
// Each test then chooses system, projection, direction and zone options, types field texts, and
// reads the state, DescribeSetupControls or the message ProceedFromSetup returns. The edits refuse
// only texts they cannot take, and range limits appear later as ProceedFromSetup's messages in a
// fixed order. The user system's transverse Mercator and StartAgain are checked for what they
// switch on, off and back.
GridwiseState OpenedState() {
    GridwiseState s = MakeGridwiseState();
    OpenSetupScreen(s);
    return s;
}

int ListPositionOf(const GridwiseState& s, int number) {
    // Systems is indexed by system number, and ListPosition is that system's row in the list
    // currently offered.
    return s.Systems[number].ListPosition;
}

TEST(SetupRules, UtmWhileSk63IsSelectedSwitchesToSk42AndToPlane) {
    GridwiseState s = OpenedState();
    ChooseSystem(s, ListPositionOf(s, kSystemSk63));
    // Direction false means plane to geographic.
    ChooseDirection(s, false);
    ASSERT_EQ(s.CurrentSystem, kSystemSk63);
    ASSERT_TRUE(s.Work.UserMeridian);
    // Choosing UTM returns true here because it had to change the system. SK63 is replaced by
    // SK42, the direction turns to plane and UserMeridian is cleared.
    EXPECT_TRUE(ChooseProjection(s, true));
    EXPECT_EQ(s.CurrentSystem, kSystemSk42);
    EXPECT_TRUE(s.DirectionToPlane);
    EXPECT_TRUE(s.Work.Utm);
    EXPECT_FALSE(s.Work.UserMeridian);
    const std::vector<std::string> entries = FillSystemList(s, true);
    // With UTM the list has four entries. SK63 is left out at position 0, and position 4 holds the
    // user system.
    EXPECT_EQ(entries.size(), 4u);
    EXPECT_EQ(ListPositionOf(s, kSystemSk63), 0);
    EXPECT_EQ(SystemAtListPosition(s, 4), kSystemUser);
    EXPECT_EQ(entries.front(), "СК42/СК95 - шестиградусные зоны");
}

TEST(SetupRules, UtmKeepsASystemThatAllowsIt) {
    GridwiseState s = OpenedState();
    ChooseSystem(s, ListPositionOf(s, kSystemWgs84));
    ChooseDirection(s, false);
    // A system that allows UTM is kept: the call returns false and the direction stays as it was.
    EXPECT_FALSE(ChooseProjection(s, true));
    EXPECT_EQ(s.CurrentSystem, kSystemWgs84);
    EXPECT_FALSE(s.DirectionToPlane);
}

TEST(SetupRules, Sk63ZoneFollowsTheZoneCheckBox) {
    GridwiseState s = OpenedState();
    ChooseSystem(s, ListPositionOf(s, kSystemSk63));
    // Choosing SK63 starts its zone at 1. Unticking the zone box sets the zone to 0 and drops the
    // zone number, and ticking it restores 1.
    EXPECT_EQ(s.Work.Sk63Zone, 1);
    EXPECT_TRUE(DescribeSetupControls(s).sk63ZoneListEnabled);
    EXPECT_FALSE(ClickZoneCheckBox(s, false));
    EXPECT_EQ(s.Work.Sk63Zone, 0);
    EXPECT_FALSE(s.Work.AddZoneNumber);
    EXPECT_TRUE(ClickZoneCheckBox(s, true));
    EXPECT_EQ(s.Work.Sk63Zone, 1);
    // List items count from 0, so item 19 is zone 20.
    ChooseSk63ZoneItem(s, 19);
    EXPECT_EQ(s.Work.Sk63Zone, 20);
}

TEST(SetupRules, Sk63ToGeoAlwaysAddsTheMeridian) {
    GridwiseState s = OpenedState();
    ChooseSystem(s, ListPositionOf(s, kSystemSk63));
    ChooseDirection(s, false);
    // From plane to geographic in SK63, the zone box is ticked and disabled, its caption changes
    // to the text shown, and the zone choice is disabled with the zone at 0.
    const SetupControls c = DescribeSetupControls(s);
    EXPECT_FALSE(c.zoneCheckEnabled);
    EXPECT_EQ(c.zoneCheckCaption, "Добавлять долготу центр. меридиана");
    EXPECT_TRUE(s.Work.AddZoneNumber);
    EXPECT_EQ(s.Work.Sk63Zone, 0);
    EXPECT_FALSE(c.zoneChoiceEnabled);
}

TEST(SetupRules, ChoosingTheUserSystemResetsItsEllipsoid) {
    GridwiseState s = OpenedState();
    ChooseSystem(s, ListPositionOf(s, kSystemUser));
    // Both a decimal comma and a decimal point are accepted.
    EXPECT_TRUE(EditSemiMajorAxis(s, "6378137,0"));
    EXPECT_EQ(s.Work.Ell.A, 6378137.0);
    EXPECT_TRUE(EditSemiMajorAxis(s, "6378137.5"));
    EXPECT_EQ(s.Work.Ell.A, 6378137.5);
    // A text with two commas is refused, keeps the previous value and marks the inputs invalid.
    EXPECT_FALSE(EditInvFlattening(s, "298,2,5"));
    EXPECT_FALSE(SetupInputsValid(s));
    EXPECT_EQ(s.Work.Ell.InvFlattening, 298.3) << "an invalid text keeps the value";
    // Choosing the user system again resets the ellipsoid to 6378245 and 298.3 and clears the
    // invalid mark.
    ChooseSystem(s, ListPositionOf(s, kSystemUser));
    EXPECT_TRUE(SetupInputsValid(s));
    EXPECT_EQ(s.Work.Ell.A, 6378245.0);
    EXPECT_EQ(s.Work.Ell.InvFlattening, 298.3);
    EXPECT_EQ(s.Work.Ell.Name, "пользовательский");
}

TEST(SetupRules, FieldsOfAFixedSystemAreNotParsed) {
    GridwiseState s = OpenedState();
    // In SK42, the system after opening, the typed texts are ignored. The edits report success,
    // the values keep 500000 and 6378245, and the inputs stay valid.
    EXPECT_TRUE(EditFalseEasting(s, "abc"));
    EXPECT_TRUE(EditSemiMajorAxis(s, "1"));
    EXPECT_EQ(s.Work.FalseEasting, 500000.0);
    EXPECT_EQ(s.Work.Ell.A, 6378245.0);
    EXPECT_TRUE(SetupInputsValid(s));
}

TEST(SetupRules, FalseEastingItems) {
    // 250000 is item 0 and 500000 is item 5; a value not in the list gives −1.
    EXPECT_EQ(FalseEastingItemIndex(250000.0), 0);
    EXPECT_EQ(FalseEastingItemIndex(500000.0), 5);
    EXPECT_EQ(FalseEastingItemIndex(275000.0), -1);
}

// One row: the system, the typed fields, the hemisphere, and the message "Далее" gives.
struct ProceedCase {
    std::string name;
    int system;
    // An empty text leaves that field as the chosen system set it.
    std::string degrees, minutes, falseNorthing, falseEasting, a, invF;
    bool west;
    std::string message;
};

TEST(SetupRules, ProceedChecksInOrder) {
    const std::string minutes =
        "Минуты (долгота центрального меридиана) должны быть в пределах 0-59 '";
    const std::string meridian =
        "Долгота центрального меридиана зоны СК63 должна быть в пределах 0-180°\n\r"
        "западной или восточной долготы";
    const std::string northing =
        "Параметр False Northing должен быть в пределах от -10 000 до +1000 км";
    const std::string easting = "Параметр False Easting должен быть в пределах от 0 до +1000 км";
    const std::string axis =
        "Большая полуось референц-эллипсоида должна быть в пределах 6370000...6390000 м";
    const std::string flattening =
        "Обратное сжатие референц-эллипсоида должно быть в пределах 1/310...1/290";
    // Minutes are checked before the meridian, so 181° with 60' reports the minutes. The meridian
    // admits 180° east or west but not 180°30', and degrees too large for an int still give the
    // meridian message. Northing is inclusive from −10000 to +1000 km and is checked before
    // easting. Easting admits 0 but refuses −1 and 1000 km. The axis is inclusive from 6370000 to
    // 6390000, 290 is accepted as inverse flattening, and the axis message wins over the
    // flattening message.
    const ProceedCase cases[] = {
        {"sk63 defaults", kSystemSk63, "", "", "", "", "", "", false, ""},
        {"sk63 180 east", kSystemSk63, "180", "0", "", "", "", "", false, ""},
        {"sk63 180 west", kSystemSk63, "180", "0", "", "", "", "", true, ""},
        {"sk63 181", kSystemSk63, "181", "0", "", "", "", "", false, meridian},
        {"sk63 180.5", kSystemSk63, "180", "30", "", "", "", "", false, meridian},
        {"minutes 60 before meridian", kSystemSk63, "181", "60", "", "", "", "", false, minutes},
        {"degrees overflow", kSystemSk63, "99999999999", "0", "", "", "", "", false, meridian},
        {"northing 1000 km", kSystemSk63, "", "", "1000000", "", "", "", false, ""},
        {"northing above", kSystemSk63, "", "", "1000000.001", "", "", "", false, northing},
        {"northing -10000 km", kSystemSk63, "", "", "-10000000", "", "", "", false, ""},
        {"northing below", kSystemSk63, "", "", "-10000000.5", "", "", "", false, northing},
        {"easting 1000 km", kSystemSk63, "", "", "", "1000000", "", "", false, easting},
        {"easting negative", kSystemUser, "", "", "", "-1", "", "", false, easting},
        {"easting zero", kSystemUser, "", "", "", "0", "", "", false, ""},
        {"northing before easting", kSystemUser, "", "", "2000000", "-1", "", "", false, northing},
        {"axis low", kSystemUser, "", "", "", "", "6369999.99", "", false, axis},
        {"axis high", kSystemUser, "", "", "", "", "6390000.01", "", false, axis},
        {"axis bounds", kSystemUser, "", "", "", "", "6390000", "290", false, ""},
        {"flattening high", kSystemUser, "", "", "", "", "", "310.5", false, flattening},
        {"axis before flattening", kSystemUser, "", "", "", "", "1", "1", false, axis},
    };
    for (const ProceedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh state with its system chosen, so no row inherits settings
        // from another.
        GridwiseState s = OpenedState();
        ChooseSystem(s, ListPositionOf(s, c.system));
        // Pairs each typed text with its edit function, in the order of the set-up fields.
        struct Field {
            const std::string& text;
            bool (*edit)(GridwiseState&, std::string_view);
        } fields[] = {{c.degrees, EditMeridianDegrees},
                      {c.minutes, EditMeridianMinutes},
                      {c.falseNorthing, EditFalseNorthing},
                      {c.falseEasting, EditFalseEasting},
                      {c.a, EditSemiMajorAxis},
                      {c.invF, EditInvFlattening}};
        for (const Field& field : fields) {
            if (!field.text.empty()) {
                // Every typed text is accepted by its edit; only ProceedFromSetup judges the
                // ranges.
                EXPECT_TRUE(field.edit(s, field.text)) << field.text;
            }
        }
        EXPECT_EQ(ProceedFromSetup(s, c.west), c.message);
    }
}

TEST(SetupRules, AnEnormousNumberNeverReachesTheChecks) {
    GridwiseState s = OpenedState();
    ChooseSystem(s, ListPositionOf(s, kSystemUser));
    // 400 nines exceed the largest double, so the edit may refuse the text. Either way the value
    // never passes as an axis. If accepted, the axis check reports it; if refused, the inputs are
    // invalid and A keeps 6378245.
    const std::string huge(400, '9');
    if (EditSemiMajorAxis(s, huge)) {
        EXPECT_EQ(ProceedFromSetup(s, false),
                  "Большая полуось референц-эллипсоида должна быть в пределах 6370000...6390000 м");
    } else {
        EXPECT_FALSE(SetupInputsValid(s));
        EXPECT_EQ(s.Work.Ell.A, 6378245.0);
    }
}

TEST(SetupRules, ProceedSetsTheCentralMeridian) {
    GridwiseState s = OpenedState();
    ChooseSystem(s, ListPositionOf(s, kSystemSk63));
    EXPECT_TRUE(EditMeridianDegrees(s, "37"));
    EXPECT_TRUE(EditMeridianMinutes(s, "30"));
    // West negates the meridian: 37°30' becomes −37.5.
    EXPECT_EQ(ProceedFromSetup(s, true), "");
    EXPECT_DOUBLE_EQ(s.Work.CentralMeridian, -37.5);
    // A negative minutes text is refused at the edit itself.
    EXPECT_FALSE(EditMeridianMinutes(s, "-5"));
    EXPECT_FALSE(SetupInputsValid(s));
}

// The user system as a regional transverse Mercator: offered only there, no zones while on, the
// meridian with seconds, and its own checks (a regional false easting carries a zone number).
TEST(SetupRules, UserTransverseMercatorHasItsOwnFieldsAndChecks) {
    GridwiseState s = OpenedState();
    // In SK42 the transverse Mercator is not offered, so the click leaves it off.
    ClickUserTmCheckBox(s, true);
    EXPECT_FALSE(s.UserTm.Enabled) << "not offered in SK42";
    EXPECT_FALSE(DescribeSetupControls(s).userTmOffered);
    EXPECT_TRUE(EditScale(s, "x")) << "a field of no system is not parsed";

    ChooseSystem(s, ListPositionOf(s, kSystemUser));
    // A zone item is chosen first, to show that switching the transverse Mercator on resets
    // ZoneShift to 0 and drops the zone number.
    ChooseZoneItem(s, 2);
    ClickUserTmCheckBox(s, true);
    const SetupControls on = DescribeSetupControls(s);
    EXPECT_TRUE(on.userTmOffered && on.userTmEditable && on.meridianEditable);
    EXPECT_FALSE(on.zoneCheckEnabled || on.zoneChoiceEnabled || on.sk63ZoneListEnabled);
    EXPECT_FALSE(s.Work.AddZoneNumber);
    EXPECT_EQ(s.Work.ZoneShift, 0);

    EXPECT_TRUE(EditMeridianDegrees(s, "35"));
    EXPECT_TRUE(EditMeridianMinutes(s, "28"));
    // The meridian takes seconds here, written with a decimal comma.
    EXPECT_TRUE(EditMeridianSeconds(s, "59,9999"));
    EXPECT_TRUE(EditLatitudeOfOrigin(s, "-0.5"));
    EXPECT_TRUE(EditScale(s, "0.9999"));
    EXPECT_TRUE(EditFalseNorthing(s, "-5712900.566"));
    // Under the transverse Mercator the false easting may reach 10 000 km, so 1250 km passes.
    EXPECT_TRUE(EditFalseEasting(s, "1250000"));
    EXPECT_EQ(ProceedFromSetup(s, false), "");
    const std::optional<common::TransverseMercator> tm = UserTransverseMercator(s);
    ASSERT_TRUE(tm);
    EXPECT_NEAR(tm->CentralMeridian, 35.0 + 28.0 / 60 + 59.9999 / 3600, 1e-12);
    EXPECT_EQ(tm->LatitudeOfOrigin, -0.5);
    EXPECT_EQ(tm->Scale, 0.9999);
    EXPECT_EQ(tm->FalseNorthing, -5712900.566);
    EXPECT_EQ(tm->FalseEasting, 1250000.0);
    // Proceeding westward negates the meridian of about 35.483°, putting it below −35.48.
    EXPECT_EQ(ProceedFromSetup(s, true), "");
    EXPECT_LT(UserTransverseMercator(s)->CentralMeridian, -35.48);

    const struct {
        bool (*edit)(GridwiseState&, std::string_view);
        const char* text;
        const char* message;
    } refused[] = {
        {EditMeridianSeconds, "60",
         "Секунды (долгота центрального меридиана) должны быть в пределах 0-59.9999 \""},
        {EditMeridianDegrees, "181",
         "Долгота центрального меридиана должна быть в пределах 0-180°\n\rзападной или восточной "
         "долготы"},
        {EditLatitudeOfOrigin, "90.5", "Широта начала координат должна быть в пределах -90...90°"},
        {EditScale, "1.2", "Масштаб на осевом меридиане должен быть в пределах 0.9...1.1"},
        {EditFalseEasting, "10000000",
         "Параметр False Easting должен быть в пределах от 0 до +10 000 км"},
    };
    // Each refused value is typed on a copy, so the rows affect neither one another nor s. The
    // edit accepts the text, and ProceedFromSetup reports the limit.
    for (const auto& row : refused) {
        GridwiseState t = s;
        EXPECT_TRUE(row.edit(t, row.text));
        EXPECT_EQ(ProceedFromSetup(t, false), row.message) << row.text;
    }
    // A negative scale is refused at the edit and marks s invalid.
    EXPECT_FALSE(EditScale(s, "-1"));
    EXPECT_FALSE(SetupInputsValid(s));

    // Turning the transverse Mercator off clears the invalid mark and restores the zone number.
    // The 1250000 false easting stays, and it now exceeds the 1000 km limit.
    ClickUserTmCheckBox(s, false);
    EXPECT_TRUE(SetupInputsValid(s)) << "off, the fields start again";
    EXPECT_TRUE(s.Work.AddZoneNumber);
    EXPECT_FALSE(UserTransverseMercator(s));
    EXPECT_EQ(ProceedFromSetup(s, false),
              "Параметр False Easting должен быть в пределах от 0 до +1000 км");

    ClickUserTmCheckBox(s, true);
    // Leaving the user system and choosing it again drops the transverse Mercator.
    ChooseSystem(s, ListPositionOf(s, kSystemSk42));
    ChooseSystem(s, ListPositionOf(s, kSystemUser));
    EXPECT_FALSE(s.UserTm.Enabled) << "a system chosen again starts without it";
}

TEST(SetupRules, StartAgainRestoresTheStartState) {
    GridwiseState s = OpenedState();
    // Changes projection, system, direction, algorithm and zone, then checks that StartAgain
    // restores SK42, the plane direction, no UTM, zone shift 0, the classic series, SK63 at list
    // position 4 and the default ellipsoid name.
    ChooseProjection(s, true);
    ChooseSystem(s, 2);
    ChooseDirection(s, false);
    ChooseAlgorithm(s, 1);
    ChooseZoneItem(s, 2);
    StartAgain(s);
    EXPECT_EQ(s.CurrentSystem, kSystemSk42);
    EXPECT_TRUE(s.DirectionToPlane);
    EXPECT_FALSE(s.Work.Utm);
    EXPECT_EQ(s.Work.ZoneShift, 0);
    EXPECT_EQ(s.Algorithm, kClassicSeries);
    EXPECT_EQ(ListPositionOf(s, kSystemSk63), 4);
    EXPECT_EQ(s.Work.Ell.Name, "Красовского-1940");
}

}  // namespace
}  // namespace gridwise
