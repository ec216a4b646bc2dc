#pragma once
// The file of plane keys and their application to a point list. The file is text of
// "name value..." lines ("#" starts a comment), numbers at full precision with ".":
//
//   # ключи плоского преобразования
//   model helmert                (or affine)
//   source-origin X0 Y0          the origin in the source system, m
//   target-origin X0 Y0          where it goes, m
//   matrix A11 A12 A21 A22
//
// Applied to a point list line "name,x,y,H[,tail]", x and y become x2, y2 with the given
// decimals, the height is written with its decimals, name and tail pass unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/converter.hpp"
#include "gridwise/geodesy/plane_fit.hpp"

namespace gridwise {

std::string PlaneKeysText(const PlaneKeys& keys);

// The keys of a file's text; the reason in `problem` when they cannot be read.
std::optional<PlaneKeys> ReadPlaneKeys(std::string_view text, std::string& problem);

common::LineFunction PlaneKeysLines(const PlaneKeys& keys, std::uint8_t planeDecimals,
                                    std::uint8_t heightDecimals);

}  // namespace gridwise
