/*
 * Sorts each line of a MIF data section into copied, refused, or carrying coordinate pairs to
 * convert, using a small state machine. MifObjectReader::Next dispatches on expect_. At a keyword
 * it reads the object line. For Pline, Region and Multipoint, StartBlocks, CountLine, PairLine and
 * EndPair track sectionsLeft_ and pairsLeft_ until every announced pair line has been seen. Texts,
 * arcs and rounded rectangles pass through TextString, TextBox, ArcAngles or CornerSize for the
 * lines that continue them. Each returned MifLine holds views and offsets into its line, so the
 * line must outlive it.
 */
#include "datumer/files/mif_objects.hpp"

#include "common/text.hpp"

namespace datumer {

namespace {

// Blanks, tabs and commas separate the words and numbers of a line.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

struct Token {
    std::string_view text;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The tokens of a line one after another.
class Tokens {
  public:
    // The reader keeps only a view, so the line must outlive it.
    explicit Tokens(std::string_view line) : line_(line) {}

    // False at the end of the line.
    bool Next(Token& token) {
        while (position_ < line_.size() && IsSeparator(line_[position_])) ++position_;
        // Trailing separators end the line too, so a line of only blanks and commas has no token.
        if (position_ == line_.size()) return false;
        const std::size_t begin = position_;
        while (position_ < line_.size() && !IsSeparator(line_[position_])) ++position_;
        token = {line_.substr(begin, position_ - begin), begin, position_};
        return true;
    }

  private:
    std::string_view line_;
    std::size_t position_ = 0;
};

// A token that starts like a number: digits after an optional sign or point. Whether it parses
// is the converter's test; this one only tells numbers from words.
bool LooksLikeNumber(std::string_view text) {
    // "-.5" and "+3" count as numbers; "-", ".", "e5" and "-.x" do not.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && common::IsDigitChar(text[i]);
}

// A count: decimal digits only, at most 18 of them.
bool ReadCount(std::string_view text, std::uint64_t& count) {
    // Eighteen digits keep count·10 + digit below 2^64, so the sum cannot wrap. A sign, a blank or
    // a nineteenth digit makes the text no count.
    if (text.empty() || text.size() > 18) return false;
    count = 0;
    for (char c : text) {
        if (!common::IsDigitChar(c)) return false;
        count = count * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

enum class Keyword {
    None,
    NoObject,  // NONE
    Point,
    Line,
    Pline,
    Region,
    Arc,
    Text,
    Rect,
    Roundrect,
    Ellipse,
    Multipoint,
    Collection
};

Keyword KeywordOf(std::string_view word) {
    static constexpr struct {
        std::string_view word;
        Keyword keyword;
    } kKeywords[] = {
        {"none", Keyword::NoObject},
        {"point", Keyword::Point},
        {"line", Keyword::Line},
        {"pline", Keyword::Pline},
        {"region", Keyword::Region},
        {"arc", Keyword::Arc},
        {"text", Keyword::Text},
        {"rect", Keyword::Rect},
        {"roundrect", Keyword::Roundrect},
        {"ellipse", Keyword::Ellipse},
        {"multipoint", Keyword::Multipoint},
        {"collection", Keyword::Collection},
    };
    // Case is ignored, so "PLINE" and "pline" are the same keyword. Any other word is None, which
    // KeywordLine passes to StyleLine.
    for (const auto& k : kKeywords)
        if (common::EqualsIgnoringCase(word, k.word)) return k.keyword;
    return Keyword::None;
}

MifLine Bad(std::string_view reason) {
    MifLine line;
    line.kind = MifLine::Kind::Bad;
    line.reason = reason;
    return line;
}

// Takes `count` numbers (2 or 4) from `tokens`, the first of which is `first`. A line whose
// numbers run short is malformed; numbers after them are extra unless the tail is kept.
MifLine TakePairs(Tokens& tokens, const Token& first, std::size_t count, bool keepTail) {
    MifLine result;
    result.kind = MifLine::Kind::Pairs;
    // Everything before the first number (indentation, keyword, the word Center) is copied as is.
    // tailBegin ends up just after the last number read.
    result.prefixEnd = first.begin;
    result.keepTail = keepTail;
    Token token = first;
    // The first number is given; each later one is taken from the tokens.
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && !tokens.Next(token)) return Bad(kMifNumbersMissing);
        if (!LooksLikeNumber(token.text)) return Bad(kMifNotNumber);
        result.numbers[i] = token.text;
        result.tailBegin = token.end;
    }
    result.numberCount = count;
    // Only a number-like token after the pairs is refused, for example "Point 10 20 30". Without
    // keepTail, a trailing word is left out of the written line.
    if (!keepTail && tokens.Next(token) && LooksLikeNumber(token.text))
        return Bad(kMifExtraNumbers);
    return result;
}

// The numbers right after the keyword token of an object line.
MifLine PairsAfterKeyword(Tokens& tokens, std::size_t count, bool keepTail) {
    Token first;
    // A keyword with nothing after it is refused for missing numbers.
    if (!tokens.Next(first)) return Bad(kMifNumbersMissing);
    return TakePairs(tokens, first, count, keepTail);
}

}  // namespace

bool MifObjectReader::IsObjectKeyword(std::string_view line) {
    Tokens tokens(line);
    Token first;
    return tokens.Next(first) && KeywordOf(first.text) != Keyword::None;
}

MifLine MifObjectReader::Next(std::string_view line) {
    switch (expect_) {
        case Expect::Count:
            return CountLine(line);
        case Expect::Pair:
            return PairLine(line);
        case Expect::TextString:
            return TextStringLine(line);
        // The box of a text: four numbers at the start of the line. expect_ returns to Keyword
        // first, so only one such line is awaited.
        case Expect::TextBox: {
            expect_ = Expect::Keyword;
            Tokens tokens(line);
            Token first;
            if (!tokens.Next(first)) return Bad(kMifNumbersMissing);
            return TakePairs(tokens, first, 4, false);
        }
        case Expect::ArcAngles:
        case Expect::CornerSize: {
            // The angles or the corner size are no positions; a line that is not a number is
            // the next object or style line instead.
            expect_ = Expect::Keyword;
            Tokens tokens(line);
            Token first;
            // A line that starts with a number is the angles or corner size and is copied as it
            // stands.
            if (tokens.Next(first) && LooksLikeNumber(first.text)) return {};
            return KeywordLine(line);
        }
        case Expect::Keyword:
            break;
    }
    return KeywordLine(line);
}

MifLine MifObjectReader::StartBlocks(std::uint64_t sections, bool firstCountKnown,
                                     std::uint64_t firstCount) {
    inText_ = false;
    // Zero sections ("Region 0") has no blocks, so the next line is read as a keyword.
    if (sections == 0) {
        expect_ = Expect::Keyword;
        return {};
    }
    // sectionsLeft_ counts the blocks after the one starting now.
    sectionsLeft_ = sections - 1;
    if (!firstCountKnown) {
        expect_ = Expect::Count;
        return {};
    }
    pairsLeft_ = firstCount;
    expect_ = Expect::Pair;
    // A first count of 0 moves on at once, to the next count line or back to keywords.
    if (pairsLeft_ == 0) EndPair();
    return {};
}

// Runs after each pair and after each zero count. While pairs remain nothing changes. At the end
// of a section a count line is awaited, and after the last section a keyword. For "Region 2" with
// counts 3 and 1 this gives a count line, three pair lines, a count line, one pair line, then
// Keyword.
void MifObjectReader::EndPair() {
    if (pairsLeft_ > 0) return;
    if (sectionsLeft_ == 0) {
        expect_ = Expect::Keyword;
        return;
    }
    --sectionsLeft_;
    expect_ = Expect::Count;
}

MifLine MifObjectReader::CountLine(std::string_view line) {
    Tokens tokens(line);
    Token first;
    std::uint64_t count = 0;
    // The count must stand alone on its line; a count with anything after it is an unknown layout.
    if (!tokens.Next(first) || !ReadCount(first.text, count)) return Bad(kMifCountExpected);
    Token extra;
    if (tokens.Next(extra)) return Bad(kMifUnknownLayout);
    pairsLeft_ = count;
    expect_ = Expect::Pair;
    if (pairsLeft_ == 0) EndPair();
    return {};
}

MifLine MifObjectReader::PairLine(std::string_view line) {
    Tokens tokens(line);
    Token first;
    // A line that does not start with a number here means the object holds fewer pairs than its
    // count.
    if (!tokens.Next(first) || !LooksLikeNumber(first.text)) return Bad(kMifFewerPoints);
    // The count and the state move on before the pair is parsed, so they also move on when
    // TakePairs refuses the line.
    --pairsLeft_;
    EndPair();
    return TakePairs(tokens, first, 2, false);
}

MifLine MifObjectReader::TextStringLine(std::string_view line) {
    // Without a string line the box follows the keyword directly.
    Tokens tokens(line);
    Token first;
    if (tokens.Next(first) && LooksLikeNumber(first.text)) {
        expect_ = Expect::Keyword;
        return TakePairs(tokens, first, 4, false);
    }
    expect_ = Expect::TextBox;
    return {};
}

// Only two style lines carry positions: Center anywhere, and Label inside a text. Any other word
// copies the line, while a line that starts with a number outside an object is refused.
MifLine MifObjectReader::StyleLine(std::string_view line) {
    Tokens tokens(line);
    Token word;
    if (!tokens.Next(word)) return {};
    if (LooksLikeNumber(word.text)) return Bad(kMifStrayNumbers);
    // "Center x y" of a region or a polyline.
    if (common::EqualsIgnoringCase(word.text, "center")) return PairsAfterKeyword(tokens, 2, true);
    // "Label Line Simple|Arrow x y" of a text, alone or after its "Spacing".
    if (!inText_ || !(common::EqualsIgnoringCase(word.text, "label") ||
                      common::EqualsIgnoringCase(word.text, "spacing")))
        return {};
    // A Spacing line may hold Label further along. Reading skips to it, and a line without one is
    // copied.
    while (!common::EqualsIgnoringCase(word.text, "label"))
        if (!tokens.Next(word)) return {};
    Token lineWord;
    Token kind;
    // The word after Line (the kind) is skipped without being checked.
    if (!tokens.Next(lineWord) || !common::EqualsIgnoringCase(lineWord.text, "line") ||
        !tokens.Next(kind))
        return {};
    return PairsAfterKeyword(tokens, 2, true);
}

MifLine MifObjectReader::KeywordLine(std::string_view line) {
    Tokens tokens(line);
    Token word;
    if (!tokens.Next(word)) return {};
    const Keyword keyword = KeywordOf(word.text);
    // Any object keyword ends a text, so later Label lines are no longer read for positions.
    if (keyword != Keyword::None) inText_ = false;
    switch (keyword) {
        case Keyword::None:
            return StyleLine(line);
        case Keyword::NoObject:
        case Keyword::Collection:  // its parts are the objects that follow
            return {};
        case Keyword::Point:
            return PairsAfterKeyword(tokens, 2, false);
        case Keyword::Line:
        case Keyword::Rect:
        case Keyword::Ellipse:
            // These keep whatever follows their four numbers, so further numbers on the line are
            // not refused.
            return PairsAfterKeyword(tokens, 4, true);
        case Keyword::Arc:
        case Keyword::Roundrect: {
            MifLine result = PairsAfterKeyword(tokens, 4, true);
            Token more;
            // When the line ends right after the corners, the angles or corner size are expected
            // on the next line. Anything after the corners on the same line is kept as tail.
            if (result.kind == MifLine::Kind::Pairs && !tokens.Next(more))
                expect_ = keyword == Keyword::Arc ? Expect::ArcAngles : Expect::CornerSize;
            return result;
        }
        case Keyword::Text: {
            inText_ = true;
            Token string;
            // A string on the keyword line means the box comes next. Otherwise a string line is
            // expected, and TextStringLine also takes the box directly.
            expect_ = tokens.Next(string) ? Expect::TextBox : Expect::TextString;
            return {};
        }
        case Keyword::Multipoint: {
            Token count;
            std::uint64_t points = 0;
            // "Multipoint" alone reads its count from the next line; "Multipoint 3" goes straight
            // to three pair lines.
            if (!tokens.Next(count)) return StartBlocks(1, false, 0);
            Token extra;
            if (!ReadCount(count.text, points) || tokens.Next(extra)) return Bad(kMifUnknownLayout);
            return StartBlocks(1, true, points);
        }
        case Keyword::Pline:
        case Keyword::Region:
            break;
    }
    // Pline [n], Pline Multiple m [n1], Region m [n1].
    Token next;
    // "Pline 5" gives one section of 5. "Pline Multiple 2 4" gives two sections, the first of 4.
    // "Region 2" or "Pline" alone take their first count from the next line, and a bare "Region"
    // is refused.
    std::uint64_t sections = 1;
    const bool hasNext = tokens.Next(next);
    const bool multiple = hasNext && common::EqualsIgnoringCase(next.text, "multiple");
    if (keyword == Keyword::Region || multiple) {
        if (multiple && !tokens.Next(next)) return Bad(kMifUnknownLayout);
        if (!hasNext || !ReadCount(next.text, sections)) return Bad(kMifUnknownLayout);
        if (!tokens.Next(next)) return StartBlocks(sections, false, 0);
    } else if (!hasNext) {
        return StartBlocks(1, false, 0);
    }
    std::uint64_t firstCount = 0;
    Token extra;
    // The count must be the last token and a valid count; "Pline abc" or "Pline 5 x" are refused.
    if (!ReadCount(next.text, firstCount) || tokens.Next(extra)) return Bad(kMifUnknownLayout);
    return StartBlocks(sections, true, firstCount);
}

}  // namespace datumer
