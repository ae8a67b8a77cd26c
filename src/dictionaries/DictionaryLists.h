#pragma once
// The value lists (Pub_TypeList / Pub_TypeDetail) as the dictionary editor
// reads and writes them, without a screen.

#include <functional>
#include <optional>

#include <QString>
#include <QVariantList>

#include "dictionaries/CellWrite.h"
#include "dictionaries/IndexTree.h"

namespace core {
class DbTool;
}

namespace dictionaries {

// The right of the dictionary editor.
inline constexpr int kDictionaryRight = 1182;
// The standard layout of dictionary values.
inline constexpr int kValueLayout = 12;
// The list of asset keepers.
inline constexpr int kKeeperList = 86;

struct ValueList {
  qint64 id = 0;
  QString name;
  QString table = QStringLiteral("Pub_TypeDetail");  // never empty; "HTB..." reads as HTB
  int gridType = kValueLayout;                       // 0 reads as 12
  bool IsDetailTable() const { return table.compare(QLatin1String("Pub_TypeDetail"), Qt::CaseInsensitive) == 0; }
};

// "Select * From Pub_TypeList Where ID= " id; nothing when there is no row.
std::optional<ValueList> ReadValueList(core::DbTool& db, qint64 id);
// The list's IsTree: 1 tree, 0 grid; nothing when the list has no row;
// 0 when it cannot be read.
std::optional<int> ReadShowTree(core::DbTool& db, qint64 id);
// The values of a list, in OrderNo order: its rows of Pub_TypeDetail, or the
// whole table it names.
struct Query {
  QString sql;
  QVariantList values;
};
Query ValuesQuery(const QString& table, qint64 listId);
// The rows of a type setting's group.
Query GroupRowsQuery(const QString& table, qint64 groupId);

// Why a value of the keeper list may not go: an asset is kept by that name.
std::optional<QString> KeeperRefusal(core::DbTool& db, qint64 listId, const QString& name);

// Why the value `id` of `table` may not be deleted (`column` empty) or have
// `column` changed: rows name it by that column (stock and bills name a
// warehouse by its name). The registry of what names a record answers it;
// the caller hands it in.
using ValueInUse =
    std::function<std::optional<QString>(core::DbTool& db, const QString& table, qint64 id, const QString& column)>;

// An edited value cell. Name in layout 12 writes SName (pinyin initials)
// too when the table has it; ChangeType and InOutType are written within
// the list; a cell `inUse` refuses is not written, its reason the message.
CellResult WriteValueCell(core::DbTool& db, const ValueList& list, CellEdit edit, const QString& oldText,
                          QString* sname = nullptr, const ValueInUse& inUse = {});
// A colour cell: 0 (no colour chosen) stores Null.
CellResult WriteColorCell(core::DbTool& db, const QString& table, qint64 id, const QString& column, qint64 color);

// The report folder of a value: the text of a navigation node, which must be
// one folder name (no separators, not "." or "..").
bool IsFolderName(const QString& name);
// Copies a chosen template into <reportRoot>/<folder>/<base>.tab (replacing a
// file of that name; `replaced` tells) and returns base; nothing when the
// folder is no folder name or the copy fails (`error`).
std::optional<QString> PlaceReportTemplate(const QString& reportRoot, const QString& folder, const QString& chosen,
                                           bool* replaced = nullptr, QString* error = nullptr);

// Switches a list between tree (1) and grid (0). An account set without the
// columns gets them instead and the choice is not stored (false).
bool ProcSetTree(core::DbTool& db, qint64 listId, int n);

// The lists may be copied and the warehouses' rights set only by a user who
// holds operation 1 of both 1073 and 1249.
bool HoldsListAdminRights(const std::function<bool(int command, int oper)>& operDenied);

// Replaces the account set's lists with the system database's, all or
// nothing. False with the reason.
bool CopyListsFromSystem(core::DbTool& ado, core::DbTool& sys, QString* error = nullptr);

// After the record editor saved value `newId` under `parentId`: ties it to
// the list and its parent and renumbers the parent's values, in one unit.
bool TieTreeValue(core::DbTool& db, const QString& table, qint64 newId, qint64 parentId, qint64 listId,
                  const QList<qint64>& siblingsInOrder);

}  // namespace dictionaries
