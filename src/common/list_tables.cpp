// The table format's converter: the dialect from each file's head, then the line loop.

#include "common/list_tables.hpp"

#include <algorithm>
#include <cstring>

namespace common {

namespace {

// The head is at most 1 MiB and is read in 64 KiB chunks.
constexpr std::size_t kHeadBytes = std::size_t{1} << 20;
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

}  // namespace

// Reads whole chunks until the head holds kDetectionLines line ends or reaches kHeadBytes, so the
// last chunk can carry it past either limit. HeadLines keeps only the first kDetectionLines lines.
// A negative count from Read means the read failed.
bool ReadHead(ByteSource& source, std::string& head, bool& atEnd) {
    head.clear();
    atEnd = false;
    std::vector<char> chunk(kChunkBytes);
    while (head.size() < kHeadBytes &&
           static_cast<std::size_t>(std::count(head.begin(), head.end(), '\n')) < kDetectionLines) {
        const std::ptrdiff_t count = source.Read(chunk.data(), chunk.size());
        if (count < 0) return false;
        if (count == 0) {
            atEnd = true;
            return true;
        }
        head.append(chunk.data(), static_cast<std::size_t>(count));
    }
    return true;
}

std::vector<std::string> HeadLines(std::string_view head, bool atEnd) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() < kDetectionLines) {
        const std::size_t lf = head.find('\n', start);
        if (lf == std::string_view::npos) {
            // A last line without a line end is taken only when the source ended, because
            // otherwise the chunk may have cut it off.
            if (atEnd && start < head.size()) lines.emplace_back(head.substr(start));
            break;
        }
        std::string_view line = head.substr(start, lf - start);
        // Strips the CR of a CRLF line end.
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        start = lf + 1;
    }
    return lines;
}

DialectDetection ChooseDialect(const DialectChoice& choice, const std::vector<std::string>& lines) {
    // An empty list, or one of blank lines only, is copied as it is in any dialect.
    const bool blank = std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_not_of(" \t") == std::string::npos;
    });
    if (!choice.Named && !blank) return DetectDialect(lines, choice.Columns);
    // A dialect that is not named defaults to comma, '.' and no header lines, and is used when the
    // head is blank.
    ListDialect dialect = choice.Named.value_or(ListDialect{});
    using R = ColumnRole;
    dialect.Columns =
        choice.Columns.value_or(ListColumns{{R::Name, R::First, R::Second, R::Height}});
    return {dialect, {}};
}

std::string DialectNote(const ListDialect& dialect) {
    return "Таблица: " + DescribeDialect(dialect);
}

LinesRunner TableRunner() {
    return [](const ConvertJob& job, const LineFunction& lines) {
        return ConvertFileLines(job, lines, TableLineOptions());
    };
}

FileConverter TableConverter(LineFunction inner, DialectChoice choice, LinesRunner run) {
    return [inner = std::move(inner), choice = std::move(choice),
            run = std::move(run)](const ConvertJob& job) {
        // The source is opened here only to read the head and is then closed. run reads the file
        // anew from job, so the head bytes are not passed on.
        std::error_code error;
        std::unique_ptr<ByteSource> source = job.Files->OpenSource(job.Source, error);
        std::string head;
        bool atEnd = false;
        // A source that cannot be read fails in the converter's own opening step.
        if (source == nullptr || !ReadHead(*source, head, atEnd)) return run(job, inner);
        source.reset();
        const DialectDetection found = ChooseDialect(choice, HeadLines(head, atEnd));
        if (!found.Dialect) {
            ConvertResult refused;
            refused.Outcome = ConvertOutcome::BadLine;
            refused.message = found.Problem;
            return refused;
        }
        ConvertResult result = run(job, DialectLines(*found.Dialect, inner));
        const std::string note = DialectNote(*found.Dialect);
        // A refused line's message names the dialect, and every result gets the note as its first
        // warning.
        if (result.Outcome == ConvertOutcome::BadLine) result.message += " (" + note + ")";
        result.Warnings.insert(result.Warnings.begin(), note);
        return result;
    };
}

// Serves the rest of the head first, then reads from rest_. One call never mixes the two: while
// head bytes remain, it returns at most those bytes, even if size is larger.
std::ptrdiff_t ReplaySource::Read(char* buffer, std::size_t size) {
    if (position_ < head_.size()) {
        const std::size_t count = std::min(size, head_.size() - position_);
        std::memcpy(buffer, head_.data() + position_, count);
        position_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    return rest_.Read(buffer, size);
}

}  // namespace common
