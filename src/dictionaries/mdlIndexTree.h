#pragma once
// Loading group trees and finding rows in them (see IndexTree.h for the key
// and tag conventions).
//
// The table is the tree's Tag (configuration, never typed input); ID lists
// are read as numbers; `strWhere` is a condition the calling window writes.
// Failures go to the error log under "mdlIndex"; nothing is shown.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "dictionaries/IndexTree.h"

namespace core {
class DbTool;
class Recordset;
}
namespace params {
class AccountSession;
}

namespace dictionaries::mdlIndex {

QString GetDummyNodeKey(const QString& key);

// One level of rows below `ndParent` (or at the top: the rows under
// ParentID 0, or row `lngParentID` alone), each with a placeholder when it
// has children. A branch loaded already (no placeholder) runs no query.
// `bShowCode` comes back off when the table has no Code column; `strWhere`
// comes back trimmed and joins the query with one "And".
void LoadIndex(IndexTree& tree, core::DbTool& db, Node* ndParent, qint32 lngParentID, bool& bShowCode,
               const QString& strIDs, QString& strWhere);
void LoadIndex(IndexTree& tree, core::DbTool& db, Node* ndParent, qint32 lngParentID = 0, bool bShowCode = false,
               const QString& strIDs = {}, const QString& strWhere = {});
// The same, codes written before names without "|", the row ID as the node
// tag below a parent, and every node openable until it is opened.
void LoadIndexEx(IndexTree& tree, core::DbTool& db, Node* ndParent, qint32 lngParentID = 0, bool bShowCode = false,
                 const QString& strIDs = {});
// Every level below `ndParent` (or the whole tree) at once, expanded; levels
// below the first show names only. One query for the whole table.
void LoadIndexAll(IndexTree& tree, core::DbTool& db, Node* ndParent, qint32 lngParentID = 0, bool bShowCode = false,
                  const QString& strIDs = {});
// The item rows of group `ndParent` (key "<group>K<id>C"): `strTable` is an
// item table linked by `strField`, or a complete query. Items shown already
// are skipped.
void LoadIndexChild(IndexTree& tree, core::DbTool& db, const QString& strTable, const QString& strField,
                    Node* ndParent, bool bShowCode, const QString& strNameField, const QString& vExtraField = {});

bool NodeKeyExists(const QString& key, const IndexTree& tree);
void ExpandNode(IndexTree& tree);
void ExpandNodeAll(IndexTree& tree);
void ColapseNode(IndexTree& tree);
void ClearNodes(IndexTree& tree);
bool IsExistRsField(const core::Recordset* rs, const QString& strField);

// The sort of the goods items (" Order By ..." of the goods grid layout),
// installed at start-up; the items of Pub_CJB go by ID without it.
using ItemOrderSource = std::function<QString()>;
void SetGoodsItemOrder(ItemOrderSource source);

// ---- Lookups, selection lists and parent chains -------------------------------------
// IDs of the node and everything below it, depth first, each node after its
// descendants ("8,5,6,2").
QString GetNodeChildIndexS(const Node* node);
// IDs of the ticked nodes in tree order ("3,9"); empty when none.
QString GetSelectNodeIndex(const IndexTree& tree);
// Ticks every node whose ID is in the list (whole numbers only); unticks none.
void SetSelectNodeIndex(IndexTree& tree, const QString& strIDs);
// ParentID of row `lngID` (and its Name into `strName`); nothing when the row
// cannot be read.
std::optional<qint64> GetParentIDName(core::DbTool& db, qint64 lngID, const QString& strTable,
                                      QString* strName = nullptr);
// Ancestors of row `lngID`, nearest first ("7,2"). A chain that loops stops
// at the first ID seen before.
QString GetParentIDList(core::DbTool& db, qint64 lngID, const QString& strTable);
// The row of `strTable` named like the user's department, when the
// parameter UseDftDept is 1.
std::optional<qint64> GetDftDeptID(const params::AccountSession& session, const QString& strTable);
// The node "<id>K", selected; null when the tree has none.
Node* FindNode(IndexTree& tree, qint64 lngID);
// Loads the branches from the top down to row `lngID` (mode 1: LoadIndexEx,
// else LoadIndex with `strWhere`).
void LoadParentNodes(core::DbTool& db, IndexTree& tree, qint64 lngID, const QString& strWhere, int lngMode);
Node* FindNodeByDB(core::DbTool& db, IndexTree& tree, qint64 lngID, const QString& strWhere = {}, int lngMode = 0);

}  // namespace dictionaries::mdlIndex
