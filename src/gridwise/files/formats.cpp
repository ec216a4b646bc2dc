// Gridwise's batch formats: list items, filters, help texts, the "Выбрать" rule, summary lines
// and the converters with the settings in force bound to them.

#include "gridwise/files/formats.hpp"

#include <array>
#include <vector>

#include "common/batch_texts.hpp"
#include "common/list_tables.hpp"
#include "common/mpdata.hpp"
#include "gridwise/files/converters.hpp"

namespace gridwise {
namespace {

using Lines = std::vector<std::string_view>;

// Turns the shared point-list help into the vector of lines that the format's list info takes.
Lines PointListHelp() {
    const auto help = common::PointListHelp();
    return Lines(help.begin(), help.end());
}

Lines NomenclatureHelp() {
    const auto pointList = common::PointListHelp();
    Lines help(pointList.begin(), pointList.begin() + 6);
    help.insert(help.end(), {"", "Файл не должен содержать координаты СК63",
                             "или ППК без указания номера зоны!", ""});
    // From "Каждая строка содержит координаты одной точки" to the second example line.
    help.insert(help.end(), pointList.begin() + 11, pointList.begin() + 20);
    // The last block says what the result holds: one "name,sheet" line per source point, in the
    // same order.
    help.insert(
        help.end(),
        {"", "На основе исходных координат создаётся", "файл (файлы), содержащий номенклатуры",
         "топокарт, соответствующие этим координатам", "и расположенные в том же порядке. Масштаб",
         "номенклатуры выбирается пользователем.", "",
         "Формат целевого файла:", "имя_точки,номенклатура_листа_топокарты"});
    return help;
}

// The eight opening lines shared by both survey directions; SurveyHelp puts the direction's own
// text between these and kSurveyHelpTail.
constexpr std::array<std::string_view, 8> kSurveyHelpHead = {
    "Файл TXT (*.txt, *.*) - список координат  точек,",
    "набор текстовых строк.",
    "",
    "Пересчёт производится только в случае, если",
    "на первом этапе выбрана система координат",
    "СК63 и установлены её параметры.",
    "Направление пересчёта не учитывается.",
    "",
};

// The closing lines shared by both survey directions, about the 2 to 4 decimals of the output.
constexpr std::array<std::string_view, 3> kSurveyHelpTail = {
    "",
    "Результат выводится с указанной точностью",
    "(2...4 разрядов после запятой).",
};

// Head, body and tail in that order; for example, a body of 11 lines gives 8 + 11 + 3 = 22 help
// lines.
Lines SurveyHelp(std::initializer_list<std::string_view> body) {
    Lines help(kSurveyHelpHead.begin(), kSurveyHelpHead.end());
    help.insert(help.end(), body);
    help.insert(help.end(), kSurveyHelpTail.begin(), kSurveyHelpTail.end());
    return help;
}

// The body names SK42 as the source, SK63 as the target, the Trimble export line layout and two
// example lines.
Lines Sk42ToSk63Help() {
    return SurveyHelp(
        {"Исходный файл должен содержать ППК в СК42", "(без номера зоны в ординате), целевой - ППК",
         "в СК63. Формат строк - это формат экспортных",
         "TXT-файлов Trimble Geomatics Office. Делитель",
         "дробной и целой части числа - точка, полей -", "запятая. К целевой строке дописывается",
         "подстрока, находящаяся после ППК.", "",
         "Формат исходных текстовых файлов:", "Name1,5906843.211,[9]502843.897,75.012[,code1]",
         "Name2,5897294.569,[9]532225.645,34.114[,code2]"});
}

// The same layout as Sk42ToSk63Help, with the systems swapped and SK63 example ordinates.
Lines Sk63ToSk42Help() {
    return SurveyHelp(
        {"Исходный файл должен содержать ППК в СК63,", "целевой - ППК в СК42. Формат строк - это",
         "формат экспортных TXT-файлов Trimble", "Geomatics Office. Делитель дробной и целой",
         "части числа - точка, полей - запятая. К целевой",
         "строке дописывается подстрока, находящаяся", "после ППК.", "",
         "Формат исходных текстовых файлов:", "Name1,5906843.211,[1]302843.897,75.012[,code1]",
         "Name2,5897294.569,[1]332225.645,34.114[,code2]"});
}

// The shared Polish-map head, then the shift rules: at most 1000 metres, negative values allowed,
// the ellipsoid of the chosen system, heights taken as zero.
Lines MapShiftHelp() {
    const auto head = common::PolishMapHelpHead();
    Lines help(head.begin(), head.end());
    help.insert(help.end(), {"",
                             "Сдвиг координат всех точек MP-файла на",
                             "указанное расстояние в метрах допустим в",
                             "случае, если датум MP-файла не выявлен.",
                             "",
                             "Координаты объектов в целевом файле будут",
                             "сдвинуты на указанное расстояние в пределах",
                             "1000 метров вдоль меридианов и параллелей",
                             "(на север / на восток). Значение сдвига может",
                             "быть отрицательным.",
                             "",
                             "Пересчёт для карт размером более чем 1 на 1",
                             "градус нежелателен.",
                             "",
                             "Сдвиг карты производится на эллипсоиде из",
                             "указанной на первом этапе СК. Геодезические",
                             "координаты всех точек исходной и целевой",
                             "карты проверяются на корректность.",
                             "",
                             "Высота точек принимается равной нулю.",
                             "Пересчитанные значения выводятся с",
                             "округлением последнего дробного разряда."});
    return help;
}

// The refusal both survey formats give when no user central meridian (SK63) is set.
constexpr std::string_view kSurveyNeedsSk63 =
    "Пересчёт СК42 - СК63 возможен только для системы СК63 с установленными параметрами!";

// Used by the formats that work with any settings: point lists and tables.
std::string_view NoRefusal(const GridwiseState&) {
    return {};
}

// In the direction B,L => x,y, or with a user transverse Mercator, the sheet names come from
// geodetic coordinates or from a known projection, so nothing is refused. Only the inverse on zone
// planes is checked, the user meridian first: when it is set and zone numbers are also off, the
// SK63 message is the one shown.
std::string_view NomenclatureRefusal(const GridwiseState& state) {
    if (state.DirectionToPlane || UserTransverseMercator(state)) return {};
    if (state.Work.UserMeridian) return "Номенклатура не определяется по ППК СК63!";
    // Without zone numbers the inverse projection gives only the longitude difference from an
    // unknown central meridian, so every sheet name would be wrong.
    if (!state.Work.AddZoneNumber) return "Номенклатура не определяется по ППК без номера зоны!";
    return {};
}

// The SK63 check comes first, so without SK63 the shared message is shown whatever the direction.
std::string_view Sk42ToSk63Refusal(const GridwiseState& state) {
    if (!state.Work.UserMeridian) return kSurveyNeedsSk63;
    // The SK63 zone of the written ordinates is chosen only in the direction B,L => x,y; from
    // x,y the target would lose its zone prefix.
    if (!state.DirectionToPlane)
        return "Пересчёт СК42 => СК63 возможен только при направлении B,L => x,y, в котором "
               "выбирается зона СК63!";
    return {};
}

// Only SK63 is required here; the direction is ignored, as the help text says.
std::string_view Sk63ToSk42Refusal(const GridwiseState& state) {
    return state.Work.UserMeridian ? std::string_view{} : kSurveyNeedsSk63;
}

// The shift is refused only with a user central meridian; every other system is accepted.
std::string_view MapShiftRefusal(const GridwiseState& state) {
    if (state.Work.UserMeridian)
        return "Сдвиг карты MP невозможен при пользовательском центральном меридиане!";
    return {};
}

// Three cases, in this order: a user transverse Mercator gives its label, for example "(поперечная
// Меркатора: L0 35.4833333333°, B0 0°, …)"; a user system without one gives the generic line; any
// other system gives its name.
std::string PointListSummary(const GridwiseState& state) {
    if (const std::optional<common::TransverseMercator> tm = UserTransverseMercator(state))
        return "Пользовательские параметры пересчёта (поперечная Меркатора: " + TmLabel(*tm) + ")";
    if (state.CurrentSystem == kSystemUser) return "Пользовательские параметры пересчёта";
    return "Система координат: " + state.CurrentSystemRecord().Name;
}

// The user transverse Mercator, when there is one, replaces the zones. Both branches get the same
// direction, algorithm and decimals, read from the state at this moment.
common::LineFunction PointListFor(const GridwiseState& state, const TEllConst& ell) {
    if (const std::optional<common::TransverseMercator> tm = UserTransverseMercator(state))
        return TransverseMercatorLines(*tm, ell, state.DirectionToPlane, state.Algorithm,
                                       DecimalsOf(state));
    return PointListLines(state.Work, ell, state.DirectionToPlane, state.Algorithm,
                          DecimalsOf(state));
}

// A nullopt from UserTransverseMercator makes the sheet list fall back to the zones of Work.
common::LineFunction NomenclatureFor(const GridwiseState& state, const TEllConst& ell) {
    return NomenclatureListLines(state.Work, ell, state.DirectionToPlane, state.Algorithm,
                                 state.ListScale, state.FileEncoding,
                                 UserTransverseMercator(state));
}

// The SK42/SK95 system is always the record at kSystemSk42. `ell` comes from RunEllipsoid, which
// uses that system's ellipsoid because the entry sets Sk42Ellipsoid.
common::LineFunction Sk42ToSk63For(const GridwiseState& state, const TEllConst& ell) {
    return Sk42ToSk63Lines(state.Work, state.Systems[kSystemSk42], ell, state.Algorithm,
                           SurveyOptionsOf(state));
}

common::LineFunction Sk63ToSk42For(const GridwiseState& state, const TEllConst& ell) {
    return Sk63ToSk42Lines(state.Work, state.Systems[kSystemSk42], ell, state.Algorithm,
                           SurveyOptionsOf(state));
}

// The shifts are read here, once per line function, so later edits of the state do not reach a
// running conversion.
common::LineFunction MapShiftFor(const GridwiseState& state, const TEllConst& ell) {
    return MapShiftLines(state.ShiftNorth, state.ShiftEast, ell);
}

// Point lists: their line functions give the reasons of bad lines.
common::LineOptions TextLines() {
    // Point lists, sheet lists and the survey formats all cut their files with these options; maps
    // and tables use their own.
    return common::PointListLineOptions();
}

// Built once, on the first call. Entry k must have Number k + 1, because GridwiseFormats returns
// the entries in this order as list order. An entry left out of the initializer would be
// value-initialized, leaving null function pointers. Only formats 3 and 4 set Sk42Ellipsoid. The
// table entry reuses the point-list summary and line function, and differs only in its reading
// options and Table = true.
const std::array<GridwiseFormat, kBatchFormatCount>& FormatTable() {
    static const std::array<GridwiseFormat, kBatchFormatCount> table = {{
        {kFormatPointList,
         {"TXT", common::kPointListFilter, PointListHelp(), "txt"},
         FormatOptions::Precision,
         NoRefusal,
         PointListSummary,
         false,
         PointListFor,
         TextLines,
         false},
        {kFormatNomenclature,
         {"TXT => ном.", common::kPointListFilter, NomenclatureHelp(), "sheets"},
         FormatOptions::Nomenclature,
         NomenclatureRefusal,
         [](const GridwiseState&) { return std::string("Нахождение номенклатуры топокарты"); },
         false,
         NomenclatureFor,
         TextLines,
         false},
        {kFormatSk42ToSk63,
         {"СК42 => СК63", common::kPointListFilter, Sk42ToSk63Help(), "sk42-sk63"},
         FormatOptions::Sk42ToSk63,
         Sk42ToSk63Refusal,
         [](const GridwiseState&) { return std::string("Пересчёт ППК СК42 в ППК СК63"); },
         true,
         Sk42ToSk63For,
         TextLines,
         false},
        {kFormatSk63ToSk42,
         {"СК63 => СК42", common::kPointListFilter, Sk63ToSk42Help(), "sk63-sk42"},
         FormatOptions::PlanePrecision,
         Sk63ToSk42Refusal,
         [](const GridwiseState&) { return std::string("Пересчёт ППК СК63 в ППК СК42"); },
         true,
         Sk63ToSk42For,
         TextLines,
         false},
        {kFormatMapShift,
         {"MP - сдвиг", common::kPolishMapFilter, MapShiftHelp(), "mp-shift"},
         FormatOptions::MapShift,
         MapShiftRefusal,
         [](const GridwiseState&) { return std::string("Сдвиг векторной карты MP"); },
         false,
         MapShiftFor,
         common::MapLineOptions,
         false},
        {kFormatTable,
         {common::kTableListItem,
          common::kTableFilter,
          {common::TableHelp().begin(), common::TableHelp().end()},
          "table"},
         FormatOptions::Precision,
         NoRefusal,
         PointListSummary,
         false,
         PointListFor,
         common::TableLineOptions,
         true},
    }};
    // A reference to the static table, valid for the rest of the program.
    return table;
}

}  // namespace

// The span views the static table, so it never dangles.
std::span<const GridwiseFormat> GridwiseFormats() {
    return FormatTable();
}

// A linear search over the six entries; any number outside 1 to 6, such as 0 or 7, gives nullptr.
const GridwiseFormat* FindGridwiseFormat(int batchFormat) {
    for (const GridwiseFormat& format : FormatTable())
        if (format.Number == batchFormat) return &format;
    return nullptr;
}

// An exact, case-sensitive match on the command-line name, for example "sk42-sk63" for format 3.
const GridwiseFormat* FindGridwiseFormat(std::string_view cliName) {
    for (const GridwiseFormat& format : FormatTable())
        if (format.Info.CliName == cliName) return &format;
    return nullptr;
}

// Formats 3 and 4 take the ellipsoid named by the SK42/SK95 system record; all others take the
// working ellipsoid.
TEllConst RunEllipsoid(const GridwiseFormat& format, const GridwiseState& state) {
    if (format.Sk42Ellipsoid)
        return DeriveEllipsoid(state.Ellipsoids[state.Systems[kSystemSk42].Ellipsoid]);
    return DeriveEllipsoid(state.Work.Ell);
}

// Each call derives the ellipsoid constants again and binds a new line function to the current
// state.
common::LineFunction MakeLineFunction(const GridwiseFormat& format, const GridwiseState& state) {
    return format.Lines(state, RunEllipsoid(format, state));
}

// Table formats wrap a single line function made now. All other formats make a new one for each
// job, so per-file memory starts fresh for every file.
common::FileConverter MakeConverter(const GridwiseFormat& format, const GridwiseState& state) {
    if (format.Table) return common::TableConverter(MakeLineFunction(format, state), {});
    // A line function per file: the sheet-name list remembers the byte-order mark of its file.
    return [state, &format, options = format.Reading()](const common::ConvertJob& job) {
        return common::ConvertFileLines(job, MakeLineFunction(format, state), options);
    };
}

}  // namespace gridwise
