#pragma once
// The arguments the fit commands of both tools share: --exclude NAME (repeated, or names with
// commas, which a point name cannot hold), --json, the command's own value options once each,
// and one file of common points or two point lists.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/common_points.hpp"

namespace common {

struct FitArguments {
    std::vector<std::pair<std::string, std::string>> Values;  // the command's own options
    std::vector<std::string> Excluded;
    bool Json = false;
    std::vector<std::string> Files;
};

// The problem, for stderr, or empty. `program` names the tool in the hint of a missing file.
std::string ReadFitArguments(std::span<const std::string> args,
                             std::span<const std::string_view> valueOptions,
                             std::string_view program, FitArguments& arguments);

// The common points of the files: one file of common points, or two lists paired by name.
// True when "--help" or "-h" stands before any "--": the fit commands then print their help and
// read nothing else.
bool FitHelpAsked(std::span<const std::string> args);

CommonPointsRead ReadFitPoints(const std::vector<std::string>& files, CoordinateNames names);

}  // namespace common
