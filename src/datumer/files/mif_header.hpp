#pragma once
// The pieces of a MIF header both MIF converters read: its tokens, its numbers, its keys, the
// Columns count and the Transform clause.

#include <string_view>
#include <vector>

namespace datumer {

// A word, a number, a comma or a quoted text of a header line, with its place in the line.
struct HeaderToken {
    std::string_view text;
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::vector<HeaderToken> HeaderTokens(std::string_view line);

// A number of the file: ParseSignedReal's form with "." as the decimal separator, or with an
// exponent as some writers put it.
bool ReadMifNumber(std::string_view text, double& value);

// The header keys that end a CoordSys clause continued over several lines.
bool IsHeaderKey(std::string_view word);

// The first word of a line.
std::string_view FirstWord(std::string_view line);

// The count of a "Columns n" line; 0 when it has none.
int ReadColumns(const std::vector<HeaderToken>& tokens);

// "Transform 1, 1, 0, 0" leaves coordinates as they are; any other scales them.
bool IdentityTransform(const std::vector<HeaderToken>& tokens);

}  // namespace datumer
