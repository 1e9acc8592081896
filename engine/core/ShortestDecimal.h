#pragma once
#include <string>

namespace engine {

/// The shortest decimal text that reads back as exactly `value` (106.4f prints "106.4", not
/// "106.399994"). Plain notation for magnitudes from 1e-6 up to below 1e21, otherwise "1.5e+25";
/// the decimal point is always '.', whatever the C locale; zero prints "0", and the non-finite
/// values "nan", "inf" and "-inf".
std::string ShortestDecimal(float value);
/// The same for a double (up to 17 significant digits).
std::string ShortestDecimal(double value);

}  // namespace engine
