/*
 * Lists the three MIF layer items of the window and builds the converter for any of them. The
 * items share one filter and the same help frame, and they differ in the two target lines, the key
 * and the target form. MifLayerConverter takes the datums from the selected preset and hands each
 * job to ConvertMifLayer with them.
 */
#include "transform/mif_layer_formats.hpp"

#include <array>

#include "datumer/geodesy/presets.hpp"
#include "transform/mif_layers.hpp"

namespace transform {

namespace {

constexpr std::string_view kFilter = "Карты MapInfo MIF (*.mif)|*.mif";

// The help of every item: what the layer may be in, then what it becomes.
std::vector<std::string_view> Help(std::string_view target, std::string_view more) {
    // The vector holds views, so `target` and `more` must outlive it; here they are always string
    // literals.
    return {"Файл MIF (*.mif) слоя MapInfo в любой",
            "системе его заголовка (CoordSys): широта и",
            "долгота, Гаусс-Крюгер, UTM, любая поперечная",
            "проекция Меркатора на датуме исходной",
            "системы варианта пересчёта.",
            "",
            target,
            more,
            "",
            "CoordSys записывается для целевой системы.",
            "Другие проекции, Affine и неизвестные датумы",
            "не пересчитываются (причина в протоколе).",
            "",
            "Файлы *.mid, *.tab после пересчёта",
            "необходимо скопировать в подкаталог \\RECALC."};
}

const std::array<MifLayerFormat, 3>& Formats() {
    // Static, so the span returned by MifLayerFormats stays valid for the whole program.
    static const std::array<MifLayerFormat, 3> formats = {{
        {{"MIF => B, L", kFilter, Help("Результат: широта и долгота целевой", "системы варианта."),
          "mif-geo"},
         Form::Geodetic},
        {{"MIF => Гаусс-Крюгер", kFilter,
          Help("Результат: Гаусс-Крюгер с номером зоны;",
               "зона исходной проекции или первой точки."),
          "mif-gk"},
         Form::GaussKruger},
        {{"MIF => UTM", kFilter,
          Help("Результат: UTM с номером зоны; зона", "исходной проекции или первой точки."),
          "mif-utm"},
         Form::Utm},
    }};
    return formats;
}

}  // namespace

std::span<const MifLayerFormat> MifLayerFormats() {
    return Formats();
}

common::FileConverter MifLayerConverter(const datumer::DatumerState& state, Form target) {
    const datumer::TCHSK& preset = datumer::PresetAt(state, state.SelectedPreset);
    MifLayerOptions options;
    // A target name that names no datum becomes Datum::User; a source name that names none leaves
    // From empty, so the layer's CoordSys decides.
    options.To = SystemOf(DatumNamed(preset.TargetName).value_or(Datum::User), target);
    options.From = DatumNamed(preset.SourceName);
    // The selected preset is always treated as given, so its datum step is used.
    options.PresetGiven = true;
    // The converter holds copies of the options and the state, so a later change of the selection
    // does not change it.
    return [options, state](const common::ConvertJob& job) {
        return ConvertMifLayer(job, options, state);
    };
}

}  // namespace transform
