// Data lines of Polish-format maps: recognition, the coordinate groups, and their rewriting.

#include "common/mpdata.hpp"

#include <cmath>

#include "common/line_reasons.hpp"
#include "common/text.hpp"
#include "common/visible_text.hpp"

namespace common {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view line, std::size_t position) {
    while (position < line.size() && IsBlank(line[position])) ++position;
    return position;
}

}  // namespace

// Accepts, ignoring case, optional blanks, then "data" or "origin", any digits, blanks, '=' and
// blanks, and returns the length up to the first byte after them; it returns 0 otherwise.
// "Data1=(55.1,37.2)" gives 6. A match is always at least 5 bytes long, so 0 can only mean "not a
// data line".
std::size_t DataPrefixLength(std::string_view line) {
    std::size_t position = SkipBlanks(line, 0);
    const std::string_view rest = line.substr(position);
    if (StartsWithIgnoringCase(rest, "data"))
        position += 4;
    else if (StartsWithIgnoringCase(rest, "origin"))
        position += 6;
    else
        return 0;
    while (position < line.size() && IsDigitChar(line[position])) ++position;
    position = SkipBlanks(line, position);
    if (position == line.size() || line[position] != '=') return 0;
    return SkipBlanks(line, position + 1);
}

bool IsDataLine(std::string_view line) {
    return DataPrefixLength(line) != 0;
}

CoordinateGroupReader::CoordinateGroupReader(std::string_view rest) : rest_(rest) {}

// The first failure sticks, because later calls to Next return false at once. The group number is
// added only from the second group on.
bool CoordinateGroupReader::Fail(std::string reason) {
    failed_ = true;
    reason_ = std::move(reason);
    if (group_ > 1) reason_ += " (группа " + std::to_string(group_) + ")";
    return false;
}

namespace {

// Longest piece of a group quoted in a reason.
constexpr std::size_t kQuotedBytes = 40;

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    AppendVisibleText(text.substr(0, kQuotedBytes), quoted);
    quoted += text.size() > kQuotedBytes ? "...\"" : "\"";
    return quoted;
}

}  // namespace

// Reads one "(latitude,longitude)" group per call. The first call requires text after '=', and
// later calls require a comma between groups. False at the end of the line and false on a fault
// look the same; Failed() tells them apart.
bool CoordinateGroupReader::Next(double& latitude, double& longitude) {
    if (failed_) return false;
    if (!started_) {
        started_ = true;
        if (rest_.empty()) return Fail("нет координат после знака \"=\"");
    } else {
        if (position_ == rest_.size()) return false;
        if (rest_[position_] != ',') {
            // The count is raised first, so the reason names the group that has no comma before
            // it.
            ++group_;
            return Fail("нет запятой перед группой координат");
        }
        ++position_;
        if (position_ == rest_.size()) return false;  // one trailing comma is tolerated
    }
    ++group_;
    if (rest_[position_] != '(') return Fail("нет открывающей скобки");
    const std::size_t close = rest_.find(')', position_ + 1);
    if (close == std::string_view::npos) return Fail("нет закрывающей скобки");
    const std::string_view content = rest_.substr(position_ + 1, close - position_ - 1);
    const std::size_t comma = content.find(',');
    // The content needs a comma that is neither first nor last, as in "1,2".
    if (content.size() < 3 || comma == std::string_view::npos || comma == 0 ||
        comma + 1 == content.size())
        return Fail("в скобках нет широты и долготы через запятую: " + Quoted(content));
    const std::string_view afterComma = content.substr(comma + 1);
    const std::string_view latitudeText = content.substr(0, comma);
    // Anything after a second comma is ignored, so "(55.1,37.2,150)" reads 55.1 and 37.2.
    const std::string_view longitudeText = afterComma.substr(0, afterComma.find(','));
    bool ok = true;
    const double B = ParseSignedReal(latitudeText, ok);
    if (!ok) return Fail(std::string(kLatitudeName) + " не число: " + Quoted(latitudeText));
    const double L = ParseSignedReal(longitudeText, ok);
    if (!ok) return Fail(std::string(kLongitudeName) + " не число: " + Quoted(longitudeText));
    // A group outside -90..90 or -180..180 fails with the range reason.
    if (std::string range = GeoRangeReason(B, L); !range.empty()) return Fail(std::move(range));
    latitude = B;
    longitude = L;
    // The position moves past the group only on success.
    position_ = close + 1;
    return true;
}

void AppendCoordinateGroup(std::string& out, bool firstGroup, double latitude, double longitude) {
    // Every group except the first is preceded by a comma.
    out.append(firstGroup ? "(" : ",(");
    AppendFileNumber(out, latitude, kMapCoordinateDecimals);
    out.push_back(',');
    AppendFileNumber(out, longitude, kMapCoordinateDecimals);
    out.push_back(')');
}

// A data line keeps the bytes of its prefix as written, and its groups are written anew. A
// trailing comma after the last group is therefore dropped. Any other line is copied unchanged.
bool ConvertMapLine(std::string_view line, std::string& out, const PointTransform& transform) {
    line = TakeByteOrderMark(line, out);
    const std::size_t prefix = DataPrefixLength(line);
    if (prefix == 0) {
        out.append(line);
        return true;
    }
    out.append(line.substr(0, prefix));
    CoordinateGroupReader groups(line.substr(prefix));
    double latitude = 0.0;
    double longitude = 0.0;
    bool first = true;
    while (groups.Next(latitude, longitude)) {
        if (!transform(latitude, longitude)) {
            // If the transform refuses a point, the whole line's output is replaced by
            // kMapPointRefused.
            out = kMapPointRefused;
            return false;
        }
        AppendCoordinateGroup(out, first, latitude, longitude);
        first = false;
    }
    // On a fault the reason replaces everything written so far.
    if (groups.Failed()) out = groups.Reason();
    return !groups.Failed();
}

LineOptions MapLineOptions() {
    LineOptions options;
    options.LoneCrEndsLine = true;
    options.ReasonInOutput = true;
    // Takes the head of a line: a data line's head returns false, and any other line's head is
    // copied. The byte-order mark is stripped into a throwaway string only for this test, and the
    // head is appended to out with the mark left in place.
    options.LongLineHead = [](std::string_view head, std::string& out) {
        std::string mark;
        if (IsDataLine(TakeByteOrderMark(head, mark))) return false;
        out.append(head);
        return true;
    };
    return options;
}

}  // namespace common
