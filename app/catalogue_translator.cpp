/*
 * Lets Qt's tr lookups be answered from the program's own text catalogue, using the source text
 * and its disambiguation.
 */
#include "app/catalogue_translator.h"

#include "text/catalogue.h"

namespace quorvel::app {

QString CatalogueTranslator::translate(const char*, const char* source, const char* disambiguation,
                                       int) const {
  if (source == nullptr) return QString();
  const std::string_view id(source);
  const std::string_view found =
      text::Current().Find(disambiguation ? disambiguation : std::string_view(), id);
  // A result sharing the source's bytes counts as not found. The empty string makes Qt fall back
  // to the source text.
  if (found.data() == id.data()) return QString();
  return QString::fromUtf8(found.data(), static_cast<qsizetype>(found.size()));
}

}  // namespace quorvel::app
