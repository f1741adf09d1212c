/*
 * Formats doubles with std::to_chars, which ignores the locale: shortest round-trip, fixed with a
 * number of digits, or general with a precision. FormatNumbers is a small printf-like formatter
 * that takes its values in order from an initializer list.
 */
#include "report/numbers.h"

#include <charconv>
#include <string_view>

namespace quorvel::report {

std::string ShortestNumber(double value) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

std::string FixedNumber(double value, int digits) {
  // Fixed notation of a double near its largest value has 309 digits before the point, plus the
  // digits after it.
  char buf[400];
  const auto end =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits).ptr;
  return std::string(buf, end);
}

std::string GeneralNumber(double value, int precision) {
  char buf[64];
  const auto end =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision).ptr;
  return std::string(buf, end);
}

// A '%' followed by an optional ".digits" and then 'f' gives fixed notation; any other character
// in that place gives general notation and is consumed too. "%%" is a literal '%', a trailing '%'
// is kept as it is, and missing values read as 0. Example: "%.2f" with 3.14159 gives "3.14";
// "%.0g" uses precision 1.
std::string FormatNumbers(std::string_view format, std::initializer_list<double> values) {
  std::string out;
  const double* next = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t at = i + 1;
    int digits = -1;
    if (format[at] == '.') {
      digits = 0;
      while (++at < format.size() && format[at] >= '0' && format[at] <= '9') {
        digits = digits * 10 + (format[at] - '0');
      }
    }
    const double value = next != values.end() ? *next++ : 0.0;
    if (at < format.size() && format[at] == 'f') {
      out += FixedNumber(value, digits < 0 ? 6 : digits);
    } else {
      out += GeneralNumber(value, digits < 0 ? 6 : digits == 0 ? 1 : digits);
    }
    i = at;
  }
  return out;
}

}  // namespace quorvel::report
