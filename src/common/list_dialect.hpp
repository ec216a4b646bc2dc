#pragma once
// Point lists as people keep them: tables with another separator (";", tab, aligned columns),
// a decimal comma, quoted fields (RFC 4180), header lines and columns in any order. A dialect
// says how to read such a list; `DialectLines` puts it before the programs' own point-list line
// function: each data line becomes the line ",first,second,height" of the programs, and the
// converted numbers go back into their columns, so every other byte of the line (names, carried
// columns, quotes, blanks around fields) stays as it stood.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/converter.hpp"

namespace common {

enum class ListSeparator { Comma, Semicolon, Tab, Blanks };
// The separator's character; a blank for Blanks.
char SeparatorChar(ListSeparator separator);

// What a column holds. Carried columns (and columns past the list) are copied unchanged.
enum class ColumnRole { Carried, Name, First, Second, Height };

// The roles of the columns from the first; at least First and Second, each role at most once.
struct ListColumns {
    std::vector<ColumnRole> Roles;
    // The position of a role's column, or -1.
    int Find(ColumnRole role) const;
};

// "name,b,l,h": name, b or x, l or y, h, and "-" for a carried column. Empty with `problem`
// set when the text is not such a list.
std::optional<ListColumns> ParseColumns(std::string_view text, std::string& problem);
std::string ColumnsText(const ListColumns& columns);

struct ListDialect {
    ListSeparator Separator = ListSeparator::Comma;
    char DecimalMark = '.';
    std::uint64_t HeaderLines = 0;  // copied unchanged
    ListColumns Columns;
};

// A dialect named on the command line: "comma", "semicolon", "tab" or "blanks", then optionally
// ",decimal-comma" or ",decimal-point" and ",header=N" ("semicolon,decimal-comma,header=1").
// Empty with `problem` set otherwise.
std::optional<ListDialect> ParseDialectName(std::string_view text, std::string& problem);

// The dialect in the log's words: "разделитель \";\", десятичная запятая, строк заголовка: 1,
// столбцы: name,b,l,h".
std::string DescribeDialect(const ListDialect& dialect);

// One field of a line: where it stands and where its value is (inside the quotes, without the
// blanks around it).
struct ListField {
    std::size_t ValueBegin = 0;
    std::size_t ValueEnd = 0;
    bool Quoted = false;
};

// Splits a line (without its byte-order mark) into fields. False, with `problem` set, when a
// quote is not closed or text follows a closing quote.
bool SplitListLine(std::string_view line, ListSeparator separator, std::vector<ListField>& fields,
                   std::string& problem);

// The value of a field as text: unquoted, with "" inside quotes as one ".
std::string FieldValue(std::string_view line, const ListField& field);

// A numeric field in the dialect's decimal mark as a number text of the programs ("." as the
// decimal point); empty when the field is not such a number.
std::optional<std::string> DialectNumber(std::string_view value, char decimalMark);

// The line function of a list in `dialect` over the programs' point-list line function `inner`
// (name, first, second, height; its output in the same form). Header lines and blank lines are
// copied; a line whose coordinate columns are missing or not numbers is a bad line with its
// reason. Keeps state (the line number), so one per file.
LineFunction DialectLines(const ListDialect& dialect, LineFunction inner);

// How the lines of a table are read: as point lists, and each written with its own line end.
LineOptions TableLineOptions();

}  // namespace common
