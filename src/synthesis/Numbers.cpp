#include "synthesis/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace quelmar {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text with every decimal mark turned into '.' and a leading '+' dropped (from_chars takes
// neither a '+' nor a locale), or nothing when the text is not a plain decimal number. Checking
// the shape here keeps out what from_chars would otherwise accept: "inf", "nan", hex digits.
std::optional<std::string> normalisedNumber(std::string_view text, char decimalSeparator) {
    std::string out;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            out += '-';
        ++i;
    }
    bool mantissaDigits = false;
    bool decimalMark = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            mantissaDigits = true;
            out += c;
        } else if (c == ',' || c == '.' || c == decimalSeparator) {
            if (decimalMark)
                return std::nullopt;
            decimalMark = true;
            out += '.';
        } else {
            break;
        }
    }
    if (!mantissaDigits)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            out += text[i++];
        const std::size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i]))
            out += text[i++];
        if (i == exponentStart)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    return out;
}

} // namespace

std::optional<double> IntlStrToFloat(std::string_view text, char decimalSeparator) {
    const auto number = normalisedNumber(trimBlanks(text), decimalSeparator);
    if (!number)
        return std::nullopt;
    const char* first = number->data();
    const char* last = first + number->size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc() && end == last)
        return value;
    if (error != std::errc::result_out_of_range)
        return std::nullopt;
    // Out of range is either an overflow (refused: no double holds it) or an underflow, which is
    // a perfectly readable number that is simply zero at this precision. The wider type tells
    // which one it was.
    long double wide = 0.0L;
    const auto wideResult = std::from_chars(first, last, wide);
    if (wideResult.ec == std::errc() && std::fabs(wide) < 1.0L)
        return number->front() == '-' ? -0.0 : 0.0;
    return std::nullopt;
}

std::string FloatToGeneralText(double value, char decimalSeparator) {
    constexpr int significantDigits = 15;
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0.0)
        return "0";

    // Scientific notation with 15 significant digits gives the correctly rounded digits and the
    // decimal exponent after rounding (999999999999999.9 becomes 1E15), whatever the C locale.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific, significantDigits - 1);
    std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // The largest doubles round up to a number beyond the double range ("1.79769313486232E308"),
    // a text that could never be read back; they are cut to 15 digits instead of rounded.
    double readBack = 0.0;
    if (std::from_chars(scientific.data(), scientific.data() + scientific.size(), readBack).ec ==
        std::errc::result_out_of_range) {
        result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                               std::chars_format::scientific, significantDigits + 2);
        const std::string_view longer(buffer, static_cast<std::size_t>(result.ptr - buffer));
        const std::size_t mark = longer.find('e');
        std::string cut(longer.substr(0, significantDigits + 1));
        cut.append(longer.substr(mark));
        std::copy(cut.begin(), cut.end(), buffer);
        scientific = std::string_view(buffer, cut.size());
    }
    const std::size_t exponentMark = scientific.find('e');
    std::string digits;
    digits += scientific[0];
    digits.append(scientific.substr(2, exponentMark - 2));
    const int exponent = std::atoi(std::string(scientific.substr(exponentMark + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= significantDigits) {
        text += digits[0];
        if (digits.size() > 1) {
            text += decimalSeparator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(exponent);
    } else if (exponent < 0) {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            text += digits;
            text.append(integerDigits - digits.size(), '0');
        } else {
            text.append(digits, 0, integerDigits);
            text += decimalSeparator;
            text.append(digits, integerDigits);
        }
    }
    return text;
}

} // namespace quelmar
