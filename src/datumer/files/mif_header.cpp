/*
 * Splits MIF header lines into tokens and reads the numbers, keys, column count and Transform
 * clause from them. HeaderTokens yields words, numbers, quoted texts and the single characters
 * comma and parentheses, each with its byte range in the line. ReadColumns and IdentityTransform
 * work on that token list, while ReadMifNumber parses the text of one token.
 */
#include "datumer/files/mif_header.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "common/text.hpp"

namespace datumer {

// Blanks and tabs are skipped. A quote runs to the next quote inclusive, or to the end of the line
// when it is not closed. A comma or a parenthesis is a one-character token, and any other token
// runs up to the next blank, tab, comma, parenthesis or quote. For example Bounds (-180, -90)
// gives Bounds, (, -180, the comma, -90 and ).
std::vector<HeaderToken> HeaderTokens(std::string_view line) {
    std::vector<HeaderToken> tokens;
    std::size_t position = 0;
    while (position < line.size()) {
        const char c = line[position];
        if (c == ' ' || c == '\t') {
            ++position;
            continue;
        }
        std::size_t end = position + 1;
        if (c == '"') {
            end = line.find('"', end);
            end = end == std::string_view::npos ? line.size() : end + 1;
        } else if (c != ',' && c != '(' && c != ')') {
            while (end < line.size() && line.find_first_of(" \t,()\"", end) != end) ++end;
        }
        tokens.push_back({line.substr(position, end - position), position, end});
        position = end;
    }
    return tokens;
}

bool ReadMifNumber(std::string_view text, double& value) {
    // A comma separates numbers in MIF files; it is no decimal separator there.
    if (text.find(',') != std::string_view::npos) return false;
    bool ok = true;
    value = common::ParseSignedReal(text, ok);
    if (ok) return true;
    // Only a text with an exponent falls back to from_chars, and it must consume the whole text
    // and give a finite value.
    if (text.find_first_of("eE") == std::string_view::npos) return false;
    // from_chars refuses a leading plus sign, so it is dropped here and "+1e3" reads as 1000.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(value);
}

bool IsHeaderKey(std::string_view word) {
    for (std::string_view key : {"version", "charset", "delimiter", "unique", "index", "coordsys",
                                 "transform", "columns", "data"})
        if (common::EqualsIgnoringCase(word, key)) return true;
    return false;
}

std::string_view FirstWord(std::string_view line) {
    const std::size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = line.find_first_of(" \t,(", begin);
    return line.substr(begin, (end == std::string_view::npos ? line.size() : end) - begin);
}

int ReadColumns(const std::vector<HeaderToken>& tokens) {
    // The second token must be an unsigned integer; a bare "Columns" or a word there gives 0.
    bool ok = tokens.size() > 1;
    const std::int32_t count = ok ? common::ParseUnsignedInt(tokens[1].text, ok) : 0;
    return ok ? count : 0;
}

bool IdentityTransform(const std::vector<HeaderToken>& tokens) {
    std::vector<double> values;
    // Tokens that are no numbers (the key, the commas) are skipped, so exactly four numbers must
    // remain. "Transform 0, 1, 0, 0" counts as identity and "Transform 1, 1, 5, 0" does not.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        double value = 0.0;
        if (ReadMifNumber(tokens[i].text, value)) values.push_back(value);
    }
    if (values.size() != 4) return false;
    // A multiplier 0 stands for 1, as MapInfo and GDAL read it.
    return (values[0] == 1 || values[0] == 0) && (values[1] == 1 || values[1] == 0) &&
           values[2] == 0 && values[3] == 0;
}

}  // namespace datumer
