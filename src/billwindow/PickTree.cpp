/*
 * Reads the children of one group from the two configured tables and turns them into tree nodes,
 * keeping the handed-out keys in `keys_` between calls. Table names cannot be bound as SQL
 * parameters, so Expand checks and quotes them, while ids are bound. The free functions need no
 * tree: they get the code back from a node, choose the double-click action and look for a room in
 * the line grid.
 */
#include "billwindow/PickTree.h"

#include "core/Decimal.h"
#include "core/db/Recordset.h"
#include "goods/LineGrid.h"
#include "grid/mdlGridExCache.h"

namespace billwindow {

namespace {

constexpr int kGoodsLayout = 4;
constexpr int kOpenBill = 1162;
constexpr int kBooking = 1163;

// Stops at the first character that is no digit, so "12K" gives 12 and the item key "12K7C" also
// gives 12, its parent group. A key without leading digits gives 0.
qint64 KeyNumber(const QString& key) {
  qint64 n = 0;
  for (const QChar c : key) {
    if (!c.isDigit()) break;
    n = n * 10 + c.digitValue();
  }
  return n;
}

}  // namespace

PickTree::PickTree(core::DbTool& db, QString groupTable, QString itemTable, int msgID, bool showCode, int softID)
    : db_(db),
      groupTable_(std::move(groupTable)),
      itemTable_(std::move(itemTable)),
      msgID_(msgID),
      showCode_(showCode),
      softID_(softID) {}

QList<PickNode> PickTree::Expand(const QString& groupKey) {
  QList<PickNode> out;
  if (!core::DbTool::IsValidIdentifier(groupTable_) || !core::DbTool::IsValidIdentifier(itemTable_)) return out;
  const qint64 group = KeyNumber(groupKey);
  const QString items = core::DbTool::QuoteIdentifier(itemTable_);
  // The group table's name alone selects the goods query. For other tables `msgID_` chooses the
  // room filter, and an operation that is neither of the two leaves `rs` null, so only sub-groups
  // come back.
  const bool goods = groupTable_.compare(QLatin1String("pub_cjgroup"), Qt::CaseInsensitive) == 0;
  core::RecordsetPtr rs;
  if (goods) {
    QString order = itemTable_.compare(QLatin1String("Pub_CJB"), Qt::CaseInsensitive) == 0
                        ? grid::mdlGridEx::GetGridOrderBy(kGoodsLayout, true)
                        : QStringLiteral(" Order By OrderNo");
    rs = db_.OpenRecordset(QStringLiteral("Select * From %1 Where GroupID=?").arg(items) + order, {group});
  } else if (msgID_ == kOpenBill) {
    // Rooms a bill may open on: free or reserved.
    rs = db_.OpenRecordset(
        QStringLiteral("Select * From %1 Where ObjID=? And (State=0 Or State=2) Order By OrderNo").arg(items), {group});
  } else if (msgID_ == kBooking) {
    rs = db_.OpenRecordset(QStringLiteral("Select * From %1 Where ObjID=? Order By OrderNo").arg(items), {group});
  }
  if (rs && rs->RecordCount() > 0) {
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      PickNode n;
      // Item 15 under group "3K" gets "3K15C". The parent prefix lets the same item appear under
      // several groups while staying unique within each.
      n.key = groupKey + QString::number(rs->Int(QStringLiteral("ID"))) + QLatin1Char('C');
      if (keys_.contains(n.key)) continue;
      const QString code = rs->Text(QStringLiteral("Code"));
      const QString name = rs->Text(QStringLiteral("Name"));
      n.tag = code;
      if (goods) {
        const QString price = core::Decimal::FromVariant(rs->Field(QStringLiteral("SalePrice"))).toString();
        // With codes shown, code A01, name Tea and price 12 give "A01|Tea[12]"; PickNodeCode
        // relies on that bar to cut the code off again.
        n.text = (showCode_ ? code + QLatin1Char('|') : QString()) + name + QLatin1Char('[') + price + QLatin1Char(']');
      } else if (softID_ == 21) {
        n.text = code;
      } else {
        n.text = showCode_ ? code + QLatin1Char('|') + name : name;
      }
      keys_.insert(n.key);
      out << n;
    }
  }
  // Sub-groups are read whether or not the item query ran or succeeded. A failed read just
  // contributes no nodes.
  const core::RecordsetPtr groups = db_.OpenRecordset(
      QStringLiteral("Select * From %1 Where ParentID=? Order By OrderNo").arg(core::DbTool::QuoteIdentifier(groupTable_)),
      {group});
  if (groups && groups->RecordCount() > 0) {
    for (groups->MoveFirst(); !groups->Eof(); groups->MoveNext()) {
      PickNode n;
      n.group = true;
      n.tag = QString::number(groups->Int(QStringLiteral("ID")));
      // No parent prefix here, unlike item keys: a group's ID may occur only once in the whole
      // tree.
      n.key = n.tag + QLatin1Char('K');
      if (keys_.contains(n.key)) continue;
      n.text = groups->Text(QStringLiteral("Name"));
      keys_.insert(n.key);
      out << n;
    }
  }
  return out;
}

QString PickNodeCode(const PickNode& node) {
  const int bar = int(node.text.indexOf(QLatin1Char('|')));
  return bar >= 0 ? node.text.left(bar) : node.tag;
}

PickAction PickActionFor(int lineKind, int mtlType) {
  // The line kind is decided first; the goods type counts only for kind 1. So (3, 1) is a RoomRow,
  // while (1, 2) is a RoomItem.
  if (lineKind == 3) return PickAction::RoomRow;
  if (lineKind != 1) return PickAction::None;
  if (mtlType == 1) return PickAction::Technician;
  if (mtlType == 2) return PickAction::RoomItem;
  return PickAction::Goods;
}

QString RoomAlreadyChosen(const goods::LineGrid& grid, const QString& code, const QString& tileWord) {
  const int c = grid.ColIndex(QStringLiteral("Code"));
  if (c < 0) return {};
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, c) == code) return QStringLiteral("该") + tileWord + QStringLiteral("已经选择！");
  return {};
}

}  // namespace billwindow
