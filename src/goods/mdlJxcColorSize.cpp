/*
 * Loads colour and size groups with their members from the database into shared dictionaries, and
 * answers size lookups from memory. The group loader reads one table per kind and calls the member
 * loader for each row, so a refresh costs one query plus one per group. Lookups read only the size
 * dictionary, so they find nothing until a load has run.
 */
#include "goods/mdlJxcColorSize.h"

#include <QStringList>

#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"

namespace goods {

ColorSizeDict gColorDict;
ColorSizeDict gSizeGroupDict;
QString gColorList;
QString gSizeList;

namespace mdlJxc {

namespace {

// The kind names a table; only the two kinds there are.
bool validKind(const QString& kind) { return kind == QLatin1String("Color") || kind == QLatin1String("Size"); }

int idOf(const core::Recordset& rs) { return values::WholeOr0(values::NumberOf(rs.Field(QStringLiteral("ID")))); }

}  // namespace

// Both outputs are emptied before the first check, so each early return leaves them empty rather
// than with old groups. The kind becomes part of the table name, which a bound parameter cannot
// supply; validKind therefore has to pass first.
void InitColorSizeDic(const QString& kind, ColorSizeDict& dict, QString& list) {
  const QString proc = QStringLiteral("InitColorSizeDic");
  dict = ColorSizeDict();
  list.clear();
  core::DbTool* db = AccountDb();
  if (!db || !validKind(kind)) return kJxcLog.Error(proc, QStringLiteral("无效的颜色尺码类别: ") + kind);
  core::RecordsetPtr rs =
      db->OpenRecordset(QStringLiteral("Select * From FZ_%1Group Order By OrderNo, ID").arg(kind));
  if (!rs) return kJxcLog.Error(proc, db->LastError());
  const bool hasName = rs->HasField(QStringLiteral("Name"));
  if (!hasName) kJxcLog.Error(proc, QStringLiteral("FZ_%1Group 没有 Name 字段").arg(kind));
  QStringList entries;
  for (; !rs->Eof(); rs->MoveNext()) {
    // For ID 7 the dictionary key is "7K" and the list entry starts with "#7;". A repeated ID
    // skips both, which keeps list and dictionary in step. If the member query fails, the group is
    // still added, with no members.
    const int id = idOf(*rs);
    auto members = std::make_shared<MemberDict>();
    InitColorSizeDicChild(kind, id, *members);
    if (!dict.Add(QString::number(id) + 'K', members)) continue;
    if (hasName) entries << '#' + QString::number(id) + ';' + rs->Text(QStringLiteral("Name"));
  }
  list = entries.join('|');
}

void InitColorSizeDicChild(const QString& kind, int groupId, MemberDict& dict) {
  const QString proc = QStringLiteral("InitColorSizeDicChild");
  // Cleared first for the same reason as in the group loader: a failure leaves no members of a
  // former group behind.
  dict = MemberDict();
  core::DbTool* db = AccountDb();
  if (!db || !validKind(kind)) return kJxcLog.Error(proc, QStringLiteral("无效的颜色尺码类别: ") + kind);
  core::RecordsetPtr rs = db->OpenRecordset(
      QStringLiteral("Select R.ObjID, B.ID, B.OrderNo, B.Code, B.Name From FZ_%1Rel AS R "
                     "Inner Join FZ_%1 AS B On R.ID = B.ID Where R.ObjID = ? Order By B.OrderNo, B.ID")
          .arg(kind),
      {groupId});
  if (!rs) return kJxcLog.Error(proc, db->LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    auto item = std::make_shared<params::clsCalcParm>();
    item->Key = QString::number(idOf(*rs)) + 'K';
    item->Code = rs->Text(QStringLiteral("Code"));
    item->name = rs->Text(QStringLiteral("Name"));
    dict.Add(item->Key, item);
  }
}

std::optional<QList<grid::SizeItem>> SizeGroupSizes(int groupId) {
  // The key must be built exactly as in InitColorSizeDic, "K" included. A known group without
  // members gives an empty list, which callers can tell apart from nullopt.
  const std::shared_ptr<MemberDict> group = gSizeGroupDict.Item(QString::number(groupId) + 'K');
  if (!group) return std::nullopt;
  QList<grid::SizeItem> sizes;
  for (int i = 0; i < group->Count(); ++i)
    if (const auto item = group->ItemAt(i)) sizes.append({item->Key, item->Code, item->name});
  return sizes;
}

void InitColorSizeDicAll() {
  InitColorSizeDic(QStringLiteral("Color"), gColorDict, gColorList);
  InitColorSizeDic(QStringLiteral("Size"), gSizeGroupDict, gSizeList);
}

}  // namespace mdlJxc
}  // namespace goods
