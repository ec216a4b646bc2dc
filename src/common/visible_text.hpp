#pragma once
// Text that came from outside (file names, fields of a line, datum labels, arguments) as it may
// be shown on a terminal or in a log: a control character could otherwise clear the screen,
// move the cursor or retitle the window. C0 controls and DEL, and the C1 controls U+0080..U+009F
// where they are written as UTF-8, become "\x1b"-style escapes, one per byte; every other byte
// stays as it is, so UTF-8 text and CP1251 letters still read as text.

#include <string>
#include <string_view>

namespace common {

std::string VisibleText(std::string_view text);
// Appends VisibleText(text) to `out`.
void AppendVisibleText(std::string_view text, std::string& out);

}  // namespace common
