#pragma once
// The after-save formulas of a grid (GridList.FuncList): assignments such
// as "SumP=Amount*Price" separated by ";", each run as
//   Update <table> Set <formula> Where ID=<record>
// or, for a formula with a condition ("x=1 where y>0"),
//   Update <table> Set x=1 Where (y>0) And ID=<record>
// so a formula only ever reaches the record being saved. A formula holding
// a statement separator, a comment marker, an unclosed quote or unbalanced
// parentheses is refused and never runs.

#include <optional>

#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}

namespace grid::GridFormula {

// The formulas of a list, trimmed, empty ones left out.
QStringList Split(const QString& funcList);
// Why a formula may not run; empty when it may.
QString Refusal(const QString& formula);
// The statement of one formula ("?" takes the record id); nullopt when the
// formula is refused or the table name is invalid.
std::optional<QString> UpdateSql(const QString& table, const QString& formula);
// Runs every formula against one record, each on its own; returns one line
// per formula that was refused or failed (statement or formula, then why).
QStringList RunFuncList(core::DbTool& db, const QString& table, qint64 id, const QString& funcList);
// The formula check of the grid settings dialog's button: each formula is
// refused as above or compiled by the database as the statement it would
// become (EXPLAIN, on the record -1), never run. One line per formula that
// would fail (statement or formula, then why); empty when all are sound.
QStringList CheckFuncList(core::DbTool& db, const QString& table, const QString& funcList);
// The table a grid's formulas write. A grid over a view (the member list's
// v_member) names the view, which takes no Update; its record type
// (DBTblList, TableView) names the stored table the formulas reach.
QString FormulaTable(core::DbTool& sys, const QString& gridTable);
// The verdict the button shows: "公式有错误：请仔细检查" followed by the
// failures, or "公式完全正确"; empty for an empty list (nothing is shown).
QString CheckVerdict(const QStringList& failures, const QString& funcList);

}  // namespace grid::GridFormula
