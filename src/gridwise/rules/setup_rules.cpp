/*
 * Implements the set-up screen's rules as functions over one shared GridwiseState. FillSystemList
 * numbers the offered systems in ListPosition, and ChooseSystem reads those numbers back, so the
 * list must be refilled for the current projection before a position is chosen. ApplySystem
 * rebuilds Work from DefaultWork each time a system or direction changes, which discards earlier
 * edits. The edit events parse texts into Work, MeridianDM or UserTm and record validity flags.
 * ProceedFromSetup then composes the central meridian and runs a table of range checks.
 */
#include "gridwise/rules/setup_rules.hpp"

#include <cmath>
#include <iterator>

#include "common/text.hpp"

namespace gridwise {

namespace {

const TCHSK& Current(const GridwiseState& state) {
    return state.CurrentSystemRecord();
}

// Sk63Zone follows the SK63 zone list: zone 1 when the list is offered, else 0.
bool Sk63ZoneListOffered(const GridwiseState& state) {
    // Must stay in step with the same test written inline in ApplySystem.
    return state.DirectionToPlane && Current(state).Sk63ZoneChoice && state.Work.AddZoneNumber;
}

bool UserTmOn(const GridwiseState& state) {
    // True only for the user system with its transverse Mercator check box on.
    return UserTransverseMercator(state).has_value();
}

// The central meridian is typed for SK63 and for the user system's transverse Mercator.
bool MeridianTyped(const GridwiseState& state) {
    return Current(state).MeridianEditable || UserTmOn(state);
}

// The text events of the transverse Mercator's own fields.
template <class Parse>
bool EditUserTmField(GridwiseState& state, bool& valid, double& target, std::string_view text,
                     Parse parse) {
    // With the transverse Mercator off, neither the value nor the flag is touched;
    // SetupInputsValid ignores these flags in that case.
    if (!UserTmOn(state)) return true;
    bool ok = true;
    const double value = parse(text, ok);
    if (ok) target = value;
    valid = ok;
    return ok;
}

// The common pattern of the six text events: parse only when the field is editable; a valid
// text is stored, an invalid one leaves the stored value.
template <class Parse, class Value>
bool EditField(GridwiseState& state, bool editable, int flag, std::string_view text, Parse parse,
               Value& target) {
    // A field that cannot be edited keeps whatever flag it already has and its stored value.
    if (!editable) return state.SetupValid[flag];
    bool ok = true;
    const auto value = parse(text, ok);
    if (ok) target = value;
    state.SetupValid[flag] = ok;
    return ok;
}

// Checks of "Далее" in their order; the first failing one gives the message.
struct SetupCheck {
    // applies says whether the check concerns the current settings; a check that does not apply
    // never fails, whatever passes holds.
    bool applies;
    bool passes;
    const char* message;
};

}  // namespace

std::string SystemListEntry(const GridwiseState& state, int number) {
    const TCHSK& system = state.Systems[number];
    return system.Name + " - " + system.ZoneKind;
}

std::vector<std::string> FillSystemList(GridwiseState& state, bool utm) {
    std::vector<std::string> entries;
    // Positions count only listed systems, so they run 1, 2, ... without gaps. For UTM the table's
    // flags give SK42 1, WGS84 2, ПЗ90.01 3, SK63 0 and the user system 4.
    int position = 0;
    for (int number = 1; number <= kSystemCount; ++number) {
        TCHSK& system = state.Systems[number];
        if (!utm || system.UtmAllowed) {
            system.ListPosition = ++position;
            entries.push_back(SystemListEntry(state, number));
        } else {
            system.ListPosition = 0;
        }
    }
    return entries;
}

int SystemAtListPosition(const GridwiseState& state, int position) {
    // Guards position 0, which would otherwise match the first unlisted system, whose ListPosition
    // is 0.
    if (position < 1) return 0;
    for (int number = 1; number <= kSystemCount; ++number)
        if (state.Systems[number].ListPosition == position) return number;
    return 0;
}

void ApplySystem(GridwiseState& state, int number) {
    // Utm and UserMeridian are set by ChooseProjection and ChooseSystem, so they survive the reset
    // to DefaultWork.
    const bool utm = state.Work.Utm;
    const bool userMeridian = state.Work.UserMeridian;
    state.Work = state.DefaultWork;
    state.Work.Utm = utm;
    state.Work.UserMeridian = userMeridian;
    state.SetupValid = state.DefaultValid;
    // Switches the transverse Mercator off and restores its seconds, latitude of origin, scale and
    // flags to their defaults.
    state.UserTm = TUserTm{};

    const TCHSK& system = state.Systems[number];
    // AddZoneNumber here is DefaultWork's, true at start, so an SK63 system in direction B,L ->
    // x,y starts with zone 1.
    if (state.DirectionToPlane && system.Sk63ZoneChoice && state.Work.AddZoneNumber)
        state.Work.Sk63Zone = 1;
    state.Work.FalseEasting = system.FalseEasting;
    state.Work.FalseNorthing = system.FalseNorthing;
    // Work holds its own copy of the ellipsoid, so edits to a and 1/f leave the table unchanged.
    state.Work.Ell = state.Ellipsoids[system.Ellipsoid];
}

std::vector<std::string> OpenSetupScreen(GridwiseState& state) {
    // Lists every system whatever Work.Utm holds.
    std::vector<std::string> entries = FillSystemList(state, false);
    ApplySystem(state, state.CurrentSystem);
    // ApplySystem does not touch Algorithm, so it is reset here.
    state.Algorithm = kClassicSeries;
    return entries;
}

SetupControls DescribeSetupControls(const GridwiseState& state) {
    const TCHSK& system = Current(state);
    SetupControls c;
    c.zoneCheckCaption =
        std::string(state.DirectionToPlane ? kAddZoneNumberCaption : kAddMeridianCaption);
    // In direction x,y -> B,L a system that always adds the meridian, such as SK63, gets no
    // choice.
    c.zoneCheckEnabled = state.DirectionToPlane || !system.MeridianAlwaysAdded;
    c.sk63ZoneListEnabled = Sk63ZoneListOffered(state);
    c.zoneChoiceEnabled = system.ZoneChoice && state.DirectionToPlane;
    c.falseOriginEditable = system.FalseOriginEditable;
    c.ellipsoidEditable = system.EllipsoidEditable;
    c.meridianEditable = system.MeridianEditable;
    c.userTmOffered = state.CurrentSystem == kSystemUser;
    // The transverse Mercator overrides the system's flags: zone controls off, meridian and its
    // own fields editable.
    if (UserTmOn(state)) {
        c.zoneCheckEnabled = false;
        c.sk63ZoneListEnabled = false;
        c.zoneChoiceEnabled = false;
        c.meridianEditable = true;
        c.userTmEditable = true;
    }
    // Taken from the table, so an edited a or 1/f does not change the shown name.
    c.ellipsoidName = state.Ellipsoids[system.Ellipsoid].Name;
    return c;
}

int FalseEastingItemIndex(double value) {
    // Exact comparison: a value of 300000 gives 1, and 300000.5 gives -1.
    for (std::size_t i = 0; i < std::size(kFalseEastingItems); ++i)
        if (kFalseEastingItems[i] == value) return static_cast<int>(i);
    return -1;
}

void ChooseDirection(GridwiseState& state, bool toPlane) {
    state.DirectionToPlane = toPlane;
    // Rebuilding Work discards the edited fields and the zone choices of the other direction.
    ApplySystem(state, state.CurrentSystem);
}

bool ChooseProjection(GridwiseState& state, bool utm) {
    bool forcedSystem = false;
    state.Work.Utm = utm;
    if (utm) {
        state.Work.UserMeridian = false;
        // Only SK63 lacks UtmAllowed in the table, so choosing UTM with SK63 selected falls back
        // to SK42 and direction B,L -> x,y.
        if (!Current(state).UtmAllowed) {
            state.CurrentSystem = kSystemSk42;
            state.DirectionToPlane = true;
            ApplySystem(state, kSystemSk42);
            forcedSystem = true;
        }
    }
    // Runs after any forced change, so ListPosition matches the projection now in force.
    FillSystemList(state, utm);
    return forcedSystem;
}

void ChooseSystem(GridwiseState& state, int position) {
    const int number = SystemAtListPosition(state, position);
    if (number == 0) return;
    state.CurrentSystem = number;
    ApplySystem(state, number);
    // Set after ApplySystem, which kept the previous system's UserMeridian; of the table's systems
    // only SK63 has it.
    state.Work.UserMeridian = state.Systems[number].UserMeridian;
}

void ChooseZoneItem(GridwiseState& state, int index) {
    // Any other index, including -1 for no selection, means the own zone.
    state.Work.ZoneShift = index == 1 ? -1 : (index == 2 ? 1 : 0);
}

void ChooseAlgorithm(GridwiseState& state, int index) {
    // Any index other than kKrugerSeries selects the classic series.
    state.Algorithm = index == kKrugerSeries ? kKrugerSeries : kClassicSeries;
}

void ChooseSk63ZoneItem(GridwiseState& state, int index) {
    // An out-of-range index leaves the zone unchanged; index 4 gives zone 5.
    if (index >= 0 && index < kSk63ZoneCount) state.Work.Sk63Zone = index + 1;
}

bool ClickZoneCheckBox(GridwiseState& state, bool checked) {
    const bool listOffered = checked && Current(state).Sk63ZoneChoice;
    // Sk63Zone 0 means no zone is chosen; the direction is not tested here.
    state.Work.Sk63Zone = listOffered ? 1 : 0;
    state.Work.AddZoneNumber = checked;
    return listOffered;
}

void ClickUserTmCheckBox(GridwiseState& state, bool checked) {
    if (state.CurrentSystem != kSystemUser) return;
    // A fresh record with defaults: seconds 0, latitude 0, scale 1, all three flags true.
    state.UserTm = TUserTm{};
    state.UserTm.Enabled = checked;
    state.Work.AddZoneNumber = checked ? false : state.DefaultWork.AddZoneNumber;
    state.Work.ZoneShift = 0;
    state.Work.Sk63Zone = 0;
    // The meridian fields return to their defaults, so their flags are set true again; the other
    // SetupValid flags are kept.
    state.MeridianDM = state.DefaultMeridianDM;
    state.SetupValid[kMeridianDegreesFlag] = true;
    state.SetupValid[kMeridianMinutesFlag] = true;
}

void StartAgain(GridwiseState& state) {
    // The system and list are set first, and Utm and UserMeridian are cleared before ApplySystem
    // because it preserves them.
    state.DirectionToPlane = true;
    state.CurrentSystem = kSystemSk42;
    FillSystemList(state, false);
    state.Work.UserMeridian = false;
    state.Work.Utm = false;
    ApplySystem(state, kSystemSk42);
    state.Algorithm = kClassicSeries;
}

bool EditFalseEasting(GridwiseState& state, std::string_view text) {
    return EditField(state, Current(state).FalseOriginEditable, kFalseEastingFlag, text,
                     common::ParseSignedReal, state.Work.FalseEasting);
}

bool EditFalseNorthing(GridwiseState& state, std::string_view text) {
    return EditField(state, Current(state).FalseOriginEditable, kFalseNorthingFlag, text,
                     common::ParseSignedReal, state.Work.FalseNorthing);
}

bool EditSemiMajorAxis(GridwiseState& state, std::string_view text) {
    return EditField(state, Current(state).EllipsoidEditable, kSemiMajorAxisFlag, text,
                     common::ParseUnsignedReal, state.Work.Ell.A);
}

bool EditInvFlattening(GridwiseState& state, std::string_view text) {
    return EditField(state, Current(state).EllipsoidEditable, kInvFlatteningFlag, text,
                     common::ParseUnsignedReal, state.Work.Ell.InvFlattening);
}

bool EditMeridianDegrees(GridwiseState& state, std::string_view text) {
    return EditField(state, MeridianTyped(state), kMeridianDegreesFlag, text,
                     common::ParseUnsignedInt, state.MeridianDM.Deg);
}

bool EditMeridianMinutes(GridwiseState& state, std::string_view text) {
    return EditField(state, MeridianTyped(state), kMeridianMinutesFlag, text,
                     common::ParseUnsignedInt, state.MeridianDM.Min);
}

bool EditMeridianSeconds(GridwiseState& state, std::string_view text) {
    return EditUserTmField(state, state.UserTm.SecondsValid, state.UserTm.MeridianSeconds, text,
                           common::ParseUnsignedReal);
}

bool EditLatitudeOfOrigin(GridwiseState& state, std::string_view text) {
    return EditUserTmField(state, state.UserTm.LatitudeValid, state.UserTm.LatitudeOfOrigin, text,
                           common::ParseSignedReal);
}

bool EditScale(GridwiseState& state, std::string_view text) {
    return EditUserTmField(state, state.UserTm.ScaleValid, state.UserTm.Scale, text,
                           common::ParseUnsignedReal);
}

bool SetupInputsValid(const GridwiseState& state) {
    const TUserTm& tm = state.UserTm;
    // The three transverse Mercator flags count only while it is on.
    return common::AllInputsValid(state.SetupValid.items) &&
           (!UserTmOn(state) || (tm.SecondsValid && tm.LatitudeValid && tm.ScaleValid));
}

std::string ProceedFromSetup(GridwiseState& state, bool westernMeridian) {
    TWorkStructure& work = state.Work;
    const bool tm = UserTmOn(state);
    // Deg 37, Min 30, no seconds gives 37.5, or -37.5 for the western hemisphere. With seconds 36
    // it gives 37.51. CentralMeridian is written before the checks, so it keeps this value even
    // when a check then fails.
    if (MeridianTyped(state)) {
        const double seconds = tm ? state.UserTm.MeridianSeconds : 0.0;
        const double meridian =
            state.MeridianDM.Deg + state.MeridianDM.Min / 60.0 + seconds / 3600.0;
        work.CentralMeridian = westernMeridian ? -meridian : meridian;
    }
    const double scale = state.UserTm.Scale;
    // Every passes value is evaluated when the array is built; applies alone decides which checks
    // count. Array order is the order in which messages are reported.
    const SetupCheck checks[] = {
        {MeridianTyped(state), state.MeridianDM.Min >= 0 && state.MeridianDM.Min <= 59,
         "Минуты (долгота центрального меридиана) должны быть в пределах 0-59 '"},
        {tm, state.UserTm.MeridianSeconds < 60.0,
         "Секунды (долгота центрального меридиана) должны быть в пределах 0-59.9999 \""},
        {work.UserMeridian, std::fabs(work.CentralMeridian) <= 180.0,
         "Долгота центрального меридиана зоны СК63 должна быть в пределах 0-180°\n\r"
         "западной или восточной долготы"},
        {tm, std::fabs(work.CentralMeridian) <= 180.0,
         "Долгота центрального меридиана должна быть в пределах 0-180°\n\r"
         "западной или восточной долготы"},
        {tm, std::fabs(state.UserTm.LatitudeOfOrigin) <= 90.0,
         "Широта начала координат должна быть в пределах -90...90°"},
        // Scales of real systems lie within a few parts in a thousand of 1.
        {tm, scale >= 0.9 && scale <= 1.1,
         "Масштаб на осевом меридиане должен быть в пределах 0.9...1.1"},
        {true, work.FalseNorthing >= -10000000.0 && work.FalseNorthing <= 1000000.0,
         "Параметр False Northing должен быть в пределах от -10 000 до +1000 км"},
        {!tm, work.FalseEasting >= 0.0 && work.FalseEasting < 1000000.0,
         "Параметр False Easting должен быть в пределах от 0 до +1000 км"},
        // Regional systems carry their zone's number in the millions of the false easting.
        {tm, work.FalseEasting >= 0.0 && work.FalseEasting < 10000000.0,
         "Параметр False Easting должен быть в пределах от 0 до +10 000 км"},
        {true, work.Ell.A >= 6370000.0 && work.Ell.A <= 6390000.0,
         "Большая полуось референц-эллипсоида должна быть в пределах 6370000...6390000 м"},
        {true, work.Ell.InvFlattening >= 290.0 && work.Ell.InvFlattening <= 310.0,
         "Обратное сжатие референц-эллипсоида должно быть в пределах 1/310...1/290"},
    };
    // The first check that applies and fails wins; its message becomes the returned text.
    for (const SetupCheck& check : checks)
        if (check.applies && !check.passes) return check.message;
    // An empty text tells the caller that every applicable check passed.
    return {};
}

}  // namespace gridwise
