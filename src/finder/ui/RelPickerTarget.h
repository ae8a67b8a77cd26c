#pragma once
// What the related-bill picker hands back to the window that opened it (a
// bill window or a record editor). Each method answers whether the caller
// took it; the defaults take nothing, so a caller implements the ones it
// serves.

#include <QPointer>
#include <QString>

namespace grid {
class FlexGrid;
}

namespace finder {

class RelPickerTarget {
 public:
  virtual ~RelPickerTarget() = default;
  // The bills grid, its picked rows selected.
  virtual bool InsertRelOrderInfo(const grid::FlexGrid& pickedBills) { return false; }
  // A whole source bill (goodsCode empty, lineId 0) or one of its lines.
  virtual bool InsertMtlByRelOrder(const QString& billCode, int orderType, const QString& goodsCode = {},
                                   qint64 lineId = 0) {
    return false;
  }
  // The fee lines of the application lines that refer to a bill.
  virtual bool InsertFeeBySQD(const QString& billCode, int orderType) { return false; }
};

}  // namespace finder
