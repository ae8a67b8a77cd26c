/*
 * Turns a list's configuration, a search condition, the selected groups and the user's scope into
 * one select statement with positional parameters. BuildLoadStatement checks the source and join
 * names, then appends condition pieces that begin with "and", adding their values in the same
 * order because each ? is matched by position. DataScopeOf supplies the scope piece, and the small
 * helpers make id lists and bracketed extra conditions. The statement may be used only when ok is
 * set; otherwise error says why.
 */
#include "doclist/ListQuery.h"

#include <algorithm>

#include <QStringList>

#include "core/db/DbTool.h"
#include "doclist/ListConfig.h"
#include "grid/mdlGridExCache.h"
#include "params/ScopeFilters.h"

namespace doclist {

namespace {


bool ValidName(const QString& name) { return core::DbTool::IsValidIdentifier(name); }

// The views whose lists are limited to the groups the user may see.
bool IsScopedView(const QString& view) {
  static const QStringList views = {
      QStringLiteral("v_pub_customer"), QStringLiteral("v_equipmentex"), QStringLiteral("v_member"),
      QStringLiteral("v_htb"),          QStringLiteral("v_rs_employee"), QStringLiteral("v_pub_cjb"),
      QStringLiteral("v_equipment"),    QStringLiteral("v_rs_dab"),      QStringLiteral("v_ht_gcb")};
  return views.contains(view.toLower());
}

// The pager's order takes columns without the keyword: "Order By Code" becomes "Code", and text
// without the keyword is only trimmed.
QString StripOrderBy(const QString& order) {
  QString s = order.trimmed();
  const QString lead = QStringLiteral("Order By");
  if (s.startsWith(lead, Qt::CaseInsensitive)) s = s.mid(lead.size()).trimmed();
  return s;
}

}  // namespace

// A Top limit picks its rows by the order, so that statement must keep the order inside. A group
// join has no Top in its text, even with top set, and goes without.
QString LoadStatement::PagerSql() const {
  if (top > 0 && alias.isEmpty()) return Sql();
  return select + QStringLiteral(" Where ") + where;
}

// The ids are written as digits and not bound, so a caller adds no parameters for this piece:
// GroupID with 3 and 7 gives " and GroupID In (3,7)".
QString IdInPiece(const QString& column, const QList<qint64>& ids) {
  if (ids.isEmpty() || !ValidName(column)) return {};
  QStringList parts;
  for (qint64 id : ids) parts << QString::number(id);
  return QStringLiteral(" and ") + column + QStringLiteral(" In (") + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The brackets keep an "or" inside the text from loosening the conditions before it: "A=1 or B=2"
// becomes " and (A=1 or B=2)".
QString ExtraCondition(const QString& text) {
  return text.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + text + QLatin1Char(')');
}

QList<qint64> ParseIdList(const QString& text) {
  QList<qint64> ids;
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 v = part.trimmed().toLongLong(&ok);
    if (ok) ids << v;
  }
  return ids;
}

LoadStatement BuildLoadStatement(const ListConfig& c, const fields::SqlCondition& cond, const QList<qint64>& nodeIds,
                                 int top, const fields::SqlCondition& scope) {
  LoadStatement st;
  st.top = std::max(top, 0);
  st.newestFirst = st.top > 0;
  const QString source = ListSource(c);
  if (!ValidName(source)) {
    st.error = QStringLiteral("no valid list source \"%1\"").arg(source);
    return st;
  }
  const QString topText = st.top > 0 ? QStringLiteral("Top %1 ").arg(st.top) : QString();
  if (c.tableGroup.isEmpty() || !c.viewName.isEmpty()) {
    st.select = QStringLiteral("Select ") + topText + QStringLiteral("* From ") + source;
  } else {
    // Records outside every group stay in the list: the main table leads
    // the join. A list without a group column ties records by GroupID.
    const QString tg = c.tgField.isEmpty() ? QStringLiteral("GroupID") : c.tgField;
    if (!ValidName(c.tableGroup) || !ValidName(tg) || !ValidName(c.tableName)) {
      st.error = QStringLiteral("no valid group join %1.%2").arg(c.tableGroup, tg);
      return st;
    }
    const QString prefix = tg == QLatin1String("ObjID") ? QStringLiteral("Obj") : QStringLiteral("Group");
    st.alias = QStringLiteral("M");
    // The join is read as one row source named M: a condition naming a
    // column of the list (Code, Name, ID …) then means the record's own,
    // never the group's column of the same name.
    st.select = QStringLiteral("Select * From (Select G.Code As %1Code,G.Name As %1Name, M.* From ").arg(prefix) +
                c.tableName + QStringLiteral(" As M Left Join ") + c.tableGroup + QStringLiteral(" As G On G.ID=M.") +
                tg + QStringLiteral(") As M");
  }

  // An always-true start lets the later pieces begin with "and", and keeps the Where valid when no
  // piece follows.
  QString where = QStringLiteral("1=1");
  QVariantList params;
  // A search condition replaces the group selection, so it must bring its own group piece if the
  // search is to stay inside the group.
  if (!cond.isEmpty()) {
    where += cond.text;
    params += cond.params;
  } else if (!nodeIds.isEmpty()) {
    const QString piece = IdInPiece(c.parentKey, nodeIds);
    // An unusable group column stops the build; leaving the piece out would list the records of
    // every group.
    if (piece.isEmpty()) {
      st.error = QStringLiteral("no valid group column \"%1\"").arg(c.parentKey);
      return st;
    }
    where += piece;
  }
  if (!c.sqlCont.isEmpty()) {
    where += c.sqlCont;
    params += c.sqlContParams;
  }
  if (!scope.isEmpty()) {
    where += scope.text;
    params += scope.params;
  }
  // A tree loads its root records only, those with ParentID 0.
  if (c.showTree != 0) where += st.alias.isEmpty() ? QStringLiteral(" And ParentID=0") : QStringLiteral(" And M.ParentID=0");
  st.where = where;
  st.params = params;

  if (st.newestFirst) {
    st.order = QStringLiteral(" Order By ") + (st.alias.isEmpty() ? QString() : st.alias + QLatin1Char('.')) +
               QStringLiteral("ID desc");
  } else {
    st.order = grid::mdlGridEx::GetGridOrderBy(c.gridType, true, st.alias);
    st.pageOrder = StripOrderBy(grid::mdlGridEx::GetGridOrderBy(c.gridType, false, QString()));
  }
  st.ok = true;
  return st;
}

fields::SqlCondition DataScopeOf(const ListConfig& c) {
  fields::SqlCondition s;
  if (c.gridType == 6082) {
    QVariantList params;
    const QString f = params::mdlSystem::GetBillmanFilter(c.msgID, params);
    if (!f.isEmpty()) {
      s.text = QStringLiteral(" and ") + f;
      s.params = params;
    }
    return s;
  }
  // This comes after the 6082 test, so lists of that type keep their own-bills filter even as
  // approval lists.
  if (c.authState == 1) return s;
  if (IsScopedView(c.viewName)) {
    const QString f = params::mdlSystem::GetGroupPermWhere(c.tableGroup, QStringLiteral("GroupID"), 0, 0);
    if (!f.isEmpty()) s.text = QStringLiteral(" and ") + f;
  }
  return s;
}

}  // namespace doclist
