#pragma once
// A goods line as the grid's row object: the grid's own routines (import,
// batch edit, Enter on the last line, renumbering) reach the line through
// the grid::GridRowObject interface, the goods procedures through line().
// Both share the one clsMtl.

#include <QVariant>

#include "goods/clsMtl.h"
#include "grid/GridRowObject.h"

namespace goods {

class MtlRowObject final : public grid::GridRowObject {
 public:
  explicit MtlRowObject(MtlPtr line) : line_(std::move(line)) {}

  const MtlPtr& line() const { return line_; }

  qint64 ID() const override { return line_->ID; }
  void SetID(qint64 id) override { line_->ID = int(id); }
  qint64 ObjID() const override { return line_->ObjID; }
  void SetObjID(qint64 id) override { line_->ObjID = int(id); }
  int OrderNo() const override { return line_->OrderNo; }
  void SetOrderNo(int orderNo) override { line_->OrderNo = orderNo; }
  void SetAmount(core::Decimal amount) override { line_->SetAmount(amount); }
  void UpdatePrice(core::Decimal price) override { line_->UpdatePrice(price); }
  void SetRemark(const QString& text) override { line_->Remark = text; }
  // A text that is no date leaves the planned end as it was.
  void SetXQDate(const QString& text) override;

 private:
  MtlPtr line_;
};

// The row data holding a goods line, and the goods line of row data (null
// for anything else).
QVariant RowDataOfLine(const MtlPtr& line);
MtlPtr LineOfRowData(const QVariant& rowData);
// The goods line behind a row object; null for another kind of row object.
MtlPtr LineOfRowObject(const grid::GridRowObject* object);

}  // namespace goods
