#pragma once
// Statement pieces with their bound values, as the finder's builders return
// them: a text with "?" and the values of its "?" in order.

#include <QString>
#include <QVariantList>

namespace finder {

struct SqlPiece {
  QString text;
  QVariantList params;
  bool isEmpty() const { return text.isEmpty(); }
  SqlPiece& operator+=(const SqlPiece& other) {
    text += other.text;
    params += other.params;
    return *this;
  }
  SqlPiece& add(const QString& t, const QVariantList& p = {}) {
    text += t;
    params += p;
    return *this;
  }
};


}  // namespace finder
