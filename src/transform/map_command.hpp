#pragma once
// The file formats of "transform" beside point lists: MapInfo MIF layers and GPX read (--format),
// GPX, KML and GeoJSON written from a point list (--to-format).

#include <optional>
#include <string>
#include <string_view>

#include "common/cli_convert.hpp"
#include "datumer/state.hpp"
#include "transform/chain.hpp"

namespace transform {

enum class TransformFormat { PointList, Mif, Gpx, ListToGpx, ListToKml, ListToGeoJson };

// The values of --format ("txt" when not given) and --to-format; empty when they name no format
// or when --to-format goes with another --format than txt.
std::optional<TransformFormat> FormatOf(const common::CommandArguments& arguments);

// The help lines of --format.
std::string_view FormatHelp();

// Runs the command on a format other than point lists, with the options already read. `from` may
// be empty: a layer names its own system. `showProgress`: a progress line per file on stderr.
int RunMapFormat(TransformFormat format, const common::CommandArguments& arguments,
                 const std::optional<SystemAndForm>& from, const SystemAndForm& to,
                 bool presetGiven, const datumer::DatumerState& datums, const ChainOptions& options,
                 bool showProgress, const common::ConvertConsole& console);

}  // namespace transform
