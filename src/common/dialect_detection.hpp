#pragma once
// Finding the dialect of a list from its first lines: the separator, the decimal mark, the header
// lines and, unless they are given, the columns. A list that reads in more than one way, or in
// none, is refused with the reason; nothing is guessed.
//
// A separator fits when every data line splits into columns whose coordinates are numbers. The
// header is the lines before the first data line that hold no number at all. The columns, unless
// given: from the header when it names both coordinates (lat/lon, x/y, b/l, широта/долгота, with
// name and height columns); else name (when the first column is not a number), two coordinates
// and a height when a third number follows; four numbers from the first column are name, b, l, h.
// The decimal mark is the one the coordinates use; a list without fractions has none to find.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_dialect.hpp"

namespace common {

// How many lines of a list the detection reads at most.
inline constexpr std::size_t kDetectionLines = 50;

struct DialectDetection {
    std::optional<ListDialect> Dialect;  // empty when refused
    std::string Problem;                 // why it was refused
};

// `lines` are the first lines of the list (the first may carry a byte-order mark); `columns`,
// when given, are not looked for.
DialectDetection DetectDialect(const std::vector<std::string>& lines,
                               const std::optional<ListColumns>& columns);

}  // namespace common
