#pragma once
// The data lines of Polish-format ("MP") maps: a key such as Data0=, DATA12= or Origin0= followed
// by coordinate groups (latitude,longitude) in decimal degrees, separated by single commas. The
// map shift of Gridwise and the datum conversion of Datumer read and rewrite them the same way;
// every other line of a map is copied byte for byte.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/converter.hpp"

namespace common {

// Length of the key of a data line: blanks, "Data" or its older synonym "Origin" in any case, the
// level number (any count of digits, as real files have levels beyond 9), blanks, "=" and the
// blanks after it. 0 when the line is no data line.
std::size_t DataPrefixLength(std::string_view line);
bool IsDataLine(std::string_view line);

// Reads the coordinate groups of a data line's rest (the text after the prefix) one after
// another. The syntax is  group { "," group } [ "," ]  with  group = "(" lat "," lon [ "," any ]
// ")", no blanks; numbers by ParseSignedReal; -90 <= lat <= 90 and -180 <= lon <= 180. An empty
// rest is malformed.
class CoordinateGroupReader {
  public:
    explicit CoordinateGroupReader(std::string_view rest);
    // The next pair; false at the end of the rest or at the first violation (then Failed()).
    bool Next(double& latitude, double& longitude);
    bool Failed() const { return failed_; }
    // Why the rest failed, in the program's words ("нет закрывающей скобки (группа 2)").
    const std::string& Reason() const { return reason_; }

  private:
    bool Fail(std::string reason);

    std::string_view rest_;
    std::size_t position_ = 0;
    bool started_ = false;
    bool failed_ = false;
    int group_ = 0;  // number of the group being read, from 1
    std::string reason_;
};

// The reason of a point a map converter's transformation refuses.
inline constexpr std::string_view kMapPointRefused = "точка вне области пересчёта";

// Decimals of the coordinates the map converters write.
inline constexpr std::uint8_t kMapCoordinateDecimals = 5;

// Appends "(" for the first group of a line or ",(" for the others, the two values as file
// numbers with kMapCoordinateDecimals decimals, and ")".
void AppendCoordinateGroup(std::string& out, bool firstGroup, double latitude, double longitude);

// Moves one point in place; false when the point cannot be converted (the line is bad).
using PointTransform = std::function<bool(double& latitude, double& longitude)>;

// The line function of a map converter: a line that is not a data line is copied unchanged; a
// data line is written as its prefix and its transformed groups. False for a bad data line, with
// its reason left in `out`. A byte-order mark before the line is kept and does not hide the key.
bool ConvertMapLine(std::string_view line, std::string& out, const PointTransform& transform);

// How map files are read: a lone CR ends a line, a line too long to hold is copied when it is no
// data line, and a bad line's reason is kept for the tools.
LineOptions MapLineOptions();

}  // namespace common
