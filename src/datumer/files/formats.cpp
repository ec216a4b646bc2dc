/*
 * Builds one static table of the four batch formats and the lookups over it. Each entry pairs the
 * list text, open-dialog filter, help lines and command-line name with three option flags and two
 * factories. One factory returns a file converter and the other returns the line function with its
 * reading options. Both factories take the operand from `state.Params` and the options from the
 * selected preset and the run's choices. `LabelOptionsOf` and `MifOptionsOf` derive those options,
 * and `SummaryLine` names the preset for a run's log.
 */
#include "datumer/files/formats.hpp"

#include <array>
#include <vector>

#include "common/batch_texts.hpp"
#include "common/list_tables.hpp"
#include "datumer/geodesy/presets.hpp"

namespace datumer {

namespace {

constexpr std::string_view kMifFilter = "Карты MapInfo MIF (*.mif)|*.mif";
constexpr std::string_view kUserParametersSummary = "Пользовательские параметры пересчёта";

// Lines after the common head of the Polish-format map help.
constexpr std::array<std::string_view, 8> kPolishMapHelpTail = {
    "",
    "Обменные файлы MP легко редактируются и",
    "затем, как правило, конвертируются в",
    "векторные карты *.IMG для GPS-навигаторов.",
    "",
    "Высота точек в исходной СК принимается равной",
    "нулю. Пересчитанные значения выводятся с",
    "округлением последнего дробного разряда.",
};

constexpr std::array<std::string_view, 10> kMifHelp = {
    "Файл MIF (*.mif) - текстовый файл векторной",
    "карты, обменный формат MapInfo.",
    "",
    "Файлы MIF обычно идут вместе с одноимёнными",
    "файлами *.mid, *.tab, которые после пересчёта",
    "необходимо скопировать в подкаталог \\RECALC.",
    "",
    "Высота точек в исходной СК принимается равной",
    "нулю. Пересчитанные значения выводятся с",
    "округлением последнего дробного разряда.",
};

// Copies the shared head and appends the format's own tail. It is called once, when the format
// table is first built.
std::vector<std::string_view> PolishMapHelp() {
    std::vector<std::string_view> help(common::PolishMapHelpHead().begin(),
                                       common::PolishMapHelpHead().end());
    help.insert(help.end(), kPolishMapHelpTail.begin(), kPolishMapHelpTail.end());
    return help;
}

// The lambda captures `params` and the label options by value when it is made. Later changes to
// the state do not reach a converter already handed out.
common::FileConverter PolishMapConverter(const DatumerState& state, const BatchChoices& choices) {
    return [params = state.Params, label = LabelOptionsOf(state, choices)](
               const common::ConvertJob& job) { return ConvertPolishMapDatum(job, params, label); };
}

// Point lists have no header label and no pair order, so the choices are not read.
common::FileConverter PointListConverter(const DatumerState& state, const BatchChoices&) {
    return [params = state.Params,
            options = PointListOptionsOf(state)](const common::ConvertJob& job) {
        return ConvertPointListDatum(job, params, options);
    };
}

common::FileConverter MifConverter(const DatumerState& state, const BatchChoices& choices) {
    return [params = state.Params, options = MifOptionsOf(state, choices)](
               const common::ConvertJob& job) { return ConvertMifDatum(job, params, options); };
}

FileLines PolishMapLines(const DatumerState& state, const BatchChoices& choices,
                         MapNotesPtr notes) {
    return PolishMapDatumLines(state.Params, LabelOptionsOf(state, choices), std::move(notes));
}

// The line function is read with the point-list options, and no notes are passed.
FileLines PointListLines(const DatumerState& state, const BatchChoices&, MapNotesPtr) {
    return {PointListDatumLines(state.Params, PointListOptionsOf(state)),
            common::PointListLineOptions()};
}

FileLines MifLines(const DatumerState& state, const BatchChoices& choices, MapNotesPtr notes) {
    return MifDatumLines(state.Params, MifOptionsOf(state, choices), std::move(notes));
}

// Uses the same line function as a point list, but its files are cut into lines with the table
// options.
FileLines TableLines(const DatumerState& state, const BatchChoices&, MapNotesPtr) {
    return {PointListDatumLines(state.Params, PointListOptionsOf(state)),
            common::TableLineOptions()};
}

common::FileConverter TableConverter(const DatumerState& state, const BatchChoices&) {
    return common::TableConverter(PointListDatumLines(state.Params, PointListOptionsOf(state)), {});
}

// A function-local static, built on the first call. Entries are positional: Number, Info {list
// text, filter, help, command-line name}, HeightDialog, PairOrder, DatumLabel, Converter, Lines,
// Table. They are kept in Number order, 1 to 4.
const std::array<DatumerFormat, kBatchFormatCount>& Formats() {
    static const std::array<DatumerFormat, kBatchFormatCount> formats = {{
        {kFormatPolishMap,
         {"MP", common::kPolishMapFilter, PolishMapHelp(), "mp"},
         false,
         false,
         true,
         PolishMapConverter,
         PolishMapLines,
         false},
        {kFormatPointList,
         {"TXT",
          common::kPointListFilter,
          {common::PointListHelp().begin(), common::PointListHelp().end()},
          "txt"},
         true,
         false,
         false,
         PointListConverter,
         PointListLines,
         false},
        {kFormatMif,
         {"MIF", kMifFilter, {kMifHelp.begin(), kMifHelp.end()}, "mif"},
         false,
         true,
         true,
         MifConverter,
         MifLines,
         false},
        {kFormatTable,
         {common::kTableListItem,
          common::kTableFilter,
          {common::TableHelp().begin(), common::TableHelp().end()},
          "table"},
         true,
         false,
         false,
         TableConverter,
         TableLines,
         true},
    }};
    return formats;
}

}  // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const DatumerFormat> DatumerFormats() {
    return Formats();
}

// Linear search by Number; any value outside 1..4 gives nullptr.
const DatumerFormat* FindDatumerFormat(int batchFormat) {
    for (const DatumerFormat& format : Formats())
        if (format.Number == batchFormat) return &format;
    return nullptr;
}

// Exact comparison with the command-line name: "mif" finds the MIF entry, while "MIF" gives
// nullptr.
const DatumerFormat* FindDatumerFormat(std::string_view cliName) {
    for (const DatumerFormat& format : Formats())
        if (format.Info.CliName == cliName) return &format;
    return nullptr;
}

// The user preset gets the fixed text; any other preset gets its own Name.
std::string SummaryLine(const DatumerState& state) {
    if (state.SelectedPreset == kUserPreset) return std::string(kUserParametersSummary);
    return PresetAt(state, state.SelectedPreset).Name;
}

// Aggregate order is KeepSourceLabel, SourceSystem, TargetSystem, so the preset's source and
// target names become the label options.
DatumLabelOptions LabelOptionsOf(const DatumerState& state, const BatchChoices& choices) {
    const TCHSK& preset = PresetAt(state, state.SelectedPreset);
    return {choices.KeepDatumLabel, preset.SourceName, preset.TargetName};
}

// The pair order comes from the run's choices, and the label options come from the preset as in
// `LabelOptionsOf`.
MifOptions MifOptionsOf(const DatumerState& state, const BatchChoices& choices) {
    return {choices.MifOrder, LabelOptionsOf(state, choices)};
}

}  // namespace datumer
