#pragma once
// The bill manager's list statement without its window: the day range and
// the optional field filter, every typed or chosen value bound.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace frontdesk {

// What the filter boxes hold when the list is loaded.
struct BillListFilter {
  QDate start;               // first whole day
  QDate end;                 // last whole day
  QString key;               // filter column, a key of the list layout ("" = none chosen)
  bool typed = false;        // the text box is shown (a typed field) instead of the value list
  QString text;              // the text box's text, or the value list's text
  QVariant itemData;         // item data of the chosen value; invalid when none is chosen
  bool numericColumn = false;  // the list column of `key` holds numbers
};

struct BillListStatement {
  bool ok = false;
  QString error;
  QString sql;
  QVariantList params;
};

// The WHERE text (without "Where") and its values.
BillListStatement BillListWhere(const BillListFilter& f);

// The list statement. `source` is the configured list source: a table or
// view, or a SELECT ending in a condition (used as written, followed by
// "And" and the range, unordered). The settled-bill list always reads the
// source as a table or view.
BillListStatement BillListQuery(const QString& source, bool settledList, const BillListFilter& f);

}  // namespace frontdesk
