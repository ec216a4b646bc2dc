// Pieces the three Datumer converters share: notes of map files, datum labels, map points,
// numbers.

#include "datumer/files/converters.hpp"
#include "common/text.hpp"
#include "common/visible_text.hpp"
#include "datumer/files/datum_labels.hpp"
#include "datumer/geodesy/presets.hpp"

namespace datumer {

// Scans the warnings already given, so a text raised by many lines of one file appears once, in
// the order first raised.
void MapNotes::Warn(std::string warning) {
    for (const std::string& given : Warnings)
        if (given == warning) return;
    Warnings.push_back(std::move(warning));
}

// Only a created file takes the notes, and they replace the result's Warnings; any other outcome
// leaves the result as the loop returned it.
void AddNotes(common::ConvertResult& result, const MapNotes& notes) {
    if (result.Outcome == common::ConvertOutcome::Created) result.Warnings = notes.Warnings;
}

// The notes are read after the loop over every line has finished, so warnings from any line, the
// last included, reach the result; `notes` must not be null.
common::ConvertResult ConvertMapLines(const common::ConvertJob& job, const FileLines& lines,
                                      const MapNotesPtr& notes) {
    common::ConvertResult result = common::ConvertFileLines(job, lines.Convert, lines.Read);
    AddNotes(result, *notes);
    return result;
}

// An empty `systems` means the label was not recognised at all; otherwise the candidates are
// joined with " или ", so {"СК42", "WGS84"} gives "(СК42 или WGS84)".
std::string SourceLabelWarning(std::string_view label, std::span<const std::string_view> systems,
                               std::string_view sourceSystem) {
    std::string warning = "Датум заголовка \"" + common::VisibleText(label) + "\" ";
    if (systems.empty()) {
        warning += "не распознан как исходная система пересчёта";
    } else {
        warning += "(";
        for (std::size_t i = 0; i < systems.size(); ++i) {
            if (i > 0) warning += " или ";
            warning += systems[i];
        }
        warning += ") не совпадает с исходной системой пересчёта";
    }
    const std::string source(sourceSystem);
    return warning + " (" + source + "); координаты пересчитаны из " + source + ", как задано.";
}

std::string KeptLabelWarning(std::string_view label, std::string_view targetSystem,
                             std::string_view format) {
    return "Для целевой системы (" + std::string(targetSystem) + ") нет метки датума формата " +
           std::string(format) + ": метка заголовка \"" + common::VisibleText(label) +
           "\" оставлена и не соответствует координатам.";
}

std::string RelabelDatum(std::string_view label, std::span<const std::string_view> systems,
                         std::string_view targetLabel, std::string_view format,
                         const DatumLabelOptions& options, MapNotes& notes) {
    // True when any system the label may mean is the preset's source.
    bool named = false;
    for (std::string_view system : systems) named = named || system == options.SourceSystem;
    // A source with a label of its own is warned of for any other label; one without (ГСК-2011)
    // for a label that names another system. The user's systems may be any: never.
    const bool contradicts = FindSystem(options.SourceSystem) != nullptr
                                 ? !named
                                 : !systems.empty() && options.SourceSystem != kUserSystemName;
    // The mismatch is warned of even when the label is kept as written.
    if (contradicts) notes.Warn(SourceLabelWarning(label, systems, options.SourceSystem));
    // An empty result tells the caller to leave the label as written.
    if (options.KeepSourceLabel) return {};
    // With no target label in the format, the empty `targetLabel` is returned, so the label stays
    // and the warning says it no longer matches the coordinates.
    if (targetLabel.empty()) notes.Warn(KeptLabelWarning(label, options.TargetSystem, format));
    return std::string(targetLabel);
}

}  // namespace datumer
