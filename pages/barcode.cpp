/*
 * Turns an ISBN into the thirteen EAN digits and a price into a five-digit add-on, then lays
 * either out as a row of bar modules, true for a dark module. Ean13OfIsbn keeps only digits and X,
 * returns thirteen of them as they are, and turns ten into 978 plus the first nine with a new
 * check digit. PriceAddOn gives the add-on's digits: a currency digit, then four for the amount.
 * Ean13Modules and Ean5Modules take each digit's pattern from the L, G or R table, the table
 * chosen by the first digit or by the add-on's checksum. Non-digits throw std::invalid_argument,
 * while a price that does not parse gives no add-on, which PriceProblem words as a message.
 */
#include "pages/barcode.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace quorvel::pages {
namespace {

// Each digit's seven modules in the three sets: L (odd parity), G (even parity), R.
constexpr const char* kL[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                              "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr const char* kG[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                              "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr const char* kR[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                              "1001110", "1010000", "1000100", "1001000", "1110100"};
// The sets of the left half's digits, which the first digit gives.
constexpr const char* kFirst[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                  "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
// The add-on's sets, by its checksum.
constexpr const char* kAddOn[] = {"GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL",
                                  "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG"};

void Put(std::vector<bool>& modules, std::string_view bits) {
  for (char b : bits) modules.push_back(b == '1');
}

int Digit(char c) {
  if (c < '0' || c > '9') throw std::invalid_argument("a barcode of digits only");
  return c - '0';
}

// The currencies of the add-on's first digit.
struct Currency {
  std::string_view code;
  char first;
};
constexpr Currency kCurrencies[] = {
    {"USD", '5'}, {"CAD", '6'}, {"GBP", '0'}, {"AUD", '3'}, {"NZD", '4'}};

}  // namespace

std::string Ean13OfIsbn(std::string_view isbn) {
  std::string digits;
  for (char c : isbn) {
    if (std::isdigit(static_cast<unsigned char>(c)) || c == 'X' || c == 'x') digits.push_back(c);
  }
  if (digits.size() == 13) return digits;
  if (digits.size() != 10) throw std::invalid_argument("an ISBN has 10 or 13 digits");
  std::string ean = "978" + digits.substr(0, 9);
  int sum = 0;
  // Weights alternate 1, 3, 1, ... Example for 978030640615: 9+21+8+0+3+0+6+12+0+18+1+15 = 93, so
  // the check is (10-3)%10 = 7, giving 9780306406157. The outer %10 makes a sum ending in 0 give
  // 0, not 10.
  for (size_t i = 0; i < 12; ++i) sum += (i % 2 == 0 ? 1 : 3) * (ean[i] - '0');
  ean.push_back(static_cast<char>('0' + (10 - sum % 10) % 10));
  return ean;
}

std::optional<std::string> PriceAddOn(std::string_view price) {
  char first = '5';
  for (const Currency& c : kCurrencies) {
    // Without a matching prefix the first digit stays 5 and the whole text is read as the amount.
    // One space after the code is allowed, so "GBP 9.99" and "GBP9.99" both parse.
    if (price.substr(0, c.code.size()) == c.code) {
      first = c.first;
      price.remove_prefix(c.code.size());
      if (!price.empty() && price.front() == ' ') price.remove_prefix(1);
      break;
    }
  }
  // Whole units and at most two decimals, digits only.
  const size_t point = price.find('.');
  const std::string_view whole = price.substr(0, point);
  const std::string_view cents = point == std::string_view::npos ? "" : price.substr(point + 1);
  // The whole part takes one or two digits and the decimals none to two. A point with nothing
  // after it, as in "12.", is refused.
  if (whole.empty() || whole.size() > 2 || cents.size() > 2 ||
      (point != std::string_view::npos && cents.empty())) {
    return std::nullopt;
  }
  for (std::string_view part : {whole, cents}) {
    for (char c : part) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
  }
  int units = 0, hundredths = 0;
  std::from_chars(whole.data(), whole.data() + whole.size(), units);
  if (!cents.empty()) {
    std::from_chars(cents.data(), cents.data() + cents.size(), hundredths);
    // One decimal means tenths: "12.5" gives 50 hundredths and an amount of 1250.
    if (cents.size() == 1) hundredths *= 10;
  }
  const int amount = units * 100 + hundredths;
  // 0 is no price, and US dollars 99.99 means more than 99.98.
  if (amount == 0 || (first == '5' && amount > 9998)) return std::nullopt;
  char text[5];
  // 1250 becomes 11250, so the text is "1250" and the add-on for US dollars is "51250". An amount
  // of 5 gives "0005". The largest value, 19999, fits the five chars.
  std::to_chars(text, text + 5, 10000 + amount);  // "1dddd": the leading one is dropped
  return std::string(1, first) + std::string(text + 1, 4);
}

text::Message PriceProblem(std::string_view price) {
  if (PriceAddOn(price)) return text::Message();
  return text::Message(
      "the price \"{1}\" is not a price: an amount below 100 with at most two decimals, "
      "alone (US dollars) or after USD, CAD, GBP, AUD or NZD, such as 12.99 or GBP 9.99",
      {std::string(price)});
}

std::vector<bool> Ean13Modules(std::string_view digits) {
  if (digits.size() != 13) throw std::invalid_argument("an EAN-13 has 13 digits");
  std::vector<bool> m;
  // The start guard, the middle guard and the end guard frame two halves of 42 modules each,
  // giving 95 modules in all.
  Put(m, "101");
  const char* sets = kFirst[Digit(digits[0])];
  for (int i = 1; i <= 6; ++i) {
    Put(m, (sets[i - 1] == 'L' ? kL : kG)[Digit(digits[static_cast<size_t>(i)])]);
  }
  Put(m, "01010");
  for (int i = 7; i <= 12; ++i) Put(m, kR[Digit(digits[static_cast<size_t>(i)])]);
  Put(m, "101");
  return m;
}

// The guard modules of the 95-module row are 0-2 for the start, 45-49 for the middle and 92-94 for
// the end, matching the layout Ean13Modules builds.
bool Ean13Guard(int module) { return module < 3 || (module >= 45 && module < 50) || module >= 92; }

std::vector<bool> Ean5Modules(std::string_view digits) {
  if (digits.size() != 5) throw std::invalid_argument("an add-on has 5 digits");
  int d[5];
  for (int i = 0; i < 5; ++i) d[i] = Digit(digits[static_cast<size_t>(i)]);
  // Example for "51250": 3*(5+2+0) + 9*(1+5) = 75, a checksum of 5, so the digits take the sets in
  // kAddOn[5].
  const int check = (3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10;
  std::vector<bool> m;
  // A start pattern, five 7-module digits and four "01" separators make 47 modules.
  Put(m, "1011");
  for (int i = 0; i < 5; ++i) {
    if (i > 0) Put(m, "01");
    Put(m, (kAddOn[check][i] == 'L' ? kL : kG)[d[i]]);
  }
  return m;
}

}  // namespace quorvel::pages
