// The bars of a book's barcode: the ISBN as an EAN-13 symbol, with the five-digit add-on that
// gives its price, as the modules (narrowest bar widths) a printer draws, dark or light.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/message.h"

namespace quorvel::pages {

// The 13 digits of an ISBN that IsbnProblem accepts: an ISBN-13's own, an ISBN-10's with 978
// before it and its check digit worked out again.
std::string Ean13OfIsbn(std::string_view isbn);

// The add-on's five digits for a price as --price takes it: an amount below 100 with at most
// two decimals, in US dollars or after a currency code ("19.99", "USD 19.99", "GBP 9.99"; USD,
// CAD, GBP, AUD or NZD); nothing for anything else.
std::optional<std::string> PriceAddOn(std::string_view price);
// Why `price` is not a price, or "".
text::Message PriceProblem(std::string_view price);

// The modules of an EAN-13 symbol of 13 digits (95: guards, left half, centre guard, right
// half, guard), true for a dark one; and which of them are guard bars, drawn longer.
std::vector<bool> Ean13Modules(std::string_view digits);
bool Ean13Guard(int module);
// The modules of a five-digit add-on (47).
std::vector<bool> Ean5Modules(std::string_view digits);

}  // namespace quorvel::pages
