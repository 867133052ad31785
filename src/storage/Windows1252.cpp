/*
 * Converts text between the program's UTF-8 and the single-byte Windows-1252 form. A byte maps to
 * a code point through the 32-entry table for 0x80 to 0x9F and to itself everywhere else; encode
 * inverts that mapping. fromUtf8 walks the text with decodeAt, which returns either a code point
 * and its byte length or a one-byte failure, so the loop always moves forward. toUtf8 maps each
 * byte to its code point and writes it as one to three UTF-8 bytes.
 */
#include "storage/Windows1252.h"

#include <array>
#include <cstdint>

namespace quelmar::windows1252 {
namespace {

// Code points of the bytes 0x80 to 0x9F; everywhere else a byte is its own code point.
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControlRange[byte - 0x80];
    }
    return byte;
}

char encode(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    // Code points from 0x80 to 0x9F and those above 0xFF are found only by searching the table,
    // and the byte is the index plus 0x80.
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] == codePoint) {
            return static_cast<char>(0x80 + i);
        }
    }
    return kReplacement;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct Decoded {
    char32_t codePoint;
    std::size_t length; // bytes taken; a malformed sequence takes one byte
    bool valid;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
Decoded decodeAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // Lead byte pattern, payload bits of the lead, sequence length, smallest code point it may
    // carry (anything smaller is an overlong form).
    struct Form {
        unsigned char mask, pattern, payload;
        std::size_t length;
        char32_t minimum;
    };
    static constexpr std::array<Form, 3> kForms = {{{0xE0, 0xC0, 0x1F, 2, 0x80},
                                                    {0xF0, 0xE0, 0x0F, 3, 0x800},
                                                    {0xF8, 0xF0, 0x07, 4, 0x10000}}};
    const Form* form = nullptr;
    // The three masks single out disjoint lead patterns, so at most one form matches. Continuation
    // bytes (10xxxxxx) and bytes from 0xF8 up match none.
    for (const Form& f : kForms) {
        if ((lead & f.mask) == f.pattern) {
            form = &f;
        }
    }
    if (form == nullptr) {
        return {0, 1, false};
    }
    const std::size_t length = form->length;
    char32_t cp = lead & form->payload;
    // Checking the length before the loop keeps a truncated sequence at the end from reading past
    // the view.
    if (pos + length > text.size()) {
        return {0, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return {0, 1, false};
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // For example, C0 80 decodes to 0, which is below the two-byte minimum 0x80, so it is rejected
    // as overlong.
    if (cp < form->minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {0, 1, false};
    }
    return {cp, length, true};
}

} // namespace

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Decoded d = decodeAt(utf8, pos);
        // A failure consumes one byte, so each following continuation byte fails again as a lead
        // and gets its own replacement.
        out += d.valid ? encode(d.codePoint) : kReplacement;
        pos += d.length;
    }
    return out;
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        appendUtf8(out, codePointOf(static_cast<unsigned char>(byte)));
    }
    return out;
}

} // namespace quelmar::windows1252
