#pragma once
// The table format of both programs: a point list in a dialect of its own, found from its first
// lines or named, converted by the programs' point-list line function (list_dialect.hpp).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/converter.hpp"
#include "common/dialect_detection.hpp"
#include "common/list_dialect.hpp"

namespace common {

// The dialect of a run: found in each file (no `Named`), or named; the columns given or not.
// A named dialect without columns has the programs' own order: name, b|x, l|y, h.
struct DialectChoice {
    std::optional<ListDialect> Named;
    std::optional<ListColumns> Columns;
};

// The bytes of the first lines of `source` (at most kDetectionLines lines or 1 MiB); `atEnd`
// tells whether the source ended within them. False when reading fails.
bool ReadHead(ByteSource& source, std::string& head, bool& atEnd);
// The lines of a head, without line ends; a last line without a line end only `atEnd`.
std::vector<std::string> HeadLines(std::string_view head, bool atEnd);

// The dialect of a list whose head is `lines`.
DialectDetection ChooseDialect(const DialectChoice& choice, const std::vector<std::string>& lines);

// What the log says of a file's dialect.
std::string DialectNote(const ListDialect& dialect);

// Runs a converter's line loop over one file with the given line function.
using LinesRunner = std::function<ConvertResult(const ConvertJob& job, const LineFunction& lines)>;
// The plain runner: the converter contract with the table's line options.
LinesRunner TableRunner();

// The converter of the table format over the programs' point-list line function `inner`: the
// dialect of each file is chosen from its head; a file whose dialect is not found is a content
// failure with the reason; a created file's warnings name the dialect.
FileConverter TableConverter(LineFunction inner, DialectChoice choice,
                             LinesRunner run = TableRunner());

// Bytes of `head` and then the rest of `rest`: a stream read once, with its head read before.
class ReplaySource : public ByteSource {
  public:
    ReplaySource(std::string head, ByteSource& rest) : head_(std::move(head)), rest_(rest) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override;
    std::error_code Error() const override { return rest_.Error(); }

  private:
    std::string head_;
    std::size_t position_ = 0;
    ByteSource& rest_;
};

}  // namespace common
