#pragma once
// A row object held as the row data of a grid row: the goods line of a bill
// grid, or a detail row not yet saved. The grid routines need only its ids,
// its display order and the few fields they copy into it; the goods module's
// line class implements this interface, and GridLineRecord serves rows that
// are plain records.

#include <memory>

#include <QMetaType>
#include <QString>
#include <QVariant>

#include "core/Decimal.h"

namespace grid {

class GridRowObject {
 public:
  virtual ~GridRowObject() = default;
  virtual qint64 ID() const = 0;
  virtual void SetID(qint64 id) = 0;
  virtual qint64 ObjID() const = 0;
  virtual void SetObjID(qint64 id) = 0;
  virtual int OrderNo() const = 0;
  virtual void SetOrderNo(int orderNo) = 0;
  // Fields the row copy sets; a goods line recomputes what depends on them.
  virtual void SetAmount(core::Decimal amount) = 0;
  // The tax-inclusive price (a goods line derives its deal price from it).
  virtual void UpdatePrice(core::Decimal price) = 0;
  virtual void SetRemark(const QString& text) = 0;
  virtual void SetXQDate(const QString& text) = 0;
};

using GridRowObjectPtr = std::shared_ptr<GridRowObject>;

// The plain row object: the fields above and nothing derived.
class GridLineRecord : public GridRowObject {
 public:
  qint64 ID() const override { return id_; }
  void SetID(qint64 id) override { id_ = id; }
  qint64 ObjID() const override { return objId_; }
  void SetObjID(qint64 id) override { objId_ = id; }
  int OrderNo() const override { return orderNo_; }
  void SetOrderNo(int orderNo) override { orderNo_ = orderNo; }
  void SetAmount(core::Decimal amount) override { amount_ = amount; }
  void UpdatePrice(core::Decimal price) override { price_ = price; }
  void SetRemark(const QString& text) override { remark_ = text; }
  void SetXQDate(const QString& text) override { xqDate_ = text; }
  core::Decimal Amount() const { return amount_; }
  core::Decimal Price() const { return price_; }
  QString Remark() const { return remark_; }
  QString XQDate() const { return xqDate_; }

 private:
  qint64 id_ = -1;
  qint64 objId_ = 0;
  int orderNo_ = 0;
  core::Decimal amount_;
  core::Decimal price_;
  QString remark_;
  QString xqDate_;
};

// Row data holding a row object, and the object behind row data (nullptr
// when the row data holds anything else).
QVariant RowObjectData(const GridRowObjectPtr& object);
GridRowObjectPtr RowObjectOf(const QVariant& rowData);

}  // namespace grid

Q_DECLARE_METATYPE(grid::GridRowObjectPtr)
