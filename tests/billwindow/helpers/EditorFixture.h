#pragma once
// A bill editor without its window, on the bills' test books: a new bill of a
// kind with the given goods lines, and stock put into a warehouse.

#include <memory>
#include <vector>

#include "billwindow/BillEditor.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"

namespace bwtest {

// Header rows of the code in the table.
inline int HeaderRows(billstest::Books& b, const QString& code, const QString& table = QStringLiteral("JXC_IOCK")) {
  auto rs = b.db().OpenRecordset(QStringLiteral("Select Count(*) As N From %1 Where Code=?").arg(table), {code});
  return rs && !rs->Eof() ? rs->Text(QStringLiteral("N")).toInt() : -1;
}

// Stock of `code` put into `ck` by a stored purchase receipt.
inline bool PutStock(billstest::Books& b, const QString& billCode, const QString& ck, const QString& code,
                     const char* amount) {
  // The goods bought and its warehouse are on file, as a purchase's are.
  if (!b.catalogueGoods(code, code) || !b.fileWarehouse(ck)) return false;
  bills::clsOrder o = billstest::Header(31, billCode, "0");
  o.InCK = ck;
  auto grid = billstest::GoodsGrid({billstest::Line(code, amount, "10")});
  bills::BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  return bills::mdlJxc::SaveOrderPosted(b.session(), s);
}

// A new bill of `type` in an editor with the given lines.
struct Window {
  Window(billstest::Books& b, int type, const std::vector<goods::MtlPtr>& lines)
      : editor(b.session(), b.sys()), grid(billstest::GoodsGrid(lines)) {
    editor.Init(nullptr, type, 0, 0, {});
    editor.SetLineGrid(grid.get());
    editor.SetLineCheckSettings({1, {}});
  }
  // A fresh bill with that code and total in the editor.
  void fresh(const QString& code, const char* total) {
    auto order = std::make_shared<bills::clsOrder>(billstest::Header(editor.OrderType(), code, total));
    editor.Init(order, editor.ListID(), 0, 0, {});
  }
  billwindow::BillEditor editor;
  std::unique_ptr<goods::LineTable> grid;
};

}  // namespace bwtest

namespace bwtest {

// A stored bill of `type` with one goods line, made by `billMan`.
inline std::shared_ptr<bills::clsOrder> StoredBill(billstest::Books& b, int type, const QString& code,
                                                   const QString& billMan = QStringLiteral("张三"),
                                                   const QString& ck = {}) {
  if (!b.catalogueGoods(QStringLiteral("A01"), QStringLiteral("A01")) || !b.fileWarehouse(ck)) return nullptr;
  auto o = std::make_shared<bills::clsOrder>(billstest::Header(type, code, "10"));
  o->BillMan = billMan;
  if (!ck.isEmpty()) o->InCK = ck;
  auto grid = billstest::GoodsGrid({billstest::Line(QStringLiteral("A01"), "1", "10")});
  bills::BillSave s;
  s.order = o.get();
  s.isNew = true;
  s.goodsGrid = grid.get();
  if (!bills::mdlJxc::SaveOrderPosted(b.session(), s)) return nullptr;
  return o;
}

// The stored value of a header column of the bill.
inline QString StoredField(billstest::Books& b, const QString& table, const QString& code, const QString& field) {
  auto rs = b.db().OpenRecordset(QStringLiteral("Select %1 From %2 Where Code=?").arg(field, table), {code});
  return rs && !rs->Eof() ? rs->Text(field) : QStringLiteral("<none>");
}

}  // namespace bwtest
