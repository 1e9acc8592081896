#include "engine/core/ShortestDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

/// A finite, nonzero magnitude as significant digits and the power of ten of the first digit.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

/// Reads the "d.ddde+XX" text of printf's %e, whose decimal point is the locale's.
Decimal ParseScientific(const char* text) {
    Decimal decimal;
    const char* cursor = text;
    for (; *cursor && *cursor != 'e'; ++cursor)
        if (*cursor >= '0' && *cursor <= '9') decimal.digits += *cursor;
    if (*cursor == 'e') decimal.exponent = std::atoi(cursor + 1);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
    return decimal;
}

/// The fewest significant digits whose text parses back to `magnitude` (positive and finite).
/// Printing with a C library that rounds correctly and parsing back with its own reader keeps the
/// round trip exact; `maxDigits` digits always read back (9 for a float, 17 for a double).
template <typename Number>
Decimal ShortestDigits(Number magnitude, int maxDigits) {
    char text[48];
    for (int digits = 1; digits < maxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(magnitude));
        const bool readsBack = sizeof(Number) == sizeof(float) ? std::strtof(text, nullptr) == magnitude
                                                               : std::strtod(text, nullptr) == magnitude;
        if (readsBack) return ParseScientific(text);
    }
    std::snprintf(text, sizeof text, "%.*e", maxDigits - 1, static_cast<double>(magnitude));
    return ParseScientific(text);
}

/// Plain notation while the point falls within 21 places of the first digit (or 6 zeros after
/// "0."), scientific beyond.
std::string Layout(const Decimal& decimal) {
    const int count = static_cast<int>(decimal.digits.size());
    const int point = decimal.exponent + 1;  // digits before the decimal point
    if (point >= count && point <= 21) return decimal.digits + std::string(point - count, '0');
    if (point > 0 && point <= 21) return decimal.digits.substr(0, point) + "." + decimal.digits.substr(point);
    if (point > -6 && point <= 0) return "0." + std::string(-point, '0') + decimal.digits;
    std::string text = decimal.digits.substr(0, 1);
    if (count > 1) text += "." + decimal.digits.substr(1);
    const int exponent = decimal.exponent;
    return text + (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
}

template <typename Number>
std::string Shortest(Number value, int maxDigits) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return "0";
    const std::string sign = value < 0 ? "-" : "";
    return sign + Layout(ShortestDigits(std::fabs(value), maxDigits));
}

}  // namespace

std::string ShortestDecimal(float value) { return Shortest(value, 9); }

std::string ShortestDecimal(double value) { return Shortest(value, 17); }

}  // namespace engine
