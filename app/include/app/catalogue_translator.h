// The window's words through Qt's tr(): looked up in the program's message catalogue, so that
// the window, the pages and the messages all speak one catalogue's language.
#pragma once

#include <QTranslator>

namespace quorvel::app {

class CatalogueTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // The current catalogue's text for `source`; a null string (the source stands) when it has
  // none.
  QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace quorvel::app
