// List dialects: columns, dialect names, splitting a line into fields and the line function over
// the programs' own point-list line.

#include "common/list_dialect.hpp"

#include <array>
#include <memory>

#include "common/text.hpp"

namespace common {

namespace {

struct RoleName {
    std::string_view text;
    ColumnRole role;
};
// Both "b" and "x" map to First, and both "l" and "y" map to Second. ColumnsText writes the first
// match, so these roles always print as "b" and "l".
constexpr std::array<RoleName, 7> kRoleNames = {{{"name", ColumnRole::Name},
                                                 {"b", ColumnRole::First},
                                                 {"x", ColumnRole::First},
                                                 {"l", ColumnRole::Second},
                                                 {"y", ColumnRole::Second},
                                                 {"h", ColumnRole::Height},
                                                 {"-", ColumnRole::Carried}}};

struct SeparatorName {
    std::string_view name;
    ListSeparator separator;
    std::string_view words;  // in the log
};
// Holds the command-line name of each separator and the words DescribeDialect puts in the log.
constexpr std::array<SeparatorName, 4> kSeparators = {{
    {"comma", ListSeparator::Comma, "разделитель \",\""},
    {"semicolon", ListSeparator::Semicolon, "разделитель \";\""},
    {"tab", ListSeparator::Tab, "разделитель - табуляция"},
    {"blanks", ListSeparator::Blanks, "столбцы через пробелы"},
}};

// Blanks around a field; a tab is one only where it does not separate.
bool IsBlank(char c, ListSeparator separator) {
    // With the Tab separator a tab is not trimmed as a blank, so an empty field between two tabs
    // keeps its place.
    return c == ' ' || (c == '\t' && separator != ListSeparator::Tab);
}

// Always returns at least one part. "" gives one empty part, "a,,b" gives "a", "" and "b", and a
// trailing mark gives an empty last part.
std::vector<std::string_view> SplitAt(std::string_view text, char mark) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(mark, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A quoted field from the quote at `position`; moves past the closing quote.
bool SkipQuoted(std::string_view line, std::size_t& position, ListField& field) {
    // ValueBegin is just past the opening quote and ValueEnd is at the closing quote. A doubled
    // quote "" is skipped as an escaped quote and does not close the field. If no closing quote is
    // found the function returns false and leaves position unchanged.
    field.Quoted = true;
    field.ValueBegin = position + 1;
    for (std::size_t i = position + 1; i < line.size(); ++i) {
        if (line[i] != '"') continue;
        if (i + 1 < line.size() && line[i + 1] == '"') {
            ++i;
            continue;
        }
        field.ValueEnd = i;
        position = i + 1;
        return true;
    }
    return false;
}

}  // namespace

char SeparatorChar(ListSeparator separator) {
    switch (separator) {
        case ListSeparator::Comma:
            return ',';
        case ListSeparator::Semicolon:
            return ';';
        case ListSeparator::Tab:
            return '\t';
        case ListSeparator::Blanks:
            break;
    }
    // Blanks has no single character, so a blank is returned; WriteColumns then never finds it in
    // a number.
    return ' ';
}

int ListColumns::Find(ColumnRole role) const {
    for (std::size_t i = 0; i < Roles.size(); ++i)
        if (Roles[i] == role) return static_cast<int>(i);
    return -1;
}

std::optional<ListColumns> ParseColumns(std::string_view text, std::string& problem) {
    ListColumns columns;
    // Each comma-separated part must be a role name. "-" may repeat, but every other role may
    // appear only once.
    for (const std::string_view part : SplitAt(text, ',')) {
        const RoleName* found = nullptr;
        for (const RoleName& name : kRoleNames)
            if (name.text == part) found = &name;
        if (found == nullptr) {
            problem = "неизвестный столбец \"" + std::string(part) + "\" (name, b|x, l|y, h, -)";
            return std::nullopt;
        }
        if (found->role != ColumnRole::Carried && columns.Find(found->role) >= 0) {
            problem = "столбец \"" + std::string(part) + "\" указан дважды";
            return std::nullopt;
        }
        columns.Roles.push_back(found->role);
    }
    // Name and Height are optional; both coordinate columns are required.
    if (columns.Find(ColumnRole::First) < 0 || columns.Find(ColumnRole::Second) < 0) {
        problem = "нужны оба столбца координат (b|x и l|y)";
        return std::nullopt;
    }
    return columns;
}

std::string ColumnsText(const ListColumns& columns) {
    std::string text;
    for (const ColumnRole role : columns.Roles) {
        if (!text.empty()) text += ',';
        for (const RoleName& name : kRoleNames) {
            if (name.role != role) continue;
            text += name.text;
            break;
        }
    }
    return text;
}

std::optional<ListDialect> ParseDialectName(std::string_view text, std::string& problem) {
    // parts.front() always exists, because SplitAt returns at least one part even for empty text.
    const std::vector<std::string_view> parts = SplitAt(text, ',');
    ListDialect dialect;
    bool known = false;
    for (const SeparatorName& name : kSeparators)
        if (name.name == parts.front()) dialect.Separator = name.separator, known = true;
    if (!known) {
        problem = "неизвестный разделитель \"" + std::string(parts.front()) +
                  "\" (comma, semicolon, tab, blanks)";
        return std::nullopt;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        bool ok = true;
        // Options are applied in order, so a later one wins: "comma,decimal-comma,decimal-point"
        // ends up with '.'.
        if (parts[i] == "decimal-comma")
            dialect.DecimalMark = ',';
        else if (parts[i] == "decimal-point")
            dialect.DecimalMark = '.';
        else if (parts[i].starts_with("header="))
            dialect.HeaderLines =
                static_cast<std::uint64_t>(ParseUnsignedInt(parts[i].substr(7), ok));
        else
            ok = false;
        if (!ok) {
            problem = "непонятная часть \"" + std::string(parts[i]) +
                      "\" (decimal-comma, decimal-point, header=N)";
            return std::nullopt;
        }
    }
    return dialect;
}

std::string DescribeDialect(const ListDialect& dialect) {
    std::string text;
    for (const SeparatorName& name : kSeparators)
        if (name.separator == dialect.Separator) text = name.words;
    // Any mark other than ',' is described as a decimal point.
    text += dialect.DecimalMark == ',' ? ", десятичная запятая" : ", десятичная точка";
    text += ", строк заголовка: " + std::to_string(dialect.HeaderLines);
    text += ", столбцы: " + ColumnsText(dialect.Columns);
    return text;
}

bool SplitListLine(std::string_view line, ListSeparator separator, std::vector<ListField>& fields,
                   std::string& problem) {
    // In the Comma, Semicolon and Tab modes every line yields at least one field: an empty line
    // gives one empty field, and a trailing separator gives an empty last field. In Blanks mode,
    // blanks at the end of the line add no field, so a blank line yields none. For example, `a;
    // "b" ;c` with Semicolon gives a, b (quoted) and c.
    fields.clear();
    const char mark = SeparatorChar(separator);
    const bool blanks = separator == ListSeparator::Blanks;
    std::size_t position = 0;
    for (;;) {
        while (position < line.size() && IsBlank(line[position], separator)) ++position;
        if (blanks && position == line.size()) return true;
        ListField field;
        if (position < line.size() && line[position] == '"') {
            if (!SkipQuoted(line, position, field)) {
                problem = "кавычка поля " + std::to_string(fields.size() + 1) + " не закрыта";
                return false;
            }
            while (position < line.size() && IsBlank(line[position], separator)) ++position;
            // After a closing quote only blanks and then the separator or the end of the line may
            // follow. In Blanks mode the next text simply starts the next field, so `"a"b` gives
            // the fields a and b.
            if (position < line.size() && !blanks && line[position] != mark) {
                problem = "текст после кавычки в поле " + std::to_string(fields.size() + 1);
                return false;
            }
        } else {
            field.ValueBegin = position;
            while (position < line.size() &&
                   (blanks ? !IsBlank(line[position], separator) : line[position] != mark))
                ++position;
            field.ValueEnd = position;
            // Leading blanks were skipped above; this trims trailing blanks from an unquoted
            // value.
            while (field.ValueEnd > field.ValueBegin &&
                   IsBlank(line[field.ValueEnd - 1], separator))
                --field.ValueEnd;
        }
        fields.push_back(field);
        if (position == line.size()) return true;
        // In Blanks mode nothing is stepped over here; the blank skip at the top of the loop
        // consumes the separating blanks.
        if (!blanks) ++position;  // past the separator
    }
}

// For a quoted field, each doubled quote becomes one: the raw text a""b gives a"b.
std::string FieldValue(std::string_view line, const ListField& field) {
    const std::string_view raw = line.substr(field.ValueBegin, field.ValueEnd - field.ValueBegin);
    if (!field.Quoted) return std::string(raw);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        value += raw[i];
        if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"') ++i;
    }
    return value;
}

std::optional<std::string> DialectNumber(std::string_view value, char decimalMark) {
    const char other = decimalMark == ',' ? '.' : ',';
    // A value containing the other mark is refused, so with a decimal comma "1.5" is not a number.
    if (value.find(other) != std::string_view::npos) return std::nullopt;
    bool ok = true;
    ParseSignedReal(value, ok);
    // A lone sign or mark parses, but is no coordinate.
    if (!ok || value.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    std::string number(value);
    // The comma becomes a point only after the check, so with a decimal comma "-12,5" becomes
    // "-12.5".
    for (char& c : number)
        if (c == ',') c = '.';
    return number;
}

namespace {

// The coordinate columns of one dialect line, as the programs' point-list line.
struct DialectLine {
    // The state of one file. lineNumber counts every call, header lines included. fields,
    // innerLine and innerOut are buffers reused from line to line.
    ListDialect dialect;
    LineFunction inner;
    std::uint64_t lineNumber = 0;
    std::vector<ListField> fields;
    std::string innerLine;
    std::string innerOut;

    bool operator()(std::string_view line, std::string& out);
    bool ReadColumns(std::string_view line, std::string& reason);
    void WriteColumns(std::string_view line, std::string& out);
};

// The order matches the inner line ",first,second,height". WriteColumns relies on it: number i is
// part i+1 of the inner output, because part 0 is the empty name.
constexpr std::array<ColumnRole, 3> kNumberRoles = {ColumnRole::First, ColumnRole::Second,
                                                    ColumnRole::Height};

std::string_view RoleWord(ColumnRole role) {
    switch (role) {
        case ColumnRole::First:
            return "первой координаты (b|x)";
        case ColumnRole::Second:
            return "второй координаты (l|y)";
        default:
            break;
    }
    return "высоты (h)";
}

bool IsBlankLine(std::string_view line) {
    // An empty line also counts as blank.
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Builds innerLine from the coordinate columns. For example, with columns name,b,l,h, a semicolon
// separator and a decimal comma, "P;55,5;37,6;120" gives ",55.5,37.6,120".
bool DialectLine::ReadColumns(std::string_view line, std::string& reason) {
    if (!SplitListLine(line, dialect.Separator, fields, reason)) return false;
    // Not assign(","): GCC 12 for mingw-w64 reports a false -Wrestrict for it here.
    innerLine.clear();
    // The leading comma stands for an empty name; the name column is never passed to the inner
    // function.
    innerLine.push_back(',');
    for (const ColumnRole role : kNumberRoles) {
        const int column = dialect.Columns.Find(role);
        if (column < 0) {
            innerLine += "0";  // no height column: the height written is dropped
            continue;
        }
        if (static_cast<std::size_t>(column) >= fields.size()) {
            // Column numbers in reasons count from 1.
            reason = "нет столбца " + std::string(RoleWord(role)) + " (столбец " +
                     std::to_string(column + 1) + ")";
            return false;
        }
        const std::string value = FieldValue(line, fields[static_cast<std::size_t>(column)]);
        const std::optional<std::string> number = DialectNumber(value, dialect.DecimalMark);
        if (!number) {
            reason = "в столбце " + std::to_string(column + 1) + " не число: \"" + value + "\"";
            return false;
        }
        innerLine += *number;
        // No comma follows the height, so innerLine always has exactly four comma-separated parts.
        if (role != ColumnRole::Height) innerLine += ',';
    }
    return true;
}

// Copies `line` with the converted numbers of `innerOut` ("," first "," second "," height) in
// place of the coordinate columns' values.
void DialectLine::WriteColumns(std::string_view line, std::string& out) {
    // values[0] is the name part; values[1] to values[3] are the converted numbers.
    const std::vector<std::string_view> values = SplitAt(innerOut, ',');
    const char mark = SeparatorChar(dialect.Separator);
    std::size_t copied = 0;
    // The columns in line order, so that the copy runs forward.
    for (std::size_t column = 0; column < fields.size(); ++column) {
        // Columns beyond the role list are treated as Carried and copied unchanged.
        const ColumnRole role = column < dialect.Columns.Roles.size()
                                    ? dialect.Columns.Roles[column]
                                    : ColumnRole::Carried;
        std::size_t index = 0;
        while (index < kNumberRoles.size() && kNumberRoles[index] != role) ++index;
        // Name and Carried columns are not in kNumberRoles and are skipped, which copies them
        // unchanged. A number the inner output does not have is skipped too.
        if (index == kNumberRoles.size() || index + 1 >= values.size()) continue;
        std::string number(values[index + 1]);
        for (char& c : number)
            if (c == '.') c = dialect.DecimalMark;
        const ListField& field = fields[column];
        // An unquoted value is quoted when the new number contains the separator, for example a
        // decimal comma with the Comma separator. A quoted field keeps its own quotes, because
        // ValueBegin and ValueEnd lie inside them.
        const bool quote = !field.Quoted && number.find(mark) != std::string::npos;
        // Copies every byte between the previous value's end and this value's start, such as
        // separators, blanks, quotes and carried columns.
        out.append(line.substr(copied, field.ValueBegin - copied));
        if (quote) out += '"';
        out += number;
        if (quote) out += '"';
        copied = field.ValueEnd;
    }
    // Copies whatever follows the last replaced value.
    out.append(line.substr(copied));
}

bool DialectLine::operator()(std::string_view line, std::string& out) {
    ++lineNumber;
    // Only the first line can start with a byte-order mark; the rest of that line is read without
    // it.
    if (lineNumber == 1) line = TakeByteOrderMark(line, out);
    // Because lineNumber counts from 1, header=1 copies exactly the first line.
    if (lineNumber <= dialect.HeaderLines || IsBlankLine(line)) {
        out.append(line);
        return true;
    }
    std::string reason;
    if (!ReadColumns(line, reason)) {
        // The reason replaces out rather than being appended to it, so anything already written to
        // out is discarded.
        out = reason;
        return false;
    }
    innerOut.clear();
    // The inner function's failure text becomes this line's reason.
    if (!inner(innerLine, innerOut)) {
        out = innerOut;
        return false;
    }
    WriteColumns(line, out);
    return true;
}

}  // namespace

LineFunction DialectLines(const ListDialect& dialect, LineFunction inner) {
    // The state is shared through a shared_ptr, so every copy of the returned function advances
    // the same line counter.
    auto state = std::make_shared<DialectLine>();
    state->dialect = dialect;
    state->inner = std::move(inner);
    return [state](std::string_view line, std::string& out) { return (*state)(line, out); };
}

LineOptions TableLineOptions() {
    LineOptions options = PointListLineOptions();
    options.KeepLineEnds = true;
    return options;
}

}  // namespace common
