// DetectDialect.

#include "common/dialect_detection.hpp"

#include <algorithm>
#include <array>

#include "common/line_io.hpp"

namespace common {

namespace {

// A value that is a number with either decimal mark.
bool IsNumber(std::string_view value) {
    // Either decimal mark is accepted, so "3,5" and "3.5" both count as numbers. This lets the
    // header and the columns be found before the decimal mark is known.
    return DialectNumber(value, '.').has_value() || DialectNumber(value, ',').has_value();
}

// One non-blank sample line split into values. Because blank lines are skipped, `number` keeps the
// line's place among the given lines (i + 1), which is used for messages and for HeaderLines.
struct SampleLine {
    std::size_t number = 0;  // in the file, from 1
    std::vector<std::string> values;
};

struct HeaderName {
    std::string_view text;
    ColumnRole role;
};
// Column names of headers as lists and spreadsheets write them (compared in lower case for
// Latin letters, as written for Cyrillic ones).
constexpr std::array<HeaderName, 40> kHeaderNames = {{
    {"name", ColumnRole::Name},        {"id", ColumnRole::Name},
    {"point", ColumnRole::Name},       {"имя", ColumnRole::Name},
    {"Имя", ColumnRole::Name},         {"точка", ColumnRole::Name},
    {"Точка", ColumnRole::Name},       {"пункт", ColumnRole::Name},
    {"Пункт", ColumnRole::Name},       {"название", ColumnRole::Name},
    {"Название", ColumnRole::Name},    {"№", ColumnRole::Name},
    {"b", ColumnRole::First},          {"x", ColumnRole::First},
    {"lat", ColumnRole::First},        {"latitude", ColumnRole::First},
    {"northing", ColumnRole::First},   {"широта", ColumnRole::First},
    {"Широта", ColumnRole::First},     {"l", ColumnRole::Second},
    {"y", ColumnRole::Second},         {"lon", ColumnRole::Second},
    {"lng", ColumnRole::Second},       {"long", ColumnRole::Second},
    {"longitude", ColumnRole::Second}, {"easting", ColumnRole::Second},
    {"долгота", ColumnRole::Second},   {"Долгота", ColumnRole::Second},
    {"h", ColumnRole::Height},         {"z", ColumnRole::Height},
    {"height", ColumnRole::Height},    {"alt", ColumnRole::Height},
    {"altitude", ColumnRole::Height},  {"elevation", ColumnRole::Height},
    {"ele", ColumnRole::Height},       {"высота", ColumnRole::Height},
    {"Высота", ColumnRole::Height},    {"н", ColumnRole::Height},
    {"Н", ColumnRole::Height},         {"hgt", ColumnRole::Height},
}};

// Takes its value by copy because it lowercases Latin A-Z in place. Cyrillic bytes are left as
// they are, which is why the table lists both "имя" and "Имя". A value missing from the table,
// such as "code", is Carried.
ColumnRole HeaderRole(std::string value) {
    for (char& c : value)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const HeaderName& name : kHeaderNames)
        if (name.text == value) return name.role;
    return ColumnRole::Carried;
}

// The columns a header names; empty when it does not name both coordinates.
std::optional<ListColumns> ColumnsOfHeader(const SampleLine& header) {
    ListColumns columns;
    for (const std::string& value : header.values) {
        ColumnRole role = HeaderRole(value);
        // Only the first column with a role keeps it. A second "x", for example, becomes Carried,
        // so each role names one column at most.
        if (columns.Find(role) >= 0) role = ColumnRole::Carried;
        columns.Roles.push_back(role);
    }
    // A header like "name;h" names no coordinate. It gives nothing, and Read then works out the
    // columns from the data lines.
    if (columns.Find(ColumnRole::First) < 0 || columns.Find(ColumnRole::Second) < 0)
        return std::nullopt;
    return columns;
}

// Counts the numbers in a row starting at `from`. For {"p1","10.5","20.1","x"} with from 1 it
// gives 2.
std::size_t LeadingNumbers(const SampleLine& line, std::size_t from) {
    std::size_t count = 0;
    while (from + count < line.values.size() && IsNumber(line.values[from + count])) ++count;
    return count;
}

// The columns by their place in the data lines; empty with `problem` when they cannot be told.
std::optional<ListColumns> ColumnsOfData(const std::vector<SampleLine>& data,
                                         std::string& problem) {
    // Only the first value of the first data line decides whether the lines start with a name.
    // Every line is then measured from column 1 when they do, and from column 0 when they do not.
    const bool named = !IsNumber(data.front().values.front());
    // `numbers` keeps the smallest run over all lines, so the shortest line decides the layout.
    // The first line with fewer than two numbers in a row ends the search with its number in
    // `problem`.
    std::size_t numbers = SIZE_MAX;
    for (const SampleLine& line : data) {
        numbers = std::min(numbers, LeadingNumbers(line, named ? 1 : 0));
        if (numbers >= 2) continue;
        problem = "строка " + std::to_string(line.number) +
                  ": нет двух координат подряд - укажите --columns";
        return std::nullopt;
    }
    using R = ColumnRole;
    if (named && numbers >= 2)
        return ListColumns{numbers >= 3 ? std::vector{R::Name, R::First, R::Second, R::Height}
                                        : std::vector{R::Name, R::First, R::Second}};
    // Without a name column, four or more numbers are read as name, b, l, h: "1 55.7 37.6 150"
    // becomes Name, First, Second, Height. Exactly two numbers are x, y. Exactly three could be
    // name, x, y or x, y, h, so they are refused.
    if (!named && numbers >= 4) return ListColumns{{R::Name, R::First, R::Second, R::Height}};
    if (!named && numbers == 2) return ListColumns{{R::First, R::Second}};
    problem = "три числа в начале строки: имя, x, y или x, y, h - укажите --columns";
    return std::nullopt;
}

// How one separator reads the sample.
struct Reading {
    // Fits can be true while DecimalKnown is false. Such a reading still takes part in the
    // separator count, and Found then refuses it.
    bool Fits = false;
    std::string Problem;  // why it does not fit, or why its decimal mark is unknown
    ListDialect Dialect;
    bool DecimalKnown = false;
};

// The byte-order mark is removed only from the first line, and lines of only spaces and tabs are
// skipped. The first line that SplitListLine refuses stops the split, and its 1-based number is
// put before the reason. `fields` is reused from line to line.
bool SplitSample(const std::vector<std::string>& lines, ListSeparator separator,
                 std::vector<SampleLine>& split, std::string& problem) {
    std::vector<ListField> fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (i == 0 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (!SplitListLine(line, separator, fields, problem)) {
            problem = "строка " + std::to_string(i + 1) + ": " + problem;
            return false;
        }
        SampleLine sample{i + 1, {}};
        for (const ListField& field : fields) sample.values.push_back(FieldValue(line, field));
        split.push_back(std::move(sample));
    }
    return true;
}

// The decimal mark of the coordinate values; false with `problem` when they mix both.
bool FindDecimalMark(const std::vector<SampleLine>& data, Reading& reading) {
    // Only the coordinate and height columns are scanned, so a comma inside a name does not count
    // as a decimal comma.
    bool comma = false, point = false;
    for (const SampleLine& line : data) {
        for (const ColumnRole role : {ColumnRole::First, ColumnRole::Second, ColumnRole::Height}) {
            const int column = reading.Dialect.Columns.Find(role);
            if (column < 0 || static_cast<std::size_t>(column) >= line.values.size()) continue;
            const std::string& value = line.values[static_cast<std::size_t>(column)];
            comma = comma || value.find(',') != std::string::npos;
            point = point || value.find('.') != std::string::npos;
        }
    }
    if (comma && point) {
        reading.Problem = "в числах встречаются и точка, и запятая";
        return false;
    }
    // With the comma separator the mark counts as known, and it is '.', even when no value has a
    // fraction. For other separators a sample without fractions still fits, but the mark stays
    // unknown and `Problem` says why.
    reading.DecimalKnown = comma || point || reading.Dialect.Separator == ListSeparator::Comma;
    reading.Dialect.DecimalMark = comma ? ',' : '.';
    if (!reading.DecimalKnown)
        reading.Problem = "в координатах нет дробной части, десятичный разделитель не виден";
    return true;
}

Reading Read(const std::vector<std::string>& lines, ListSeparator separator,
             const std::optional<ListColumns>& given) {
    Reading reading;
    reading.Dialect.Separator = separator;
    std::vector<SampleLine> split;
    if (!SplitSample(lines, separator, split, reading.Problem)) return reading;
    // The header is the run of leading lines that hold no number at all. Everything from the first
    // line with a number onward is data.
    std::size_t header = 0;
    while (header < split.size() &&
           std::none_of(split[header].values.begin(), split[header].values.end(), IsNumber))
        ++header;
    const std::vector<SampleLine> data(split.begin() + static_cast<std::ptrdiff_t>(header),
                                       split.end());
    if (data.empty()) {
        reading.Problem = "нет строк с координатами";
        return reading;
    }
    reading.Dialect.HeaderLines = header == 0 ? 0 : split[header - 1].number;
    // Columns given by the caller replace both the header search and the data search.
    std::optional<ListColumns> columns = given;
    if (!columns && header > 0) columns = ColumnsOfHeader(split[header - 1]);
    if (!columns) columns = ColumnsOfData(data, reading.Problem);
    if (!columns) return reading;
    reading.Dialect.Columns = *columns;
    // Every data line needs a number at each coordinate and height column that exists. The column
    // in the message counts from 1.
    for (const SampleLine& line : data) {
        for (const ColumnRole role : {ColumnRole::First, ColumnRole::Second, ColumnRole::Height}) {
            const int column = columns->Find(role);
            if (column < 0) continue;
            const auto at = static_cast<std::size_t>(column);
            if (at < line.values.size() && IsNumber(line.values[at])) continue;
            reading.Problem = "строка " + std::to_string(line.number) + ": в столбце " +
                              std::to_string(column + 1) + " не число";
            return reading;
        }
    }
    reading.Fits = FindDecimalMark(data, reading);
    return reading;
}

// Blanks are not in this list. They are tried only when none of these three separators fits.
constexpr std::array<ListSeparator, 3> kMarkedSeparators = {
    ListSeparator::Tab, ListSeparator::Semicolon, ListSeparator::Comma};

std::string SeparatorWord(ListSeparator separator) {
    if (separator == ListSeparator::Tab) return "табуляция";
    if (separator == ListSeparator::Blanks) return "пробелы";
    return std::string("\"") + SeparatorChar(separator) + "\"";
}

// A marked separator is tried only when its character appears somewhere in the sample.
bool Contains(const std::vector<std::string>& lines, ListSeparator separator) {
    const char mark = SeparatorChar(separator);
    return std::any_of(lines.begin(), lines.end(), [mark](const std::string& line) {
        return line.find(mark) != std::string::npos;
    });
}

DialectDetection Refused(std::string problem) {
    return {std::nullopt, "вид таблицы не определён: " + std::move(problem)};
}

// A reading that fits is still refused when its decimal mark could not be seen, and the user is
// asked for --dialect.
DialectDetection Found(const Reading& reading) {
    if (!reading.DecimalKnown) return Refused(reading.Problem + " - укажите --dialect");
    return {reading.Dialect, {}};
}

}  // namespace

DialectDetection DetectDialect(const std::vector<std::string>& lines,
                               const std::optional<ListColumns>& columns) {
    // Each marked separator that appears in the sample is read. Two that fit make the list
    // ambiguous, and the message names the first two in the order tab, semicolon, comma. When none
    // fits, blanks are tried. If blanks fail too, the problem of the first marked separator that
    // was tried is preferred over the problem of blanks.
    std::vector<Reading> fitting;
    std::string firstProblem;
    for (const ListSeparator separator : kMarkedSeparators) {
        if (!Contains(lines, separator)) continue;
        Reading reading = Read(lines, separator, columns);
        if (reading.Fits)
            fitting.push_back(std::move(reading));
        else if (firstProblem.empty())
            firstProblem = SeparatorWord(separator) + ": " + reading.Problem;
    }
    if (fitting.size() > 1) {
        return Refused("подходят разделители " + SeparatorWord(fitting[0].Dialect.Separator) +
                       " и " + SeparatorWord(fitting[1].Dialect.Separator) +
                       " - укажите --dialect");
    }
    if (fitting.size() == 1) return Found(fitting.front());
    const Reading blanks = Read(lines, ListSeparator::Blanks, columns);
    if (blanks.Fits) return Found(blanks);
    return Refused(firstProblem.empty() ? blanks.Problem : firstProblem);
}

}  // namespace common
