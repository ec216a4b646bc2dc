// List dialects: what the detection finds in the first lines of lists as people keep them, what it
// refuses, and that the dialect line function puts the numbers back into their own columns and
// leaves every other byte as it stood.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dialect_detection.hpp"
#include "common/list_dialect.hpp"
#include "common/list_tables.hpp"
#include "test_folder.hpp"

namespace {

using common::ListSeparator;

// Expected result of detecting one list: separator, decimal mark, count of header lines, and the
// column roles as ColumnsText writes them, with "-" for a column that carries nothing used.
struct FoundRow {
    const char* what;
    std::vector<std::string> lines;
    ListSeparator separator;
    char decimalMark;
    std::uint64_t headerLines;
    const char* columns;
};

TEST(DialectDetection, FindsTheDialectOfListsAsPeopleKeepThem) {
    // Among the rows: the header X, Y of aligned columns maps X to b and Y to l, and a semicolon
    // inside quotes does not split "Kievskaya; Ring". lat and lon are found by name in columns 6
    // and 7, with every other column getting "-". A byte-order mark does not hide the header, and
    // header names the detection does not know become "-" while X and Y are still found. Blank
    // lines around the points are skipped and blanks around fields are allowed.
    const FoundRow rows[] = {
        {"catalogue in aligned columns",
         {"Имя   X   Y", "н234   6109038,816   3321016,865", "н235   6109040,1   3321020,5"},
         ListSeparator::Blanks,
         ',',
         1,
         "name,b,l"},
        {"Russian spreadsheet export",
         {"Точка1;55,7512;37,6184;150"},
         ListSeparator::Semicolon,
         ',',
         0,
         "name,b,l,h"},
        {"waypoint list with a tail of words",
         {"   0   38.7486280   68.1231380  3251  пер. Кундуктобе",
          "   1   38.7500000   68.1200000  3000  пик"},
         ListSeparator::Blanks,
         '.',
         0,
         "name,b,l,h"},
        {"open-data table",
         {"id_station;id_line;id_node;name_en;name_ru;lat;lon",
          "1;1;1;\"Kievskaya; Ring\";Киевская;55,7439;37,5654"},
         ListSeparator::Semicolon,
         ',',
         1,
         "-,-,-,-,-,b,l"},
        {"decimal commas between semicolons", {"1,5;2,5"}, ListSeparator::Semicolon, ',', 0, "b,l"},
        {"decimal points between commas", {"1.5,2.5"}, ListSeparator::Comma, '.', 0, "b,l"},
        {"tab-separated",
         {"p1\t55.5\t37.5\t100", "p2\t55.6\t37.6\t101"},
         ListSeparator::Tab,
         '.',
         0,
         "name,b,l,h"},
        {"quoted decimal commas between commas",
         {"\"Точка, 1\",\"55,75\",\"37,61\",150"},
         ListSeparator::Comma,
         ',',
         0,
         "name,b,l,h"},
        {"header in another order",
         {"lon,lat,name", "37.5,55.5,p"},
         ListSeparator::Comma,
         '.',
         1,
         "l,b,name"},
        {"byte-order mark before the header",
         {"\xEF\xBB\xBFName;Lat;Lon", "a;55,1;37,2"},
         ListSeparator::Semicolon,
         ',',
         1,
         "name,b,l"},
        {"CP1251 header names",
         {"\xC8\xEC\xFF;X;Y", "a;1,5;2,5"},
         ListSeparator::Semicolon,
         ',',
         1,
         "-,b,l"},
        {"blank lines around the points",
         {"", "p 1.5 2.5", "  "},
         ListSeparator::Blanks,
         '.',
         0,
         "name,b,l"},
        {"blanks around fields",
         {"p1 ; 55,1 ; 37,2 ; 10"},
         ListSeparator::Semicolon,
         ',',
         0,
         "name,b,l,h"},
    };
    for (const FoundRow& row : rows) {
        SCOPED_TRACE(row.what);
        // std::nullopt means no columns are given, so detection has to choose them.
        const common::DialectDetection found = common::DetectDialect(row.lines, std::nullopt);
        // ASSERT ends the whole test at the first row without a dialect, so later rows go
        // unchecked; SCOPED_TRACE labels the failing row.
        ASSERT_TRUE(found.Dialect.has_value()) << found.Problem;
        EXPECT_EQ(found.Dialect->Separator, row.separator);
        EXPECT_EQ(found.Dialect->DecimalMark, row.decimalMark);
        EXPECT_EQ(found.Dialect->HeaderLines, row.headerLines);
        EXPECT_EQ(common::ColumnsText(found.Dialect->Columns), row.columns);
    }
}

// reasonPart is a piece of text the refusal's Problem must contain, not the whole message.
struct RefusedRow {
    const char* what;
    std::vector<std::string> lines;
    const char* reasonPart;
};

TEST(DialectDetection, RefusesWhatReadsInMoreThanOneWayOrInNone) {
    // Each list fits no dialect or more than one. Without a fraction the decimal mark is unknown,
    // both marks together contradict each other, and three leading numbers leave the coordinates
    // unclear. A later line without numbers is named by its number, here 2.
    const RefusedRow rows[] = {
        {"no fraction shows the decimal mark", {"p;1;2;3"}, "дробной части"},
        {"both decimal marks", {"p;1.5;2,5"}, "и точка, и запятая"},
        {"three leading numbers", {"1 2.5 3.5"}, "три числа"},
        {"a title with a number is no header", {"Каталог 2026 года", "p 1.5 2.5"}, "нет двух"},
        {"only a header", {"name;lat;lon"}, "нет строк с координатами"},
        {"a later line without numbers", {"p;1,5;2,5", "q;x;2,5"}, "строка 2"},
        {"a quote never closed", {"\"p;1,5;2,5"}, "кавычка"},
    };
    for (const RefusedRow& row : rows) {
        SCOPED_TRACE(row.what);
        const common::DialectDetection found = common::DetectDialect(row.lines, std::nullopt);
        EXPECT_FALSE(found.Dialect.has_value());
        EXPECT_NE(found.Problem.find(row.reasonPart), std::string::npos) << found.Problem;
    }
}

TEST(DialectDetection, GivenColumnsAreUsedAsGiven) {
    std::string problem;
    // ParseColumns fills problem and returns no value on failure; the ASSERT prints that problem.
    const auto columns = common::ParseColumns("-,name,y,x", problem);
    ASSERT_TRUE(columns) << problem;
    // Without the columns the three leading numbers would be refused.
    const common::DialectDetection found =
        common::DetectDialect({"7;p1;3321016,865;6109038,816"}, columns);
    ASSERT_TRUE(found.Dialect) << found.Problem;
    // With given columns, y becomes l and x becomes b, as "-,name,l,b" shows, while the decimal
    // mark is still read from the data: ',' from "3321016,865".
    EXPECT_EQ(common::ColumnsText(found.Dialect->Columns), "-,name,l,b");
    EXPECT_EQ(found.Dialect->DecimalMark, ',');
}

// columns says which parser a row is for; ok says whether that parser must succeed.
TEST(DialectNames, ParsesColumnsAndDialectsAndRefusesOthers) {
    struct Row {
        const char* text;
        bool columns;  // else a dialect
        bool ok;
    };
    // A column list missing l ("name,b"), repeating b or naming the unknown role z fails, while
    // "x,y" passes with no name column. Dialect names are comma-separated words for the separator,
    // the decimal mark and header=N, so "pipe", "header=x" and a bare "decimal" fail.
    const Row rows[] = {
        {"name,b,l,h", true, true},
        {"x,y", true, true},
        {"-,-,name,-,b,l", true, true},
        {"name,b", true, false},
        {"b,b,l", true, false},
        {"name,b,l,z", true, false},
        {"semicolon", false, true},
        {"blanks,decimal-comma,header=2", false, true},
        {"tab,decimal-point", false, true},
        {"pipe", false, false},
        {"comma,header=x", false, false},
        {"comma,decimal", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string problem;
        const bool ok = row.columns ? common::ParseColumns(row.text, problem).has_value()
                                    : common::ParseDialectName(row.text, problem).has_value();
        EXPECT_EQ(ok, row.ok);
        // Both parsers keep the rule that problem stays empty exactly when a value is returned.
        EXPECT_EQ(problem.empty(), row.ok);
    }
    std::string problem;
    // The parts of a dialect name combine: blanks, decimal comma and two header lines in one name.
    const auto dialect = common::ParseDialectName("blanks,decimal-comma,header=2", problem);
    ASSERT_TRUE(dialect);
    EXPECT_EQ(dialect->Separator, ListSeparator::Blanks);
    EXPECT_EQ(dialect->DecimalMark, ',');
    EXPECT_EQ(dialect->HeaderLines, 2u);
}

// The programs' line as it comes: the numbers go back as they were.
bool Unchanged(std::string_view line, std::string& out) {
    // Passing the line on untouched tests DialectLines alone: whatever it hands over must come
    // back as the same bytes.
    out.append(line);
    return true;
}

// Runs a line function into a fresh string and returns its bool through ok. On failure the
// returned text is the reason, which is how the bad-line test reads it.
std::string Convert(const common::LineFunction& lines, const std::string& line, bool& ok) {
    std::string out;
    ok = lines(line, out);
    return out;
}

TEST(DialectLines, EveryByteOutsideTheNumbersStaysAsItStood) {
    // The lists mix tabs with runs of blanks, and hold trailing blanks, a quoted number, doubled
    // quotes inside a quoted field, signed numbers and trailing zeros such as "6109040,100". Every
    // line, header and blank lines included, must come back byte for byte with ok set.
    const std::vector<std::vector<std::string>> lists = {
        {"Имя   X   Y", "н234   6109038,816   3321016,865", "", "н235\t6109040,100  3321020,500  "},
        {"\xEF\xBB\xBFТочка1;55,7512;37,6184;150", "  ", "Точка2 ; 55,7 ;37,6; 10"},
        {"   0   38.7486280   68.1231380  3251  пер. Кундуктобе"},
        {"id;line;name;lat;lon", "1;1;\"Kievskaya; \"\"Ring\"\"\";55,7439;\"37,5654\""},
        {"\"Точка, 1\",\"55,75\",\"37,61\",150,\"код, 2\""},
        {"p1\t-55.5\t+37.5\t100\tx\ty"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.front());
        const common::DialectDetection found = common::DetectDialect(list, std::nullopt);
        ASSERT_TRUE(found.Dialect) << found.Problem;
        // The dialect line function wraps the programs' own line function, here Unchanged, so
        // every line goes through the dialect's field splitting and putting back.
        const common::LineFunction lines = common::DialectLines(*found.Dialect, Unchanged);
        for (const std::string& line : list) {
            bool ok = false;
            EXPECT_EQ(Convert(lines, line, ok), line);
            EXPECT_TRUE(ok);
        }
    }
}

// The programs' line function giving fixed numbers, as a converter writes them.
bool FixedNumbers(std::string_view, std::string& out) {
    // FixedNumbers ignores the line it is given, so each expected text shows only where
    // DialectLines puts the three numbers and how it spells them in the dialect.
    out.append(",1.250,-2.500,3.000");
    return true;
}

TEST(DialectLines, ConvertedNumbersGoIntoTheirColumnsInTheDialect) {
    struct Row {
        const char* dialect;
        const char* columns;
        const char* line;
        const char* expected;
    };
    // Traced from the first row: 55,1 and 37,2 in columns b and l become 1,250 and -2,500, 150 in
    // h becomes 3,000, and the tail field x stays. With decimal commas between commas, the new
    // numbers stay quoted. With "-,l,b" the first number column is l and gets -2.500, and the
    // blanks around each field are kept. With "name,x,y" there is no h column, so 3.000 is dropped
    // and the 7 stays. A tab inside quotes is not a separator.
    const Row rows[] = {
        {"semicolon,decimal-comma", "name,b,l,h", "P;55,1;37,2;150;x", "P;1,250;-2,500;3,000;x"},
        {"comma,decimal-comma", "name,b,l,h", "P,\"55,1\",\"37,2\",150",
         "P,\"1,250\",\"-2,500\",\"3,000\""},
        {"comma", "-,l,b", "k , 37.2 , 55.1 , tail", "k , -2.500 , 1.250 , tail"},
        {"blanks", "name,x,y", "  p   10.5   20.5   7", "  p   1.250   -2.500   7"},
        {"tab,decimal-comma", "b,l", "55,1\t37,2\t\"a\tb\"", "1,250\t-2,500\t\"a\tb\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string problem;
        auto dialect = common::ParseDialectName(row.dialect, problem);
        const auto columns = common::ParseColumns(row.columns, problem);
        ASSERT_TRUE(dialect && columns) << problem;
        // The columns come from the row, not from detection, so each row fixes which field gets
        // which number.
        dialect->Columns = *columns;
        bool ok = false;
        EXPECT_EQ(Convert(common::DialectLines(*dialect, FixedNumbers), row.line, ok),
                  row.expected);
        EXPECT_TRUE(ok);
    }
}

TEST(DialectLines, LinesWithoutTheirNumbersAreBadWithTheReason) {
    struct Row {
        const char* line;
        const char* reasonPart;
    };
    // Columns are counted from 1, so column 2 is b and column 3 is l. A number with the decimal
    // point in a decimal-comma dialect is not a number, and neither is a lone "-".
    const Row rows[] = {
        {"p;55,1", "нет столбца второй координаты"},
        {"p;55,1;abc;1", "в столбце 3 не число: \"abc\""},
        {"p;55.1;37,2;1", "в столбце 2 не число"},  // the other decimal mark
        {"p;\"55,1;37,2;1", "кавычка поля 2 не закрыта"},
        {"p;\"55,1\"x;37,2;1", "текст после кавычки"},
        {"p;-;37,2;1", "не число"},
    };
    std::string problem;
    // Both names are known to parse, so the optionals are dereferenced without a check.
    auto dialect = common::ParseDialectName("semicolon,decimal-comma", problem);
    dialect->Columns = *common::ParseColumns("name,b,l,h", problem);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // ok starts true so that the test sees the function set it to false.
        bool ok = true;
        const std::string reason = Convert(common::DialectLines(*dialect, Unchanged), row.line, ok);
        EXPECT_FALSE(ok);
        EXPECT_NE(reason.find(row.reasonPart), std::string::npos) << reason;
    }
}

class TableFiles : public ::testing::Test {
  protected:
    testfiles::TempFolder folder;

    // Writes the given bytes as list.csv, converts the file into RECALC and reads the target back.
    // It gives "-" when no target exists, so a missing target differs from an empty one.
    common::ConvertResult Run(const std::string& bytes, std::string& written) {
        testfiles::WriteBytes(folder.path() / "list.csv", bytes);
        std::filesystem::create_directories(folder.path() / "RECALC");
        common::ConvertJob job;
        job.Source = folder.path() / "list.csv";
        job.Target = folder.path() / "RECALC" / "list.csv";
        // TableConverter builds a file converter from FixedNumbers and no given columns, so the
        // dialect is detected; the converter is called with the job at once.
        const common::ConvertResult result = common::TableConverter(FixedNumbers, {})(job);
        written = std::filesystem::exists(job.Target) ? testfiles::ReadBytes(job.Target) : "-";
        return result;
    }
};

TEST_F(TableFiles, KeepTheirLineEndsAndNameTheirDialect) {
    struct Row {
        const char* source;
        const char* target;
    };
    // Each line keeps the line end it came with: LF stays LF, CRLF stays CRLF, and a last line
    // without an end gets none. A file mixing them keeps each one, and the header n;x;y is copied
    // unchanged.
    const Row rows[] = {
        {"n;x;y\np;1,5;2,5\n", "n;x;y\np;1,250;-2,500\n"},
        {"n;x;y\r\np;1,5;2,5\r\n", "n;x;y\r\np;1,250;-2,500\r\n"},
        {"n;x;y\r\np;1,5;2,5", "n;x;y\r\np;1,250;-2,500"},
        {"p;1,5;2,5\n\nq;1,5;2,5\r\n", "p;1,250;-2,500\n\nq;1,250;-2,500\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        // Removing RECALC clears the previous row's target; Run creates the folder again.
        std::filesystem::remove_all(folder.path() / "RECALC");
        std::string written;
        const common::ConvertResult result = Run(row.source, written);
        EXPECT_EQ(result.Outcome, common::ConvertOutcome::Created) << result.message;
        EXPECT_EQ(written, row.target);
        ASSERT_FALSE(result.Warnings.empty());
        // The first warning names the detected dialect, here its ";" separator.
        EXPECT_NE(result.Warnings.front().find("разделитель \";\""), std::string::npos);
    }
    // A list with nothing to read is copied as it is, as an empty point list is.
    for (const char* empty : {"", "\r\n  \n"}) {
        std::filesystem::remove_all(folder.path() / "RECALC");
        std::string written;
        // A list with no data is copied byte for byte and still counts as Created.
        EXPECT_EQ(Run(empty, written).Outcome, common::ConvertOutcome::Created);
        EXPECT_EQ(written, empty);
    }
}

TEST_F(TableFiles, AFileOfNoClearDialectIsRefusedWithoutATarget) {
    std::string written;
    // "p;1;2" has no fraction to show the decimal mark, so detection fails: the outcome is
    // BadLine, not FileFailed, and no target is left.
    const common::ConvertResult result = Run("p;1;2\n", written);
    EXPECT_EQ(result.Outcome, common::ConvertOutcome::BadLine);
    EXPECT_NE(result.message.find("вид таблицы не определён"), std::string::npos);
    EXPECT_EQ(written, "-");
}

TEST(ReplaySource, GivesTheHeadAndThenTheRest) {
    struct Bytes : common::ByteSource {
        std::string text = "ghi";
        // Gives away the front of its text and erases it, returning 0 once the text is empty,
        // which ends the reading loop.
        std::ptrdiff_t Read(char* buffer, std::size_t size) override {
            const std::size_t count = std::min(size, text.size());
            text.copy(buffer, count);
            text.erase(0, count);
            return static_cast<std::ptrdiff_t>(count);
        }
    } rest;
    common::ReplaySource replay("abcdef", rest);
    std::string all;
    char buffer[4];
    // With a 4-byte buffer the reads run across the end of the head, so the join of head and rest
    // is checked.
    for (std::ptrdiff_t n; (n = replay.Read(buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(all, "abcdefghi");
}

}  // namespace
