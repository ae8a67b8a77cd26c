#pragma once
// Tree grids: a group hierarchy (a table with ID, ParentID, OrderNo) loaded
// one level at a time when the user opens a node, item rows of another
// table hung under a group without sub-groups, and two-level trees loaded
// in one pass. Node rows carry the subtotal flag, their outline level and
// the record's ID as row data.
//
// A node added by LoadGridIndex starts collapsed with a placeholder first
// child (row data -2: it has sub-rows; -1: it has none, items may hang
// there). Windows call LoadGridIndex / LoadGridChild from the grid's
// AfterCollapse(row, 0) by the placeholder they find.

#include <QString>
#include <QVariantList>

namespace core {
class DbTool;
}

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// The sub-rows of the node row (its ParentID rows) as its last children,
// each with its own placeholder. A node without a placeholder is already
// loaded and stays as it is. nodeRow <= 0 loads the top level (ParentID 0).
void LoadGridIndex(FlexGridModel& grid, core::DbTool& db, const QString& table, int nodeRow);
// The rows of the item table whose link field holds the node's ID (and the
// extra condition, SQL from the caller), in OrderNo order, replacing a -1
// placeholder. A query that fails keeps the placeholder (logged).
void LoadGridChild(FlexGridModel& grid, core::DbTool& db, const QString& itemTable, int nodeRow, const QString& linkField,
                   const QString& extraCondition = {});
// One top-level row per record of the master query, each followed by the
// records of the child query whose link field equals the master's key field
// (bound as text when quoteKey) at level 1. The child query is lower-cased.
// `masterParams`: the values of the master query's "?".
void LoadGridIndexEx(FlexGridModel& grid, core::DbTool& db, const QString& masterSql, QString& childSql,
                     const QString& linkField, const QString& keyField, bool quoteKey,
                     const QVariantList& masterParams = {});
// Removes top-level rows without children, then renumbers column 0.
void GridDelNoChild(FlexGridModel& grid);

}  // namespace grid::mdlGridEx
