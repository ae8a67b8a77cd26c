/*
 * Turns tab rows of the system database into clsProp values and derives from them what a list does
 * with its property tabs: which tab opens, what SQL a tab loads, which buttons it gets and which
 * tables a record copy takes along. Both row readers go through ReadPropRows, which numbers the
 * tabs; that number later serves as key and position. The other functions keep no state between
 * calls and decide mainly by ControlType, OrderType and TableName. Table and column names taken
 * from configuration must pass PropName before they enter SQL text, since only values can be
 * bound. The statement builders run nothing themselves.
 */
#include "doclist/PropTabs.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "doclist/ListQuery.h"
#include "fieldrules/AfterSave.h"

namespace doclist {

namespace {

const core::ModuleLog kPropTabsLog("frmDocument");

// Numbers are read as the leading number of the value's text (none gives 0).
int PropLeadingNumber(const QString& text) {
  // The number ends at the first character that is no digit: "12.7" gives 12, " -3x" gives -3 and
  // "True" gives 0. A number too large for int also gives 0, because toInt fails.
  static const QRegularExpression lead(QStringLiteral("^\\s*([-+]?\\d+)"));
  const QRegularExpressionMatch m = lead.match(text);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Words are tried first, then numbers: "-1" and "0.5" are true, "0.0" is false, and a word that is
// neither listed nor numeric is false.
bool PropBoolOf(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t.isEmpty() || t == QLatin1String("false") || t == QLatin1String("no")) return false;
  if (t == QLatin1String("true") || t == QLatin1String("yes")) return true;
  bool ok = false;
  const double n = t.toDouble(&ok);
  return ok && n != 0;
}

// A column the table lacks (older system databases) keeps the default.
void PropNumber(const core::Recordset& rs, const char* column, int& member) {
  const QString name = QString::fromLatin1(column);
  if (rs.HasField(name) && !rs.IsNull(name)) member = PropLeadingNumber(rs.Text(name));
}
void PropFlag(const core::Recordset& rs, const char* column, bool& member) {
  const QString name = QString::fromLatin1(column);
  if (rs.HasField(name) && !rs.IsNull(name)) member = PropBoolOf(rs.Text(name));
}
void PropText(const core::Recordset& rs, const char* column, QString& member) {
  const QString name = QString::fromLatin1(column);
  if (rs.HasField(name) && !rs.IsNull(name)) member = rs.Text(name);
}

clsProp TabOfTabRow(const core::Recordset& rs) {
  clsProp p;
  PropNumber(rs, "ID", p.ID);
  PropText(rs, "TabCaption", p.TabCaption);
  PropNumber(rs, "TabData", p.TabData);
  PropFlag(rs, "TabVisible", p.TabVisible);
  PropNumber(rs, "GridType", p.GridType);
  PropFlag(rs, "HasToolBar", p.HasToolBar);
  PropNumber(rs, "GridChild", p.GridChild);
  PropText(rs, "TableName", p.TableName);
  PropText(rs, "ChildTableName", p.ChildTableName);
  PropText(rs, "ViewName", p.ViewName);
  PropNumber(rs, "GridChildWidth", p.GridChildWidth);
  PropNumber(rs, "ControlType", p.ControlType);
  PropNumber(rs, "OrderType", p.OrderType);
  return p;
}

// Record types name the same things differently (GridTypeC feeds GridChild, tblName feeds
// TableName). OrderType stays 0, so PropGridStatement never takes its bill branch for such a tab,
// and TabVisible is set by hand because no visibility column is read here.
clsProp TabOfRecordType(const core::Recordset& rs) {
  clsProp p;
  p.TabVisible = true;
  PropNumber(rs, "ID", p.ID);
  PropNumber(rs, "GridType", p.GridType);
  PropNumber(rs, "GridTypeC", p.GridChild);
  PropFlag(rs, "HasToolBar", p.HasToolBar);
  PropText(rs, "Caption", p.TabCaption);
  PropText(rs, "tblName", p.TableName);
  PropText(rs, "TableSub", p.ChildTableName);
  PropText(rs, "TableView", p.ViewName);
  PropNumber(rs, "ControlType", p.ControlType);
  return p;
}

TabRow ReadPropRows(core::DbTool& sys, const QString& sql, const QVariantList& params, bool recordTypes,
                    const QString& proc) {
  TabRow row;
  const core::RecordsetPtr rs = sys.OpenRecordset(sql, params);
  if (!rs) {
    kPropTabsLog.Error(proc, sql, sys.LastError());
    row.ok = false;
    return row;
  }
  // Hidden tabs are counted too, so TabIndex equals the place in row.tabs. Leaving rows out here
  // would shift the keys and the positions OpeningTabPosition works with.
  for (int i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
    clsProp p = recordTypes ? TabOfRecordType(*rs) : TabOfTabRow(*rs);
    p.TabIndex = i;
    row.tabs << p;
  }
  return row;
}

bool PropName(const QString& name) { return core::DbTool::IsValidIdentifier(name); }

}  // namespace

// Reverses clsProp::Key: "12K" gives 12. Neither a sign nor a leading space is accepted.
int PositionOfKey(const QString& key) {
  static const QRegularExpression lead(QStringLiteral("^(\\d+)"));
  const QRegularExpressionMatch m = lead.match(key);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int PropModuleOf(int softID, int propID) {
  // Tested before propID, so the approval list gets module 34 even when a property module is set.
  if (softID == 4213) return 34;
  return propID == 0 ? softID : propID;
}

TabRow ReadTabRowM(core::DbTool& sys, int module) {
  return ReadPropRows(sys, QStringLiteral("Select * From TabPropM Where SoftID=? Order By OrderNo"), {module}, false,
                      QStringLiteral("InitTabProp"));
}

TabRow ReadTabRowEx(core::DbTool& sys, const QString& table, int module, int objID, const QString& propIDList) {
  if (module == -1) {
    // The IDs go into the SQL as text, but only after ParseIdList has turned them into numbers. An
    // empty list has to return here, since "In ()" is not valid SQL; the result is ok with no
    // tabs, not a failure. `table` and `objID` play no part in this branch.
    const QList<qint64> ids = ParseIdList(propIDList);
    if (ids.isEmpty()) return {};
    QStringList parts;
    for (qint64 id : ids) parts << QString::number(id);
    return ReadPropRows(sys,
                        QStringLiteral("Select * From DBTblList Where ID In (") + parts.join(QLatin1Char(',')) +
                            QStringLiteral(") Order By ID"),
                        {}, true, QStringLiteral("InitTabPropEx"));
  }
  if (!PropName(table)) {
    kPropTabsLog.Error(QStringLiteral("InitTabPropEx"), table, QStringLiteral("no valid table name"));
    return {false, {}};
  }
  if (objID < 1)
    return ReadPropRows(sys, QStringLiteral("Select * From ") + table + QStringLiteral(" Where SoftID=? Order By OrderNo"),
                        {module}, false, QStringLiteral("InitTabPropEx"));
  // Placeholders are filled in order, so objID has to stand before module in the list.
  return ReadPropRows(sys,
                      QStringLiteral("Select * From ") + table +
                          QStringLiteral(" Where ObjID=? And SoftID=? Order By OrderNo"),
                      {objID, module}, false, QStringLiteral("InitTabPropEx"));
}

int OpeningTabPosition(const QList<clsProp>& tabs, int saved) {
  // The tab kept last time when it is shown; else the next shown one, else
  // the last shown one before it (a hidden or vanished tab would leave the
  // area blank under a highlighted tab that no click could open).
  QList<bool> shown(tabs.size(), false);
  for (const clsProp& p : tabs)
    if (p.TabIndex >= 0 && p.TabIndex < shown.size()) shown[p.TabIndex] = p.TabVisible;
  // Has to come before the clamp, whose upper bound would be -1 for an empty row and so lie below
  // its lower bound 0.
  if (shown.isEmpty()) return -1;
  // With three tabs a remembered 9 becomes 2. With four tabs of which 0 and 3 are shown, a
  // remembered 1 opens 3; if only 0 is shown, a remembered 2 finds nothing ahead and falls back to
  // 0.
  const int start = std::clamp(saved, 0, int(shown.size()) - 1);
  for (int i = start; i < shown.size(); ++i)
    if (shown[i]) return i;
  for (int i = start - 1; i >= 0; --i)
    if (shown[i]) return i;
  return -1;
}

// List 34 gives "CurTabPropM34" here and "CurTabPropEx34" below. Changing a prefix would lose the
// positions already remembered under it.
QString CurTabKeyM(int softID) { return QStringLiteral("CurTabPropM") + QString::number(softID); }
QString CurTabKeyEx(int softID) { return QStringLiteral("CurTabPropEx") + QString::number(softID); }

bool SaveChildWidth(core::DbTool& sys, const QString& table, int module, const clsProp& tab, int width) {
  // Record types as tabs are rows of DBTblList, which keeps no width.
  if (module == -1) return true;
  if (!PropName(table)) return false;
  if (!sys.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set GridChildWidth=? Where ID=?"),
                   {width, tab.ID})) {
    kPropTabsLog.Error(QStringLiteral("TabPropEx_Switch"), QString::number(tab.ID), sys.LastError());
    return false;
  }
  return true;
}

QStringList PropCopyTables(const QList<clsProp>& tabs) {
  QStringList tables;
  for (const clsProp& tab : tabs) {
    if (tab.ControlType != kPropGrid && tab.ControlType != kPropPictures) continue;
    if (!PropName(tab.TableName) || tab.TableName == QLatin1String("Hotel_SFB")) continue;
    // Bills of these kinds belong to the record by its code as well.
    if (QList<int>{3, 48, 5, 31, 51, 3651}.contains(tab.OrderType)) continue;
    // Two tabs can show the same table, for instance with different order types; naming it once
    // keeps its rows from being copied twice. Case is ignored and the first spelling is kept.
    if (!tables.contains(tab.TableName, Qt::CaseInsensitive)) tables << tab.TableName;
  }
  return tables;
}

// Three routes are tested in order: settlements by card code, bills by OrderType, and plain rows
// by ObjID. Each ends inside a Where clause, so the DBID test can still be added with And, and
// each must push its params in the order of its question marks. `ok` is set only at the end, so an
// early return hands back no statement.
PropStatement PropGridStatement(const clsProp& tab, qint64 id, const QString& code, const QString& name,
                                int listGridType, const QString& fieldList, const QString& orderBy) {
  PropStatement s;
  const QString t = tab.TableName;
  if (!PropName(t)) return s;
  // Settlement rows belong to a member by the member's card code; their
  // ObjID is the room's.
  if (t == QLatin1String("Hotel_SFB")) {
    s.sql = QStringLiteral("Select * From Hotel_SFB Where CustomerCode=?");
    s.params << code;
  } else if (tab.OrderType != 0) {
    const QString head = QStringLiteral("Select * From ") + t;
    switch (tab.OrderType) {
      case 3:
      case 48:
        // A bill is found by ObjID, or by code and name together, so one with a different ObjID
        // still shows when both match. The parentheses matter: And binds tighter than Or, so
        // without them an ObjID match would bring in bills of every type. Type 48 also takes 41
        // and 44.
        s.sql = head + QStringLiteral(" Where (ObjID=? Or (CustomerCode=? And Customer=?)) And (") +
                (tab.OrderType == 3 ? QStringLiteral("OrderType=3")
                                    : QStringLiteral("OrderType=48 Or OrderType=41 Or OrderType=44")) +
                QLatin1Char(')');
        s.params << id << code << name;
        break;
      case 5:
      case 31:
        s.sql = head + QStringLiteral(" Where (ObjID=? Or (CustomerCode=? And Vender=?)) And (OrderType=") +
                QString::number(tab.OrderType) + QLatin1Char(')');
        s.params << id << code << name;
        break;
      case 51:
      case 3651:
        // Type 3651 shows the same rows as 51, so the type is written out here and not taken from
        // the tab.
        s.sql = head + QStringLiteral(" Where (ObjID=? Or OldCode=?) And (OrderType=51)");
        s.params << id << code;
        break;
      default:
        s.sql = head + QStringLiteral(" Where ObjID=? And OrderType=?");
        s.params << id << tab.OrderType;
        break;
    }
  } else {
    const QString source = tab.ViewName.isEmpty() ? t : tab.ViewName;
    if (!PropName(source)) return s;
    QString fields = fieldList.trimmed();
    // One entry that fails the check drops the whole list, and the tab then reads all columns. The
    // loop walks the list that split made beforehand, so clearing `fields` does not disturb it.
    for (const QString& f : fields.split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (!PropName(f.trimmed())) fields.clear();
    if (fields.isEmpty()) fields = QStringLiteral("*");
    s.sql = QStringLiteral("Select ") + fields + QStringLiteral(" From ") + source + QStringLiteral(" Where ObjID=?");
    s.params << id;
  }
  if (t.toUpper() == QLatin1String("OA_AUTHSTEP")) {
    s.sql += QStringLiteral(" And DBID=?");
    s.params << listGridType;
  }
  // Appended as given, so the text has to bring its own leading space. It comes after the DBID
  // test because no condition can follow an Order By.
  s.sql += orderBy;
  s.ok = true;
  return s;
}

PropStatement AttachmentStatement(const clsProp& tab, qint64 id, int browMode, const QString& orderBy) {
  PropStatement s;
  if (!PropName(tab.TableName)) return s;
  const QString columns =
      browMode == 2
          ? QStringLiteral("ID, ObjID, OrderNo, FileName, FilePath, FileDate, FileExt, FileLength, Cont, NoteF, EmpMan, Remark")
          : QStringLiteral("ID, ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont, EmpMan, Remark");
  s.sql = QStringLiteral("Select ") + columns + QStringLiteral(" From ") + tab.TableName +
          QStringLiteral(" Where ObjID=?") + orderBy;
  s.params << id;
  s.ok = true;
  return s;
}

bool IsBillOnlyTable(const QString& table) {
  // Entries must be in lower case, because the name is trimmed and lowered before the lookup.
  static const QStringList tables{QStringLiteral("hotel_bkkd"), QStringLiteral("hotel_xfmx"), QStringLiteral("hotel_sfb"),
                                  QStringLiteral("hotel_yjgl"), QStringLiteral("hotel_order"), QStringLiteral("jxc_iock"),
                                  QStringLiteral("jxc_iockcjb")};
  return tables.contains(table.trimmed().toLower());
}

// A tab over hotel_order with OrderType 48 may add and edit, yet PropMayDelete refuses it; with
// OrderType 0 neither is allowed.
bool PropMayAddEdit(const clsProp& tab) { return tab.OrderType != 0 || !IsBillOnlyTable(tab.TableName); }
bool PropMayDelete(const clsProp& tab) { return !IsBillOnlyTable(tab.TableName); }

bool PropMayWriteRaw(const clsProp& tab) {
  return tab.OrderType == 0 && PropMayAddEdit(tab) && !fieldrules::IsMoneyRowTable(tab.TableName);
}

PropToolbar PropToolbarOf(const clsProp& tab, int browMode, int runInfo) {
  PropToolbar b;
  using Row = PropToolbar::Row;
  // Only a starting value: kinds 0 to 3 and 7 force the row open and 4 and 9 close it, while
  // grids, pictures and unlisted kinds keep what is chosen here.
  b.row = tab.HasToolBar ? Row::Shown : runInfo == 0 ? Row::Collapsed : Row::Kept;
  switch (tab.ControlType) {
    case 0:
    case 1:
    case 2:
    case 3:
      b.row = Row::Shown;
      b.edit = b.design = true;
      break;
    case 4:
    case 9:
      b.row = Row::Collapsed;
      break;
    case 5:
      b.add = b.edit = PropMayAddEdit(tab);
      b.del = PropMayDelete(tab);
      b.exportRows = b.design = b.showSum = true;
      b.importRows = tab.GridType == 3034 || tab.GridType == 3004;
      break;
    case 6:
      b.add = b.edit = b.del = b.find = true;
      b.rename = browMode == 0;
      break;
    case 7:
      b.row = Row::Shown;
      b.edit = true;
      b.editCaption = QStringLiteral("保存修改");
      break;
    default:
      break;
  }
  return b;
}

int PropVisibleValue(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("false")) return 0;
  bool ok = false;
  const double n = t.toDouble(&ok);
  if (ok) return n != 0 ? 1 : 0;
  return 1;
}

bool SavePropSettings(core::DbTool& sys, const QString& table, const QList<PropSetRow>& rows) {
  if (!PropName(table)) return false;
  core::ScopedTransaction tx(sys);
  if (!tx.ok()) return false;
  const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set TabVisible=?, TabCaption=? Where ID=?");
  for (const PropSetRow& r : rows) {
    // Returning here skips the Commit, so the rows updated earlier in the loop are not kept
    // either. Visibility, caption and ID follow the order of the placeholders.
    if (!sys.Execute(sql, {PropVisibleValue(r.visible), r.caption, r.id})) {
      kPropTabsLog.Error(QStringLiteral("dlgPropSet.SaveData"), QString::number(r.id), sys.LastError());
      return false;
    }
  }
  if (!tx.Commit()) {
    kPropTabsLog.Error(QStringLiteral("dlgPropSet.SaveData"), table, sys.LastError());
    return false;
  }
  return true;
}

}  // namespace doclist
