/*
 * Turns what the user selected or searched for into SQL and fills a grid with one page of the
 * result. SearchCondition and UserGroupScope supply parts of a ListFilter, from which
 * ListStatement builds a statement without an order. CountList counts its rows. LoadListPage reads
 * through OpenListPage, which lets PageStatement rewrite the text and then appends ListOrder. Text
 * and bound values travel together in a SqlPiece, the values in the order of their question marks.
 */
#include "catalogue/GoodsList.h"

#include <QDateTime>

#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "goods/mdlMtlGrid.h"
#include "grid/LikeMatch.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExPage.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"

namespace catalogue {

namespace {

const core::ModuleLog kGoodsListLog("frmGoods");

// The ids may stand in the text unbound because a qint64 prints as nothing but digits and a sign.
// Callers test for an empty list first, as "In ()" is not valid SQL.
QString InList(const QList<qint64>& ids) {
  QStringList parts;
  for (qint64 id : ids) parts << QString::number(id);
  return parts.join(QLatin1Char(','));
}

// "GroupID In (…,0)": goods outside every group are always in scope.
QString ScopeClause(const QList<qint64>& scope, const QString& column) {
  // This test must come before 0 is added: an unlimited scope would otherwise shrink to group 0. A
  // scope of 5 and 8 gives "GroupID In (5,8,0)".
  if (scope.isEmpty()) return {};
  QList<qint64> ids = scope;
  if (!ids.contains(0)) ids << 0;
  return column + QStringLiteral(" In (") + InList(ids) + QLatin1Char(')');
}

}  // namespace

QList<qint64> IdList(const QString& commaList) {
  QList<qint64> ids;
  for (const QString& part : commaList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // "3, 7,x,3" gives 3 and 7: parts are trimmed, non-numbers dropped and repeats ignored.
    bool ok = false;
    const qint64 id = part.trimmed().toLongLong(&ok);
    if (ok && !ids.contains(id)) ids << id;
  }
  return ids;
}

SqlPiece SearchCondition(const SearchInput& in) {
  // The key becomes part of the SQL text, where a column name cannot be bound, so it is checked
  // before any branch uses it.
  if (!core::DbTool::IsValidIdentifier(in.key)) return {};
  if (in.dateRange) {
    if (!in.start.isValid() || !in.end.isValid()) return {};
    return {in.key + QStringLiteral(" >= ? And ") + in.key + QStringLiteral(" <= ?"),
            {QDateTime(in.start, QTime(0, 0, 0)), QDateTime(in.end, QTime(23, 59, 59))}};
  }
  if (in.fromList && in.text == QStringLiteral("所有")) return {};
  // Compared before the empty-text test, so an entry without text still filters by its item data.
  if (in.fromList && in.key.compare(QLatin1String("memcardtype"), Qt::CaseInsensitive) == 0)
    return {in.key + QStringLiteral(" = ?"), {in.itemData}};
  if (in.text.isEmpty()) return {};
  return {in.key + QStringLiteral(" Like ?") + grid::LikeEscapeClause(), {grid::LikeContainsPattern(in.text)}};
}

QList<qint64> UserGroupScope() {
  const QString ids = params::mdlSystem::GetScopeIDList(params::mdlSystem::GetGroupPermBase(QLatin1String(kGroupTable)), 0);
  if (ids.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) return {};
  return IdList(ids);
}

std::optional<SqlPiece> ListStatement(const ListFilter& f) {
  SqlPiece out;
  if (f.warehouseOnly) {
    QString group;
    // Selected groups take precedence over the child count. Without them 20 children still load
    // and 21 do not.
    if (!f.groupIds.isEmpty()) group = QStringLiteral("C.GroupID In (") + InList(f.groupIds) + QLatin1Char(')');
    else if (f.selectedChildCount > 20) return std::nullopt;
    else group = QStringLiteral("1=1");
    // The brackets are needed because And binds tighter than Or once the warehouse names are
    // added.
    QString stock = QStringLiteral("(DownAmount<>0 Or UpAmount<>0)");
    if (!f.userWarehouses.isEmpty()) {
      QStringList marks;
      for (const QString& ck : f.userWarehouses) {
        marks << QStringLiteral("?");
        out.params << ck;
      }
      stock += QStringLiteral(" And CKName In (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // Grouping by CLCode yields one row per code, so a goods with limits in several warehouses is
    // listed once.
    out.text = QStringLiteral("Select C.*, J.CLCode From v_PubCJB AS C Inner Join (Select CLCode From JXC_CKCJB Where ") +
               stock + QStringLiteral(" Group By CLCode) AS J On C.Code = J.CLCode Where ") + group;
    const QString scope = ScopeClause(f.scope, QStringLiteral("C.GroupID"));
    if (!scope.isEmpty()) out.text += QStringLiteral(" And ") + scope;
    return out;
  }
  out.text = QStringLiteral("Select * From ") + QLatin1String(kListView);
  if (!f.condition.isEmpty()) {
    QString cond = f.condition.text.trimmed();
    // An advanced condition comes as " and …".
    if (cond.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0) cond = cond.mid(3).trimmed();
    // The brackets keep an Or inside the condition from bypassing the scope clause added below.
    out.text += QStringLiteral(" Where (") + cond + QLatin1Char(')');
    out.params = f.condition.params;
    out.conditioned = true;
  } else if (!f.groupIds.isEmpty()) {
    out.text += QStringLiteral(" Where GroupID In (") + InList(f.groupIds) + QLatin1Char(')');
  } else {
    // Gives the scope clause a Where to continue with And.
    out.text += QStringLiteral(" Where 1=1");
  }
  const QString scope = ScopeClause(f.scope, QStringLiteral("GroupID"));
  if (!scope.isEmpty()) out.text += QStringLiteral(" And ") + scope;
  return out;
}

QString ListOrder() {
  QString order = grid::mdlGridEx::GetGridOrderBy(kGoodsListGrid, false);
  if (order.isEmpty()) return QStringLiteral(" Order By ID");
  // With ID last, rows with equal sort values keep a fixed order and cannot repeat or vanish
  // between pages.
  return order + QStringLiteral(",ID");
}

SqlPiece PageStatement(const SqlPiece& list, qint64 count) {
  // A count of 1000 is still rewritten; 1001 or -1 keeps the list as it is.
  if (!list.conditioned || count < 0 || count > kFewListedGoods) return list;
  SqlPiece out = list;
  // The whole list statement is nested without adding question marks, so its bound values still
  // fit. The order must be appended outside, after this rewrite.
  out.text = QStringLiteral("Select * From ") + QLatin1String(kListView) +
             QStringLiteral(" Where ID In (Select ID From (") + list.text + QStringLiteral(") tvListed)");
  return out;
}

core::RecordsetPtr OpenListPage(core::DbTool& db, const SqlPiece& list, int pageNo, int pageSize, qint64 count) {
  const SqlPiece page = PageStatement(list, count);
  core::RecordsetPtr rs = grid::mdlGridEx::OpenPageBySQL(db, page.text + ListOrder(), page.params, pageNo, pageSize);
  if (!rs) kGoodsListLog.Error(QStringLiteral("LoadMainRSToGrid"), QStringLiteral("strSql=") + page.text, db.LastError());
  return rs;
}

qint64 CountList(core::DbTool& db, const SqlPiece& list) {
  return grid::mdlGridEx::CountBySQL(db, list.text, list.params);
}

int LoadListPage(goods::LineGrid& grid, core::DbTool& db, const SqlPiece& list, int pageNo, int pageSize,
                 qint64 count) {
  const int fixed = grid.FixedRows();
  // Cleared before the query, so a failed read leaves no rows of the previous page.
  grid.setRows(fixed);
  const core::RecordsetPtr rs = OpenListPage(db, list, pageNo, pageSize, count);
  if (!rs) return -1;
  grid.setRedraw(false);
  grid.setRows(fixed + rs->RecordCount());
  int r = fixed;
  for (; !rs->Eof(); rs->MoveNext(), ++r) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, *rs);
    line->IsSaved = true;
    goods::mdlMtl::UpdateMtlToGrid(grid, line, r, false);
  }
  // Trims the grid to the rows really read, should RecordCount have announced more.
  grid.setRows(r);
  grid.setRedraw(true);
  return r - fixed;
}

bool EnsureListView(core::DbTool& db) {
  if (db.ViewExists(QLatin1String(kListView))) return true;
  // The Left Join keeps goods without a matching group; their GroupCode and GroupName are null.
  return db.Execute(QStringLiteral(
      "Create View v_Pub_CJB As Select G.Code As GroupCode, G.Name As GroupName, M.* From Pub_CJB As M "
      "Left Join Pub_CJGroup As G On G.ID = M.GroupID"));
}

}  // namespace catalogue
