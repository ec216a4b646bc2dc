#include "common/cli_tables.hpp"

#include <ostream>

namespace common {

std::string ReadDialectChoice(const CommandArguments& arguments, DialectChoice& choice,
                              bool& given) {
    given = false;
    for (const auto& [name, value] : arguments.Values) {
        if (name != kTableOptions[0] && name != kTableOptions[1]) continue;
        given = true;
        std::string problem;
        if (name == kTableOptions[1]) {
            choice.Columns = ParseColumns(value, problem);
        } else if (value == "auto") {
            choice.Named.reset();
            continue;
        } else {
            choice.Named = ParseDialectName(value, problem);
        }
        if (!problem.empty())
            return "Недопустимое значение параметра " + name + ": " + value + " (" + problem + ")";
    }
    return {};
}

FileConverter CliTableConverter(LineFunction inner, const DialectChoice& choice,
                                const PointListChoices& lists, std::ostream& err,
                                std::shared_ptr<SkippedLines> skipped) {
    LinesRunner run = [lists, &err, skipped](const ConvertJob& job, const LineFunction& lines) {
        return PointListConverter(lines, TableLineOptions(), lists, err, skipped)(job);
    };
    return TableConverter(std::move(inner), choice, std::move(run));
}

int StreamTable(const LineFunction& inner, const DialectChoice& choice,
                const PointListChoices& lists, const ConvertConsole& console) {
    std::string head;
    bool atEnd = false;
    if (!ReadHead(console.In, head, atEnd)) {
        console.Err << kCannotReadSource << " (stdin)\n";
        return 1;
    }
    const DialectDetection found = ChooseDialect(choice, HeadLines(head, atEnd));
    if (!found.Dialect) {
        console.Err << found.Problem << '\n';
        return 1;
    }
    console.Err << DialectNote(*found.Dialect) << '\n';
    ReplaySource replay(std::move(head), console.In);
    const ConvertConsole replayed{replay, console.Stream, console.Out, console.Err,
                                  console.Signals};
    return StreamPointList(DialectLines(*found.Dialect, inner), TableLineOptions(), lists,
                           replayed);
}

std::string_view TableChoicesHelp() {
    return "Таблицы (формат table; в transform - с --dialect):\n"
           "  --dialect auto|РАЗДЕЛИТЕЛЬ[,decimal-comma|,decimal-point][,header=N]\n"
           "                            auto (по умолчанию): разделитель, десятичный знак и\n"
           "                            заголовок определяются по первым строкам (в stderr);\n"
           "                            РАЗДЕЛИТЕЛЬ: comma, semicolon, tab, blanks (столбцы\n"
           "                            через пробелы); header=N - N строк заголовка\n"
           "  --columns name,b,l,h      роли столбцов: name, b|x, l|y, h, \"-\" - переносится\n"
           "                            без изменения (по умолчанию - по заголовку или по\n"
           "                            числам в строках; с --dialect - name,b,l,h)\n"
           "  Результат - в том же виде: разделитель, десятичный знак, кавычки, заголовок,\n"
           "  концы строк и прочие столбцы сохраняются.\n";
}

}  // namespace common
