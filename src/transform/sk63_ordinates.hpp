#pragma once
// SK63 ordinates on input as `gridwise-cli convert --format sk63-sk42` reads them: with the zone
// number 1..20 in their millions or without it ("302843.897" or "5302843.897").

#include "common/converter.hpp"

namespace transform {

// `lines` (x, y => B, L of an SK63 zone, ordinates without a zone number) given each line with
// the zone number of its ordinate dropped, when it has one.
common::LineFunction WithSk63ZoneDropped(common::LineFunction lines);

}  // namespace transform
