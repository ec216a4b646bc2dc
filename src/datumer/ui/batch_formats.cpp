/*
 * Lists the batch formats offered for conversion: first each of the program's own formats, then
 * each MIF layer format. Each entry gets its info, a converter factory and a summary line. Every
 * lambda captures the shared state by reference, so the state must outlive the returned formats,
 * and converters see the state as it is when they are made.
 */
#include "datumer/ui/batch_formats.hpp"

#include "datumer/files/formats.hpp"
#include "transform/mif_layer_formats.hpp"

namespace datumer {

std::vector<ui::BatchFormat> DatumerBatchFormats(
    DatumerState& state, std::function<bool(QWidget*)> confirmPointListOptions) {
    std::vector<ui::BatchFormat> formats;
    for (const DatumerFormat& entry : DatumerFormats()) {
        // The lambdas capture this pointer into the DatumerFormats() entry, not a copy of the
        // entry.
        const DatumerFormat* f = &entry;
        ui::BatchFormat format;
        format.info = f->Info;
        // "Выбрать" is never disabled by the format.
        if (f->HeightDialog) format.confirmOptions = confirmPointListOptions;
        // A converter is built anew on each call, so it picks up whatever the state holds at that
        // moment.
        format.makeConverter = [&state, f] { return MakeConverter(*f, state); };
        format.summaryLine = [&state] { return SummaryLine(state); };
        formats.push_back(std::move(format));
    }
    // MIF layers in any projection, after the program's own three formats.
    for (const transform::MifLayerFormat& entry : transform::MifLayerFormats()) {
        ui::BatchFormat format;
        format.info = entry.Info;
        // The target is copied into the lambda because the loop's entry reference does not outlive
        // the loop.
        format.makeConverter = [&state, target = entry.Target] {
            return transform::MifLayerConverter(state, target);
        };
        format.summaryLine = [&state] { return SummaryLine(state); };
        formats.push_back(std::move(format));
    }
    return formats;
}

}  // namespace datumer
