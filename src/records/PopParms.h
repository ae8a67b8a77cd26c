#pragma once
// The pop-up value editor's logic (popParms): the items of its list modes,
// what a confirmed item yields, the goods query of its goods picker and the
// stock of a goods item by warehouse. The window asks; this reads and
// writes, every value bound.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/Decimal.h"

namespace core {
class DbTool;
}

namespace records {

// The modes of the editor.
enum class PopMode { Text = 0, List = 1, Goods = 2, NumberedList = 3 };

struct PopListItem {
  qint64 number = 0;  // the numbered list's number (0: none)
  QString text;

  bool operator==(const PopListItem&) const = default;
};

// The items of `result` split at ","; in the numbered list a piece "12 text"
// shows "text" and carries 12 (a piece without a blank, or with no number
// before it, carries 0 and shows whole / after the blank).
QList<PopListItem> PopListItems(const QString& result, PopMode mode);
// What a confirmed item yields: the numbered list its number as text (empty
// for 0), the plain list its text.
QString PopListResult(const PopListItem& item, PopMode mode);

struct PopQuery {
  QString sql;
  QVariantList params;
};
// The goods of a group (0 and 1: every goods), ordered by code. Only goods
// with stock limits in a warehouse (of the user's warehouses when the list
// is not empty) when `stockOnly`.
PopQuery PopGoodsQuery(qint64 group, bool stockOnly, const QStringList& userWarehouses);

struct PopStockRow {
  QString ckName;
  core::Decimal amount, upAmount, downAmount;

  bool operator==(const PopStockRow&) const = default;
};
// The stock of goods `code` in every warehouse (those of `scopeWhere`, a
// condition on JXC_CK's ID, when not empty), in warehouse order; a
// warehouse without a stock row for the goods gets one (zero amounts).
QList<PopStockRow> LoadPopStock(core::DbTool& db, const QString& code, const QString& scopeWhere);

}  // namespace records
