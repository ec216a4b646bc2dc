#pragma once
// The file formats of "transform" beside point lists (--format): MapInfo MIF layers.

#include <optional>
#include <string>
#include <string_view>

#include "common/cli_convert.hpp"
#include "datumer/state.hpp"
#include "transform/chain.hpp"

namespace transform {

enum class TransformFormat { PointList, Mif };

// The value of --format ("txt" when not given); empty when it names no format.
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
