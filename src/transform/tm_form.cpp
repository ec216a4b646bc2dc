/*
 * Parses the parameter list of the tm form into a TransverseMercator. Words separated by blanks or
 * commas must each be one of five name=value pairs and appear at most once. ReadParameter checks
 * and stores each value according to its kind. The central meridian lon0 is required, and every
 * other parameter keeps its default when omitted.
 */
#include "transform/tm_form.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "common/cli_args.hpp"
#include "common/line_reasons.hpp"
#include "common/text.hpp"

namespace transform {

namespace {

// Minutes and seconds must be below 60. The parts are summed in long double and then signed, so
// "35:29" gives 35 + 29/60 = 35.48333…
std::optional<double> AngleValue(std::string_view text, char positive, char negative,
                                 double limit) {
    const std::optional<common::AngleArgument> angle =
        common::ParseAngleArgument(text, positive, negative);
    if (!angle || angle->Min >= 60.0 || angle->Sec >= 60.0) return std::nullopt;
    const long double degrees =
        static_cast<long double>(angle->Deg) + angle->Min / 60.0L + angle->Sec / 3600.0L;
    const double value = static_cast<double>(angle->Negative ? -degrees : degrees);
    // Written as a negated comparison, so a NaN value fails too.
    if (!(std::fabs(value) <= limit)) return std::nullopt;
    return value;
}

std::optional<double> NumberValue(std::string_view text) {
    bool ok = true;
    const double value = common::ParseSignedReal(text, ok);
    // A value without any digit is refused, whatever the parser accepted.
    if (!ok || text.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    return value;
}

// One "name=value" into the record; false when the value does not fit the name.
bool ReadParameter(std::string_view name, std::string_view value, common::TransverseMercator& tm) {
    std::optional<double> number;
    if (name == "lon0") {
        number = AngleValue(value, 'E', 'W', 180.0);
        if (number) tm.CentralMeridian = *number;
    } else if (name == "lat0") {
        number = AngleValue(value, 'N', 'S', 90.0);
        if (number) tm.LatitudeOfOrigin = *number;
    } else if (name == "k") {
        number = NumberValue(value);
        // Scales of real systems lie within a few parts in a thousand of 1.
        if (number && !(*number >= 0.9 && *number <= 1.1)) number.reset();
        if (number) tm.Scale = *number;
    } else if (name == "x0") {
        number = NumberValue(value);
        if (number) tm.FalseNorthing = *number;
    } else if (name == "y0") {
        number = NumberValue(value);
        if (number) tm.FalseEasting = *number;
    }
    return number.has_value();
}

// The order of the five names sets the indices of `seen`: lon0 is index 0, which the required
// check relies on.
constexpr std::array<std::string_view, 5> kNames = {"lon0", "lat0", "k", "x0", "y0"};

}  // namespace

std::optional<common::TransverseMercator> ParseTmParameters(std::string_view text,
                                                            std::string& problem) {
    common::TransverseMercator tm;
    tm.FalseEasting = 0.0;  // a regional system states its own; none means none
    // One flag per name, used to refuse repeats.
    std::array<bool, kNames.size()> seen{};
    for (const std::string_view word : common::WordsApart(text, " \t,")) {
        const std::size_t equals = word.find('=');
        const std::string_view name = word.substr(0, equals);
        std::size_t index = 0;
        while (index < kNames.size() && kNames[index] != name) ++index;
        // A word without "=" takes the whole word as its name and is refused here, even "lon0"
        // alone.
        if (equals == std::string_view::npos || index == kNames.size()) {
            problem =
                "непонятный параметр \"" + std::string(word) + "\" (lon0=, lat0=, k=, x0=, y0=)";
            return std::nullopt;
        }
        if (seen[index]) {
            problem = "параметр " + std::string(name) + " указан дважды";
            return std::nullopt;
        }
        seen[index] = true;
        if (!ReadParameter(name, word.substr(equals + 1), tm)) {
            problem =
                "недопустимое значение " + std::string(word) + (name == "k" ? " (0.9..1.1)" : "");
            return std::nullopt;
        }
    }
    // Every other parameter may be left out and keeps its default.
    if (!seen[0]) {
        problem = "не указан центральный меридиан (lon0=)";
        return std::nullopt;
    }
    return tm;
}

}  // namespace transform
