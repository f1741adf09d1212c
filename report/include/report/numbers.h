// Numbers as the program writes them into texts and files: always with a decimal point,
// whatever the locale of the process (the window runs in the user's).
#pragma once

#include <initializer_list>
#include <string>

namespace quorvel::report {

// The shortest text that reads back as exactly `value` ("5.8333333", "8.5", "6").
std::string ShortestNumber(double value);
// `value` with `digits` digits after the point ("0.170").
std::string FixedNumber(double value, int digits);
// `value` to `precision` significant digits, trailing zeros dropped ("8.27", "11.6929").
std::string GeneralNumber(double value, int precision = 6);
// `format` with each "%g" or "%.Nf" replaced by the next of `values`, as above ("%%" is "%").
std::string FormatNumbers(std::string_view format, std::initializer_list<double> values);

}  // namespace quorvel::report
