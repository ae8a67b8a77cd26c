/*
 * Decides what a list window offers and does, from its ListConfig alone, without touching widgets
 * or the database. TopToolbars builds the buttons and lets the modes hide or show them;
 * ButtonAction and MenuItemAction turn a clicked key into a command for the caller to run.
 * ExportRefusal and ImportRefusal ask the caller's rights function and answer with a message or an
 * empty string. DblClickAction picks the window to open and its mode.
 */
#include "doclist/ListActions.h"

#include <algorithm>

#include <QHash>
#include <QSet>

#include "doclist/ListConfig.h"

namespace doclist {

namespace {

const QString kAdminTail = QStringLiteral("\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

ToolButton Btn(int bar, const char* key, const char* caption, const char* tip = "", bool hidden = false) {
  ToolButton b;
  b.bar = bar;
  b.key = QString::fromUtf8(key);
  b.caption = QString::fromUtf8(caption);
  b.tip = QString::fromUtf8(tip);
  b.hidden = hidden;
  return b;
}

// A separator needs a key only if a mode has to hide it, as "impSep" goes together with Import.
ToolButton Sep(int bar, const char* key = "") {
  ToolButton b;
  b.bar = bar;
  b.key = QString::fromUtf8(key);
  b.separator = true;
  return b;
}

// Matches by toolbar and key, with case. A key that is not in the list is passed over, so the
// modes may name buttons that a grid type has removed.
void SetHidden(QList<ToolButton>& buttons, int bar, const QStringList& keys, bool hidden) {
  for (ToolButton& b : buttons)
    if (b.bar == bar && keys.contains(b.key)) b.hidden = hidden;
}

}  // namespace

QList<ToolButton> TopToolbars(const ListConfig& c) {
  QList<ToolButton> t;
  t << Btn(0, "BatchSubmit", "批量提交", "", true) << Btn(0, "SearchOrder", "排序设置")
    << Btn(0, "ReCode", "重新编码", "按一定规律重新编码");
  ToolButton print = Btn(0, "PrintPreview", "打印");
  print.items = {{QStringLiteral("PrintSet"), QStringLiteral("报表设置")}};
  t << print;
  t << Btn(1, "Add", "增加", "增加") << Btn(1, "AddLike", "类似", "增加相似记录") << Btn(1, "Edit", "修改", "修改记录")
    << Btn(1, "Delete", "删除", "删除") << Btn(1, "DelNull", "删空", "删除姓名为空") << Sep(1)
    << Btn(1, "First", "首项", "", true) << Btn(1, "Pre", "前项", "", true) << Btn(1, "Next", "下项", "", true)
    << Btn(1, "Last", "末项", "", true) << Btn(1, "Top", "顶部") << Btn(1, "Up", "向上") << Btn(1, "Down", "向下")
    << Btn(1, "Bottom", "底部") << Sep(1, "impSep") << Btn(1, "Import", "导入");
  ToolButton exp = Btn(1, "Export", "导出", "导出到Excel");
  exp.items = {{QStringLiteral("Export"), QStringLiteral("导出所有")},
               {QStringLiteral("ExportField"), QStringLiteral("导出选定字段")}};
  t << exp << Btn(1, "Cancel", "取消", "", true) << Btn(1, "Audit", "审核", "", true)
    << Btn(1, "UnAudit", "反审", "", true) << Sep(1) << Btn(1, "Set", "设置", "", true) << Btn(1, "Design", "设计")
    << Btn(1, "Exit", "退出");
  ToolButton find = Btn(2, "Find", "查询");
  find.items = {{QStringLiteral("AdvSql"), QStringLiteral("高级查询")}};
  ToolButton adv = Btn(2, "AdvSql", "高级", "高级查询");
  adv.items = {{QStringLiteral("ImpGroup"), QStringLiteral("导入主表信息")},
               {QStringLiteral("ImpTable"), QStringLiteral("导入数据")}};
  // The last argument is the hidden flag: the button is there for each grid type but visible for
  // 6020 alone.
  t << find << adv << Btn(2, "FindProjIO", "历史工程", "", c.gridType != 6020);
  t << Btn(3, "AdvSqlFind", "按选定条件查询");

  // The button at index 0 is replaced by position, so BatchSubmit has to stay the first one built
  // above.
  if (c.gridType == 5076) {
    // The accrual button takes the first right-hand place.
    t.removeAt(0);
    t.insert(0, Btn(0, "ZCJT", "资产计提"));
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const ToolButton& b) {
                             return b.bar == 1 && (b.key == QLatin1String("Add") || b.key == QLatin1String("AddLike") ||
                                                   b.key == QLatin1String("DelNull"));
                           }),
            t.end());
  }
  // The mode blocks below run in a fixed order and overwrite each other's flags; moving one
  // changes which buttons a list with several modes shows.
  if (c.authState == 1) {
    SetHidden(t, 1,
              {QStringLiteral("Add"), QStringLiteral("AddLike"), QStringLiteral("Edit"), QStringLiteral("DelNull"),
               QStringLiteral("Delete"), QStringLiteral("Design"), QStringLiteral("Import"), QStringLiteral("Export"),
               QStringLiteral("impSep")},
              true);
    SetHidden(t, 0, {QStringLiteral("ReCode"), QStringLiteral("SearchOrder"), QStringLiteral("PrintPreview")}, true);
    SetHidden(t, 1, {QStringLiteral("Audit")}, false);
  } else if (c.authState == 2) {
    SetHidden(t, 1, {QStringLiteral("Audit")}, false);
  }
  // Runs after the approval state on purpose: with authState 1 and authBatch 1, Audit is first
  // shown and then hidden again, and BatchSubmit takes its role.
  if (c.authBatch == 1) {
    SetHidden(t, 1,
              {QStringLiteral("Audit"), QStringLiteral("First"), QStringLiteral("Pre"), QStringLiteral("Next"),
               QStringLiteral("Last")},
              true);
    SetHidden(t, 0, {QStringLiteral("BatchSubmit")}, false);
  }
  // View-only comes last and wins. It hides Audit and BatchSubmit even if a block above showed
  // them, and brings back PrintPreview and Export, which authState 1 had hidden.
  if (c.browState == 1) {
    SetHidden(t, 1,
              {QStringLiteral("Add"), QStringLiteral("AddLike"), QStringLiteral("Edit"), QStringLiteral("DelNull"),
               QStringLiteral("Audit"), QStringLiteral("Design"), QStringLiteral("Import"), QStringLiteral("impSep")},
              true);
    SetHidden(t, 0, {QStringLiteral("ReCode"), QStringLiteral("SearchOrder"), QStringLiteral("BatchSubmit")}, true);
    SetHidden(t, 0, {QStringLiteral("PrintPreview")}, false);
    SetHidden(t, 1, {QStringLiteral("Export")}, false);
  }
  return t;
}

// The lower-cased key is looked up in three tables: plain commands, commands with a number for the
// window's dispatch, and row moves. "ReCode" gives Command with 1159, "Up" gives GotoPos with the
// word "up", and a key in no table gives None. New keys must be entered in lower case or they are
// not found.
TopAction ButtonAction(const QString& key) {
  const QString k = key.toLower();
  static const QHash<QString, TopCommand> plain{
      {QStringLiteral("zcjt"), TopCommand::Accrue},        {QStringLiteral("add"), TopCommand::Add},
      {QStringLiteral("addlike"), TopCommand::AddLike},    {QStringLiteral("addsame"), TopCommand::AddLike},
      {QStringLiteral("edit"), TopCommand::Edit},          {QStringLiteral("delete"), TopCommand::Delete},
      {QStringLiteral("delnull"), TopCommand::DelNull},    {QStringLiteral("excel"), TopCommand::Export},
      {QStringLiteral("export"), TopCommand::Export},      {QStringLiteral("printpreview"), TopCommand::PrintPreview},
      {QStringLiteral("design"), TopCommand::Design},      {QStringLiteral("find"), TopCommand::Find},
      {QStringLiteral("advsql"), TopCommand::AdvSearch},   {QStringLiteral("advsqlfind"), TopCommand::AdvSearchFind},
      {QStringLiteral("exit"), TopCommand::Exit},          {QStringLiteral("findprojio"), TopCommand::ProjectHistory},
      {QStringLiteral("batchsubmit"), TopCommand::BatchSubmit}};
  static const QHash<QString, int> commands{{QStringLiteral("set"), 1182},
                                            {QStringLiteral("import"), 1076},
                                            {QStringLiteral("searchorder"), 1155},
                                            {QStringLiteral("recode"), 1159}};
  static const QSet<QString> moves{QStringLiteral("first"), QStringLiteral("last"), QStringLiteral("pre"),
                                   QStringLiteral("next"),  QStringLiteral("top"),  QStringLiteral("bottom"),
                                   QStringLiteral("up"),    QStringLiteral("down")};
  if (plain.contains(k)) return {plain.value(k), 0, {}};
  if (commands.contains(k)) return {TopCommand::Command, commands.value(k), {}};
  if (moves.contains(k)) return {TopCommand::GotoPos, 0, k};
  return {};
}

// The order matters: whatever is not caught by a line above the last one counts as a date range,
// with its lower-cased key as the word. A new drop-down item that is no date range needs its own
// line here.
TopAction MenuItemAction(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("exportfield")) return {TopCommand::ExportField, 0, {}};
  // The item exports the same grid as the button: the same rights.
  if (k == QLatin1String("export")) return {TopCommand::Export, 0, {}};
  // Named only to keep these two from falling through to the date range; they yield no command.
  if (k == QLatin1String("exportrpt") || k == QLatin1String("printset")) return {};
  if (k == QLatin1String("advsql")) return {TopCommand::AdvSearch, 0, {}};
  if (k == QLatin1String("findprojio")) return {TopCommand::ProjectHistory, 0, {}};
  if (k == QLatin1String("impgroup")) return {TopCommand::ImportGroup, 0, {}};
  if (k == QLatin1String("imptable")) return {TopCommand::ImportTable, 0, {}};
  if (k.isEmpty()) return {};
  return {TopCommand::DateRange, 0, k};
}

QString ExportRefusal(const ListConfig& c, const QString& userName, const OperDenied& denied) {
  if (c.formName != QLatin1String("dlgCustomer")) return {};
  // The function answers true for "may not", so one denied operation of the three is enough to
  // refuse.
  if (!denied(c.msgID, 7) && !denied(1073, 7) && !denied(1249, 1)) return {};
  return QStringLiteral("用户") + userName + QStringLiteral("需要有操作员管理权限,才能导出数据！") + kAdminTail;
}

QString ImportRefusal(const QString& userName, const OperDenied& denied) {
  if (!denied(1073, 1) && !denied(1249, 1)) return {};
  return QStringLiteral("用户") + userName + QStringLiteral("没有对该操作的权限，只有高级管理员才有此权限！") + kAdminTail;
}

// The checks run from the strongest to the weakest: picker, view-only, tick columns, approval work
// list, then lists without navigation. The first that applies returns; what is left opens the
// record editor or the bill window.
OpenAction DblClickAction(const ListConfig& c, const QString& userName, const QString& columnKey, bool outsideColumns) {
  OpenAction a;
  if (c.hasParent) {
    a.kind = OpenKind::Pick;
    return a;
  }
  // A view-only list opens nothing, except for the user "admin" (in any case) on grid type 5114.
  // Further down, browState 1 can therefore only mean that exception.
  if (c.browState == 1 && !(userName.toLower() == QLatin1String("admin") && c.gridType == 5114)) return a;
  if (c.authBatch == 1) {
    // In a batch list a double click on a tick column, or beside the columns, must not open a
    // record.
    static const QStringList ticks{QStringLiteral("@authpass"), QStringLiteral("@authnopass"),
                                   QStringLiteral("@islock"), QStringLiteral("@authsubmit")};
    if (outsideColumns || ticks.contains(columnKey.toLower())) return a;
  }
  a.msgID = c.msgID == 0 ? 1133 : c.msgID;
  // The default mode, 5 in an approval list and 3 otherwise; the branches below overwrite it where
  // they need another.
  a.mode = c.authState == 1 ? 5 : 3;
  const bool bills = c.cfgTable == QLatin1String("OrderList");
  // A row of the approval work list stands for the record it names: that
  // record opens, in its own record type (the work list has no entry form).
  if (c.authStateZH != 1 && c.tableName.compare(QLatin1String("OA_FlowAuthList"), Qt::CaseInsensitive) == 0) {
    a.kind = c.browState == 1 ? OpenKind::CombinedView : OpenKind::CombinedApprove;
    if (c.browState == 1) a.mode = 1;
    a.reload = c.authState == 1;
    return a;
  }
  // InitEx clears showNav and Init sets it, so this part concerns lists configured through InitEx,
  // unless the flag is changed afterwards.
  if (!c.showNav) {
    if (c.authStateZH == 1) {
      a.kind = OpenKind::CombinedApprove;
      a.mode = 5;
      return a;
    }
    if (c.browState == 1) {
      a.kind = OpenKind::CombinedView;
      a.mode = 1;
      return a;
    }
    a.reload = c.authState == 1;
  }
  // Init empties cfgTable, so only a list configured from OrderList opens the bill window.
  a.kind = bills ? OpenKind::Bill : OpenKind::Record;
  return a;
}

}  // namespace doclist
