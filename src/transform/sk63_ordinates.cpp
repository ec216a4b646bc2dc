#include "transform/sk63_ordinates.hpp"

#include <algorithm>
#include <string>

#include "common/text.hpp"

namespace transform {
namespace {

// Digits of the part of an ordinate below the zone number: y < 1 000 000 m.
constexpr std::size_t kOrdinateDigits = 6;

// The ordinate field `y` without the zone number 1..20 in its millions, or empty when it has
// none (or is no number: the line function explains that).
std::string WithoutZone(std::string_view y) {
    bool ok = true;
    const double value = common::ParseSignedReal(y, ok);
    if (!ok || !(value >= 1000000.0 && value < 21000000.0)) return {};
    if (!y.empty() && y.front() == '+') y.remove_prefix(1);
    y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
    const std::size_t integerDigits = std::min(y.find('.'), y.size());
    return std::string(y.substr(integerDigits - kOrdinateDigits));
}

}  // namespace

common::LineFunction WithSk63ZoneDropped(common::LineFunction lines) {
    return [lines = std::move(lines), rewritten = std::string()](std::string_view line,
                                                                 std::string& out) mutable {
        // name,x,y,...: the ordinate is the third field.
        const std::size_t first = line.find(',');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(',', first + 1);
        if (second == std::string_view::npos) return lines(line, out);
        const std::size_t end = std::min(line.find(',', second + 1), line.size());
        const std::string y = WithoutZone(line.substr(second + 1, end - second - 1));
        if (y.empty()) return lines(line, out);
        rewritten.assign(line.substr(0, second + 1));
        rewritten += y;
        rewritten += line.substr(end);
        return lines(rewritten, out);
    };
}

}  // namespace transform
