/*
 * Builds the text, in the program's words, that explains why a point-list line or a coordinate was
 * refused. AppendPointLineReason walks the line's comma-separated fields from left to right and
 * stops at the first fault. Each numeric field is checked by NumberProblem, which names the field
 * through AppendField and quotes a visible copy of the text, cut to a fixed length. GeoRangeReason
 * and RangeText print their numbers through ShortNumber. Every function either appends to the
 * caller's string or returns a new one.
 */
#include "common/line_reasons.hpp"

#include <cmath>
#include <cstdio>

#include "common/text.hpp"
#include "common/visible_text.hpp"

namespace common {

namespace {

// Longest piece of a field quoted in a reason.
constexpr std::size_t kQuotedBytes = 40;

// Writes "поле N (name)"; callers go on to append what is wrong with that field.
void AppendField(std::string& out, int number, std::string_view name) {
    out += "поле ";
    out += std::to_string(number);
    out += " (";
    out += name;
    out += ')';
}

// Explains a numeric field; false when it is fine.
bool NumberProblem(std::string_view text, int number, std::string_view name, std::string& out) {
    // Only the ok flag matters here; the parsed value is thrown away.
    bool ok = true;
    ParseSignedReal(text, ok);
    if (ok) return false;
    AppendField(out, number, name);
    if (text.empty()) {
        out += " пусто";
    } else {
        out += " не число: \"";
        // Only the first kQuotedBytes (40) bytes are quoted, and "..." marks a cut. For example, a
        // 50-byte field shows its first 40 bytes followed by ...".
        AppendVisibleText(text.substr(0, kQuotedBytes), out);
        out += text.size() > kQuotedBytes ? "...\"" : "\"";
        // The whole field is searched, not only the quoted part, so a NUL byte past the first 40
        // bytes is still reported.
        if (text.find('\0') != std::string_view::npos) out += " (в поле нулевой байт)";
    }
    return true;
}

}  // namespace

std::string ShortNumber(double value) {
    char number[32];
    // %.12g keeps at most 12 significant digits and drops trailing zeros, so 1250000.0 prints as
    // "1250000" and 0.1 + 0.2 prints as "0.3". 32 bytes hold the longest such text, for example
    // "-1.23456789012e+308".
    std::snprintf(number, sizeof number, "%.12g", value);
    return number;
}

void AppendPointLineReason(std::string_view line, std::string_view firstName,
                           std::string_view secondName, std::string& out) {
    if (line.empty()) {
        out += "пустая строка";
        return;
    }
    // The first comma ends the name field; the name itself is never checked.
    std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
        out += "нет запятой после имени точки";
        return;
    }
    const std::string_view names[] = {firstName, secondName};
    // Fields 2 and 3 must each be a number followed by a comma. The number is checked first, so
    // "P,5a" reports that поле 2 is not a number, while "P,5" reports the missing comma after поле
    // 2. When find returns npos, substr takes the rest of the line.
    for (int field = 2; field <= 3; ++field) {
        const std::size_t start = comma + 1;
        comma = line.find(',', start);
        const std::string_view name = names[field - 2];
        if (NumberProblem(line.substr(start, comma - start), field, name, out)) return;
        if (comma == std::string_view::npos) {
            out += "нет запятой после ";
            out += field == 2 ? "поля 2 (" : "поля 3 (";
            out += name;
            out += ')';
            return;
        }
    }
    // Field 4 (the height) may end the line, so no comma is required after it.
    const std::size_t start = comma + 1;
    comma = line.find(',', start);
    if (NumberProblem(line.substr(start, comma - start), 4, "высота", out)) return;
    // All four fields parse, so this function cannot say more about why the line was refused.
    out += "строка не читается";
}

void AppendRangeReason(std::string& out, std::string_view name, double value,
                       std::string_view range) {
    out += name;
    out += ' ';
    out += ShortNumber(value);
    out += " вне диапазона ";
    out += range;
}

std::string GeoRangeReason(double latitude, double longitude) {
    std::string reason;
    // The test is written as !(|v| <= limit) so that NaN fails it as well; latitude is checked
    // first, and only one reason is given.
    if (!(std::fabs(latitude) <= 90.0))
        AppendRangeReason(reason, kLatitudeName, latitude, "-90..90");
    else if (!(std::fabs(longitude) <= 180.0))
        AppendRangeReason(reason, kLongitudeName, longitude, "-180..180");
    return reason;
}

std::string RangeText(double low, double high) {
    return ShortNumber(low) + ".." + ShortNumber(high);
}

}  // namespace common
