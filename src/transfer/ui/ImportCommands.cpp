/*
 * Routes an import request from a grid window to one of two paths. Whole-table requests open a
 * copy of a chosen database file and append its rows to the account set, while every other mode
 * goes through one shared import dialog. That dialog is held in a static guarded pointer, so it is
 * set up again while it exists and created anew once it has been closed. The dialog path only
 * prepares and shows; the reading and writing happen after the user acts there.
 */
#include "transfer/ui/ImportCommands.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>

#include "bills/CopiedRecords.h"
#include "bills/mdlJxcLog.h"
#include "core/WaitCursor.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "core/ui/ModalDialog.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "transfer/TableCopy.h"
#include "transfer/ui/dlgImpData.h"

namespace transfer::ui {

namespace {

// Closing the dialog deletes it, which turns this pointer null. A dialog that is only hidden stays
// here and is reused by the next request.
QPointer<dlgImpData>& LoadedImportDialog() {
  static QPointer<dlgImpData> dialog;
  return dialog;
}

}  // namespace

// Lists the first 20 entries, then the total: 25 renamed codes give 20 lines and a last line with
// 25, while exactly 20 give no total line.
QString RenamedCodesText(const QStringList& renamed) {
  constexpr int kListed = 20;
  QString text = QStringLiteral("导入完成。以下编号在本帐套中已被占用，导入时加上了后缀：");
  for (int i = 0; i < renamed.size() && i < kListed; ++i) text += QLatin1Char('\n') + renamed[i];
  if (renamed.size() > kListed) text += QStringLiteral("\n……共%1个").arg(renamed.size());
  return text;
}

dlgImpData* ProcImport(const grid::GridImportRequest& r, core::DbTool* accountSet) {
  // Importing records into a list is a batch change: operation 6 of its right.
  if (r.mode == grid::GridImportRequest::Mode::Records && r.msgID != 0 &&
      params::mdlSystem::IsOperDenied(r.msgID, 6)) {
    platform::MsgBox(params::mdlSystem::ExecDeniedMessage(r.caption, QStringLiteral("批量导入数据")),
                     platform::Buttons::Ok, platform::Icon::Warning);
    return nullptr;
  }
  QPointer<dlgImpData>& d = LoadedImportDialog();
  // Matters only when the dialog is created: a reused one keeps its first owner, whichever window
  // asks now.
  QWidget* owner = r.window ? r.window->window() : nullptr;
  if (!d) {
    d = new dlgImpData(owner);
    d->setAttribute(Qt::WA_DeleteOnClose);
  }
  switch (r.mode) {
    case grid::GridImportRequest::Mode::Property:
      d->InitProp(r.window, accountSet, r.parentID, r.gridType, r.parentTable, r.table, r.caption, r.imported);
      break;
    case grid::GridImportRequest::Mode::Tree:
      d->InitTree(r.window, accountSet, r.parentID, r.gridType, r.table, r.caption);
      break;
    case grid::GridImportRequest::Mode::Lines:
      d->InitEx(r.window, r.grid, r.gridType, r.table, r.parentID, r.linesImported, r.handField, r.handFieldCaption,
                r.takeRows);
      d->SetLinesWritable(r.linesWritable);
      break;
    default:
      d->Init(r.window, accountSet, r.parentID, r.gridType, r.groupTable, r.table, r.caption, r.imported, r.grid);
      // Must follow Init, which rebuilds the field list that LeaveOut then thins out.
      if (r.computed) d->LeaveOut(r.computed);
      d->SetRecordRules(r.recordRules);
  }
  // A modal window blocks input to a plain window shown beside it, so the dialog must then run
  // modally too. If it is itself the active modal window, raising it is enough.
  if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != d) {
    core::Modal::Exec(*d);
  } else {
    d->show();
    d->raise();
  }
  return d;
}

void ProcImportTable(const grid::GridImportRequest& r, core::DbTool* accountSet) {
  if (!accountSet) return;
  const QString path = core::mdlFile::ShowOpenFileDialog({}, QStringLiteral("accountset"));
  if (path.isEmpty()) return;
  // Declared before source and so destroyed after it: the folder holding the copy is removed only
  // once the connection object is gone, on the early returns as well.
  QTemporaryDir work;
  core::DbTool source;
  QString why;
  if (!work.isValid() || !OpenDatabaseFileCopy(path, work.path(), source, &why)) {
    platform::MsgBox(why.isEmpty() ? QStringLiteral("不是有效的数据库文件，无法导入！") : why, platform::Buttons::Ok);
    return;
  }
  // A TableGroup request without a group table counts as a plain table import: no confirmation is
  // asked and an empty group name is passed on.
  const bool withGroup = r.mode == grid::GridImportRequest::Mode::TableGroup && !r.groupTable.isEmpty();
  // Recorded before the question: the attempt is the user's action.
  bills::mdlJxc::AddLogInfoEx(*accountSet, QStringLiteral("ProcImportTable"), QStringLiteral("导入操作"),
                              QStringLiteral("导入") + (withGroup ? r.groupTable : QString()) + QLatin1Char('|') + r.table, 0);
  if (withGroup &&
      platform::MsgBox(QStringLiteral("此次导入操作将删除现有的左边分组信息和主表信息,操作是不可逆的，"
                                      "建议先备份数据库之后再执行此操作,单击确定开始导入！"),
                       platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
    return;
  std::optional<AppendResult> result;
  {
    const core::WaitCursor wait;
    // Copied records that keep running totals (members, vendors, customers)
    // keep what they had there: an opening row holds what their copied rows
    // do not.
    AppendedRows appended;
    if (const std::optional<bills::RecordKind> kind = bills::KindOfTable(r.table); kind && bills::InfoOf(*kind).keepsTotals)
      appended = [kind](core::DbTool& target, const QList<qint64>& ids) {
        return bills::OpenCopiedRecords(target, *kind, ids, platform::Now(), params::gUserName);
      };
    result = AppendTableGroup(source, *accountSet, {withGroup ? r.groupTable : QString(), r.table, r.propTables}, &why,
                              appended);
  }
  source.Close();
  // An empty result means failure; why then holds the reason for both the log and the message.
  if (!result) {
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlIO"), QStringLiteral("ProcImportTable"), path, why);
    platform::MsgBox(QStringLiteral("导入失败，没有导入任何记录：") + why, platform::Buttons::Ok, platform::Icon::Critical);
    return;
  }
  if (r.imported) r.imported(result->rowIds);
  if (!result->renamed.isEmpty()) platform::MsgBox(RenamedCodesText(result->renamed), platform::Buttons::Ok);
}

void RunGridImport(const grid::GridImportRequest& request, core::DbTool* accountSet) {
  if (request.mode == grid::GridImportRequest::Mode::TableGroup || request.mode == grid::GridImportRequest::Mode::Table)
    ProcImportTable(request, accountSet);
  else ProcImport(request, accountSet);
}

}  // namespace transfer::ui
