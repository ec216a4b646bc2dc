// Text from files as a terminal is shown it: controls escaped byte by byte, letters kept.

#include "common/visible_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VisibleText, EscapesControlsAndKeepsLettersOfBothCodePages) {
    const struct {
        std::string text;
        std::string shown;
    } rows[] = {
        {"", ""},
        {"plain, 55.1", "plain, 55.1"},
        // An operating-system command that retitles the window, and one that clears the screen.
        {"p1,\x1b]0;title\x07\x1b[2J", "p1,\\x1b]0;title\\x07\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
        {"\x1f \x20", "\\x1f  "},
        // C1 controls written as UTF-8 (U+009B is CSI, U+0085 NEL), at the end of the text too.
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"x\xc2\x85", "x\\xc2\\x85"},
        {"\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f"},
        // Neighbours of the C1 range and UTF-8 letters stay text.
        {"\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},
        {"Москва Им_Кирова", "Москва Им_Кирова"},
        // CP1251 letters ("Москва") and a lone C2 at the end are no UTF-8 controls.
        {"\xcc\xee\xf1\xea\xe2\xe0", "\xcc\xee\xf1\xea\xe2\xe0"},
        {"\x9b\x85\xc2", "\x9b\x85\xc2"},
        {"\xc2"
         "A",
         "\xc2"
         "A"},
        // A backslash stays one: Windows paths keep their look.
        {"C:\\data\\a.txt", "C:\\data\\a.txt"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(common::VisibleText(row.text), row.shown) << row.shown;
        std::string appended = "head:";
        common::AppendVisibleText(row.text, appended);
        EXPECT_EQ(appended, "head:" + row.shown);
    }
}

}  // namespace
