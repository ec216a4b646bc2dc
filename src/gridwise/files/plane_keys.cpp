/*
 * Writes, reads and applies plane transformation keys. PlaneKeysText prints a model, two origins
 * and a 2×2 matrix as keyword lines. ReadPlaneKeys parses such text back, skipping blank lines and
 * '#' comments. PlaneKeysLines binds the keys into a line function that moves the x, y of each
 * point line. Reading needs each of the four keywords at least once; when one repeats, its last
 * line wins.
 */
#include "gridwise/files/plane_keys.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "common/cli_args.hpp"
#include "common/line_reasons.hpp"
#include "common/point_line.hpp"
#include "common/text.hpp"

namespace gridwise {

namespace {

// Words[0] is the keyword and exactly `count` numbers must follow it: "matrix 1 0 0 1" has five
// words for a count of 4. Each number must fill its whole word under from_chars, which takes a dot
// and no leading '+', and must be finite.
bool Numbers(const std::vector<std::string_view>& words, std::size_t count, double* out) {
    if (words.size() != count + 1) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view w = words[i + 1];
        const auto result = std::from_chars(w.data(), w.data() + w.size(), out[i]);
        if (result.ec != std::errc() || result.ptr != w.data() + w.size() || !std::isfinite(out[i]))
            return false;
    }
    return true;
}

}  // namespace

// Any model other than Helmert is written as "affine". The matrix is written in the order A11 A12
// A21 A22, the same order the reader expects.
std::string PlaneKeysText(const PlaneKeys& k) {
    using common::JsonNumber;
    return "# ключи плоского преобразования (gridwise-cli fit)\n"
           "model " +
           std::string(k.Model == PlaneModel::Helmert ? "helmert" : "affine") + "\nsource-origin " +
           JsonNumber(k.SourceX0) + " " + JsonNumber(k.SourceY0) + "\ntarget-origin " +
           JsonNumber(k.TargetX0) + " " + JsonNumber(k.TargetY0) + "\nmatrix " + JsonNumber(k.A11) +
           " " + JsonNumber(k.A12) + " " + JsonNumber(k.A21) + " " + JsonNumber(k.A22) + "\n";
}

// Stops at the first line that fails, with its number and at most 60 bytes of it in `problem`.
// Blank lines and comment lines count in that number, and the first line is 1.
std::optional<PlaneKeys> ReadPlaneKeys(std::string_view text, std::string& problem) {
    PlaneKeys keys;
    bool model = false, source = false, target = false, matrix = false;
    int number = 0;
    while (!text.empty()) {
        // With no '\n' left, find gives npos, so the line runs to the end of the text. The two min
        // calls keep the last line from running past it. A final "\n" ends the loop without an
        // extra empty line.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        const std::vector<std::string_view> words = common::WordsApart(line, " \t\r");
        // '\r' is one of the separators, so CRLF files read the same as LF files. A first word
        // starting with '#' marks a comment, even after leading spaces.
        if (words.empty() || words[0].front() == '#') continue;
        bool ok = false;
        // The model line needs exactly two words; a name other than "helmert" or "affine" fails
        // the read.
        if (words[0] == "model" && words.size() == 2) {
            ok = words[1] == "helmert" || words[1] == "affine";
            keys.Model = words[1] == "affine" ? PlaneModel::Affine : PlaneModel::Helmert;
            model = true;
        } else if (words[0] == "source-origin") {
            double v[2];
            // The flag is set only when the numbers parse, and a failed parse returns before the
            // flags are checked.
            ok = source = Numbers(words, 2, v);
            keys.SourceX0 = v[0], keys.SourceY0 = v[1];
        } else if (words[0] == "target-origin") {
            double v[2];
            ok = target = Numbers(words, 2, v);
            keys.TargetX0 = v[0], keys.TargetY0 = v[1];
        } else if (words[0] == "matrix") {
            double v[4];
            ok = matrix = Numbers(words, 4, v);
            keys.A11 = v[0], keys.A12 = v[1], keys.A21 = v[2], keys.A22 = v[3];
        }
        if (!ok) {
            problem = "строка " + std::to_string(number) +
                      " файла ключей не читается: " + std::string(line.substr(0, 60));
            return std::nullopt;
        }
    }
    // A file missing any of the four keywords is refused, even when every line in it was readable.
    if (!model || !source || !target || !matrix) {
        problem = "в файле ключей нет строк model, source-origin, target-origin и matrix";
        return std::nullopt;
    }
    return keys;
}

// Keys and decimals are captured by value. Each output line is the name, x, y and H with a dot
// separator, followed by the point's tail as read.
common::LineFunction PlaneKeysLines(const PlaneKeys& keys, std::uint8_t planeDecimals,
                                    std::uint8_t heightDecimals) {
    return [=](std::string_view line, std::string& out) {
        bool ok = true;
        const common::PointLine point = common::ReadPointLine(line, ok);
        // A line that cannot be read gets its reason worded in terms of northing and easting.
        if (!ok) {
            common::AppendPointLineReason(line, common::kNorthingName, common::kEastingName, out);
            return false;
        }
        const PlanePoint moved = ApplyPlaneKeys(keys, point.First, point.Second);
        // A coordinate or height of magnitude 1e9 or more is refused rather than written out.
        if (std::fabs(moved.x) >= 1e9 || std::fabs(moved.y) >= 1e9 ||
            std::fabs(point.Height) >= 1e9) {
            out += "координаты после ключей вне диапазона";
            return false;
        }
        out.append(point.Name);
        out += ',';
        out += common::RoundedText(moved.x, planeDecimals, '.');
        out += ',';
        out += common::RoundedText(moved.y, planeDecimals, '.');
        out += ',';
        out += common::RoundedText(point.Height, heightDecimals, '.');
        out.append(point.Tail);
        return true;
    };
}

}  // namespace gridwise
