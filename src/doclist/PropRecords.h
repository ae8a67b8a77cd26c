#pragma once
// What the user does with the rows of a property tab, without widgets: which
// action a tab's add, edit or delete is (by the tab's kind), the right it
// asks, the partner fields of a bill opened from a bill tab, the member
// caption such a bill shows, the remark saved by ID, and the selected
// property rows copied to other main records in one transaction.

#include <functional>

#include <QList>
#include <QString>

#include "doclist/PropTabs.h"

namespace core {
class DbTool;
class Recordset;
}  // namespace core

namespace doclist {

// The record actions of a tab (operation 2 add, 3 edit, 4 delete).
enum class PropAction { None, SaveForm, AddEditBill, AddEditRecord, DeleteRows, Pictures, SaveRemark };
PropAction PropActionOf(const clsProp& tab, int oper);

// The right a tab's action asks: a bill tab's add, edit and delete ask the
// bill type's own right where the type has one; every other write asks the page's own right where
// the user's rights hold it, else the list's right (`listRight`), so each
// write answers to a right that somebody can be denied.
int PropActionRight(const clsProp& tab, PropAction action, int listRight);

// The rows that hang on a tab's rows and go with them: a bill tab's line
// table, a record tab's child table ("" when none or not a name).
QString PropDependentTable(const clsProp& tab);

// What the side grid beside a tab's rows reads for the row chosen: a bill
// tab (TabData 7 or 8) the lines of the row's bill (`code`), a record tab
// with a child grid the child rows of the row (`id`); ok false for any other
// tab, a name that is no identifier, or no row. Values are bound.
PropStatement PropSideStatement(const clsProp& tab, const QString& code, qint64 id);

// The partner fields of a bill made from a tab for the main record.
struct PropBillPartner {
  QString vender;
  QString customer;
  QString oldCode;
};
PropBillPartner PropBillPartnerOf(int orderType, const QString& mainName, const QString& mainCode);
// The order type of the bill a tab opens: the tab's, except that a tab over
// several kinds (48) takes the one of the row (`rowOrderType`, when there is
// a row and it reads as a number).
int PropBillOrderType(const clsProp& tab, const QString& rowOrderType, bool hasRow);

// The caption of a member bill (order types 46 and 47) opened from a tab;
// empty for every other bill.
QString MemberCaption(int orderType, const QString& customer, const QString& memGrade, const QString& totalJE,
                      const QString& totalJF);

// Writes the record's remark by ID (value bound). False when the table is no
// name, the write failed or no record has that ID (logged).
bool SavePropRemark(core::DbTool& db, const QString& table, qint64 id, const QString& text);

// What the owner of the tab's records does with each copy: `prepare` the
// new row before it is stored (its own approval, maker and codes),
// `after` it was stored (the record kind's after-save rules); each returns
// why the copy cannot go on (empty: it can). Unset: the copy as it is.
struct PropCopyRules {
  std::function<QString(core::DbTool& db, core::Recordset& copy, qint64 target)> prepare;
  std::function<QString(core::DbTool& db, qint64 id, qint64 target)> after;
};

struct PropCopyResult {
  bool ok = false;
  int written = 0;  // rows added
  QString error;    // why nothing was written
};
// Copies the rows `sourceIds` of the tab's table to every record of
// `targetIds` except `currentId`: each copy keeps the source row's values
// (as they are typed), points to its new record (ObjID) and takes its ID
// from one block of new numbers. One transaction: a refused row leaves
// nothing written. After the record at position i of `targetIds` the
// progress display shows i × 100 / their count.
PropCopyResult CopyPropRows(core::DbTool& db, const QString& table, const QList<qint64>& sourceIds,
                            const QList<qint64>& targetIds, qint64 currentId, const PropCopyRules& rules = {});

}  // namespace doclist
