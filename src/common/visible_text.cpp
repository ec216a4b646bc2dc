/*
 * Each byte of the text is copied to the output unless it is a C0 control, DEL, or the lead byte
 * of a UTF-8-encoded C1 control; those become "\x" escapes built by AppendEscape. VisibleText is
 * AppendVisibleText on a fresh string.
 */
#include "common/visible_text.hpp"

namespace common {
namespace {

void AppendEscape(unsigned char byte, std::string& out) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// U+0080..U+009F as UTF-8: 0xC2 followed by 0x80..0x9F.
bool IsUtf8C1(std::string_view text, std::size_t i) {
    // The size check comes before text[i + 1] is read, so a lone 0xC2 at the end stays as it is,
    // while C2 9B becomes "\xc2\x9b".
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

void AppendVisibleText(std::string_view text, std::string& out) {
    // Only the unescaped size is reserved; each escaped byte adds three more characters.
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(byte, out);
        } else if (IsUtf8C1(text, i)) {
            AppendEscape(byte, out);
            // Both bytes of the pair are escaped, and i steps past the second, so the loop never
            // sees the C1 byte again on its own.
            AppendEscape(static_cast<unsigned char>(text[++i]), out);
        } else {
            out += text[i];
        }
    }
}

std::string VisibleText(std::string_view text) {
    std::string out;
    AppendVisibleText(text, out);
    return out;
}

}  // namespace common
