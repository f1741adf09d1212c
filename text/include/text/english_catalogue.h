// The English catalogue's compiled bytes, built from po/en.po.
#pragma once

#include <string_view>

namespace quorvel::text {

extern const std::string_view kEnglishCatalogue;

}  // namespace quorvel::text
