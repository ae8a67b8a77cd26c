/*
 * Takes the selected rows of a record grid through permission, template, selection and agreement
 * checks, makes sure they carry a voucher code, and fills a report job with the voucher row and
 * its records. The checks come before the first database write, so a selection they turn down
 * changes nothing. Rows without a code go through BuildEquipVoucher, which runs the quantity
 * recount inside its own transaction; rows that have one are only recounted, in a transaction
 * opened here. The report reads back what was committed, by voucher code.
 */
#include "modules/AssetPrint.h"

#include <QFileInfo>
#include <QStringList>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "grid/FlexGridModel.h"
#include "modules/AssetVoucher.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "records/AssetAmounts.h"
#include "reports/ReportJob.h"

namespace modules {

namespace {

const core::ModuleLog kAssetPrintLog(QStringLiteral("mdlRpt"));
constexpr int kPrintOper = 7;
constexpr int kMostRows = 8;
constexpr int kWarnRows = 6;
const QString kApproved = QStringLiteral("办理审结");
const QString kFixed = QStringLiteral("固定资产");
const QString kStock = QStringLiteral("库存物资");
const QString kDirectForm = QStringLiteral("库存物资直接领用单");

// Shows the text as a warning and yields Refused, so that a failed check is a single return
// statement.
VoucherPrintEnd Refuse(const QString& text) {
  platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Warning);
  return VoucherPrintEnd::Refused;
}

// Only the OK button counts as consent; every other answer is a no.
bool Confirm(const QString& text) {
  return platform::MsgBox(text, platform::Buttons::OkCancel, platform::Icon::Question) == platform::Ok;
}

// One rule of the selection: the rows must agree on the column.
struct SameRule {
  // Looked up in the grid at each use; a rule whose column the grid lacks is skipped.
  const char* key;
  // Points at a local of PrintPreviewGrid that holds the value to agree with. While it is empty
  // there is nothing to compare, and the row passes.
  QString* remembered;
  // False keeps the remembered value as the approval loop left it. For ZCIOType that is the last
  // row's value with grid type 5101 and empty text otherwise, so the rule acts for 5101 alone.
  bool update;
  QString message;
};

}  // namespace

// An unlisted type gives two empty names: BuildEquipVoucher then refuses the empty source, and the
// header and detail queries are skipped.
VoucherSource VoucherSourceOf(int gridType) {
  switch (gridType) {
    case 5101:
    case 5106:
      return {QStringLiteral("EquipMent"), QStringLiteral("v_EquipMentEx")};
    case 5102:
    case 5103:
      return {QStringLiteral("Equip_ZCIO"), QStringLiteral("v_Equip_ZCIO")};
    case 5105:
      return {QStringLiteral("Equip_ZCCZ"), QStringLiteral("v_Equip_ZCCZ")};
    case 5107:
      return {QStringLiteral("Equip_ZCBG"), QStringLiteral("v_Equip_ZCBG")};
    case 6094:
      return {QStringLiteral("Equip_FS"), QStringLiteral("Equip_FS")};
    default:
      return {};
  }
}

// Cancelled does not mean that nothing was written: in export mode the file name is asked for
// last, and by then a new voucher is committed and its code stays in the records and the grid.
VoucherPrintEnd PrintPreviewGrid(core::DbTool& db, core::DbTool& sys, grid::FlexGridModel& grid,
                                 const VoucherPrintRequest& request) {
  const int gridType = request.gridType;
  if (params::mdlSystem::IsOperDeniedMsg(request.permId, kPrintOper)) return VoucherPrintEnd::Refused;
  // The template first, so that nothing is asked or written for a form that cannot be shown.
  if (!QFileInfo(request.templatePath).isFile())
    return Refuse(QStringLiteral("报表文件[") + request.templatePath +
                  QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));

  reports::ReportJob job(request.templatePath);
  job.SetSources(&sys, &db);
  // Design mode leaves here because it needs no selection, voucher or recordset. Every outcome but
  // Failed counts as Done.
  if (request.mode == 1) return job.Design().outcome == reports::JobOutcome::Failed ? VoucherPrintEnd::Failed
                                                                                     : VoucherPrintEnd::Done;

  const int selected = grid.SelectedRows();
  if (!Confirm(QStringLiteral("请确认是打印单挑还是打印多条，如果打印多条，可以选中多条,单页每次打印最多8条，确信打印吗？")))
    return VoucherPrintEnd::Cancelled;
  // Six rows bring one question, seven or eight bring two, and nine or more bring two questions
  // and then the refusal below.
  if (selected > kWarnRows &&
      !Confirm(QStringLiteral("选中超过6条记录，可能导致一页无法打印，请选中不要超过6条记录,确信要打印吗?")))
    return VoucherPrintEnd::Cancelled;
  if (selected > kMostRows) {
    platform::MsgBox(QStringLiteral("选中超过8条记录，请选中不要超过8条记录!"), platform::Buttons::Ok,
                     platform::Icon::Information);
    return VoucherPrintEnd::Refused;
  }
  // Ends without a further message. The code below relies on at least one selected row.
  if (selected == 0) return VoucherPrintEnd::Cancelled;

  const auto col = [&](const char* key) { return grid.ColIndex(QLatin1String(key)); };
  const int idCol = col("ID");
  const int authCol = col("AuthStatus");
  const int kindCol = col("EquipType");
  const int ioCol = col("ZCIOType");
  const int codeCol = col("CWCode");
  // Types 5107 and 6094 print without final approval, so their grids need no AuthStatus column.
  const bool approvalNeeded = gridType != 5107 && gridType != 6094;
  const auto missing = [&](const QString& key) {
    kAssetPrintLog.Error(QStringLiteral("PrintPreviewGrid"), key, QStringLiteral("column missing"));
    return VoucherPrintEnd::Failed;
  };
  // A negative index means the grid has no such column. ID is needed for every type, the next two
  // only where a check reads them; the other columns are optional, and CWCode is demanded later if
  // a voucher has to be built.
  if (idCol < 0) return missing(QStringLiteral("ID"));
  if (approvalNeeded && authCol < 0) return missing(QStringLiteral("AuthStatus"));
  if (gridType == 5101 && kindCol < 0) return missing(QStringLiteral("EquipType"));

  QString kind, io, dept, subj, acct, src, code;
  // The template's file name, without folder and last extension, tells which form is printed, and
  // the checks for type 5101 depend on it.
  const QString base = QFileInfo(request.templatePath).completeBaseName();
  QList<int> rows;
  for (int n = 0; n < selected; ++n) rows << grid.SelectedRow(n);

  // Every row is checked for approval; the rest is for type 5101. There kind and io keep the last
  // row's values, which are the starting point of the agreement rules below.
  for (const int r : rows) {
    if (approvalNeeded && grid.TextMatrix(r, authCol) != kApproved)
      return Refuse(QStringLiteral("还未通过最后审批，暂时不能打印！"));
    if (gridType != 5101) continue;
    kind = grid.TextMatrix(r, kindCol);
    if (ioCol < 0) continue;
    io = grid.TextMatrix(r, ioCol);
    if (base == kDirectForm && io != QStringLiteral("直接领用"))
      return Refuse(QStringLiteral("资产明细这里只能打印库存物资直接领用单，出入库状态为【直接领用】才能打印！"));
    if (base == kDirectForm && kind == kFixed)
      return Refuse(QStringLiteral("库存物资才能打印库存物资直接领用单，资产类型必须为【固定资产】，请在右上角选择固定资产减少报表！"));
    if (base.contains(kFixed) && kind == kStock)
      return Refuse(QStringLiteral("库存物资只能选择库存物资直接领用单，资产类型必须为【固定资产】，请在右上角选择固定资产减少报表！"));
  }

  // The order matters for the user: the first rule a row breaks decides the message.
  const SameRule rules[] = {
      {"EquipType", &kind, true, QStringLiteral("选定的包含库存物资和固定资产，不能混合在一起打印！")},
      {"DepartMent", &dept, true, QStringLiteral("必须是同一个部门才能在一起打印，不同部门的不能混合在一起打印！")},
      {"ZCIOType", &io, false, QStringLiteral("选定的库存物资必须是都是直接领用或者都是入库的，不能混合在一起打印！")},
      {"LBSubject", &subj, true, QStringLiteral("选定的库存物资列报经费科目必须一致才能一起打印！")},
      {"AccountType", &acct, true, QStringLiteral("选定的库存物资经费管理部门必须一致才能一起打印！")},
      {"EquipAddType", &src, true, QStringLiteral("选定的库存物资资产来源必须一致才能一起打印！")},
  };
  QList<qint64> ids;
  for (int i = 0; i < rows.size(); ++i) {
    const int r = rows[i];
    for (const SameRule& rule : rules) {
      const int c = col(rule.key);
      if (c < 0) continue;
      const QString v = grid.TextMatrix(r, c);
      // With departments A, A, B the first row sets A, the second passes and the third is refused.
      if (!rule.remembered->isEmpty() && *rule.remembered != v) return Refuse(rule.message);
      if (rule.update) *rule.remembered = v;
      // Type 5101 also refuses an empty AccountType, which the comparison alone would let through
      // on the first row.
      if (rule.remembered == &acct && gridType == 5101 && acct.isEmpty())
        return Refuse(QStringLiteral("选定的库存物资经费管理部门不能为空，为空则不能打印！"));
    }
    if (codeCol >= 0) {
      // Rows with and without a voucher never share a form: the rows without
      // one would be missing from the voucher's detail lines.
      const QString v = grid.TextMatrix(r, codeCol);
      // An empty code is a value to agree on like any other: two empty codes pass, an empty one
      // and "120" do not. The first row is exempt because code still holds its empty initial text.
      if (i > 0 && v != code)
        return Refuse(QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[") + code +
                      QLatin1Char(',') + v + QLatin1Char(']'));
      code = v;
    }
    bool ok = false;
    const qint64 id = grid.TextMatrix(r, idCol).toLongLong(&ok);
    // Stops before any write, since these ids choose the records that are summed and stamped.
    if (!ok) {
      kAssetPrintLog.Error(QStringLiteral("PrintPreviewGrid"), grid.TextMatrix(r, idCol), QStringLiteral("ID not a number"));
      return VoucherPrintEnd::Failed;
    }
    ids << id;
  }

  const VoucherSource source = VoucherSourceOf(gridType);
  // The assets' quantities count the vouchered records: recounted with the
  // voucher, so a failed recount leaves no voucher behind.
  QList<qint64> assets;
  // Without an ObjID column the list stays empty and the recount succeeds at once. Text that is no
  // number converts to 0 and is dropped; an asset on two rows is listed twice.
  if (const int objCol = col("ObjID"); objCol >= 0)
    for (const int r : rows)
      if (const qint64 obj = grid.TextMatrix(r, objCol).toLongLong(); obj > 0) assets << obj;
  // Works on the connection it is given, so that BuildEquipVoucher can run it inside the open
  // transaction. The first failing asset ends it.
  const auto recount = [&](core::DbTool& account) {
    for (const qint64 asset : assets)
      if (!records::CalcEquipSBAmount(account, asset, gridType, 0)) return false;
    return true;
  };
  // All rows agree on the code by now, so this one test decides for the whole selection.
  if (code.isEmpty()) {
    if (codeCol < 0) return missing(QStringLiteral("CWCode"));
    code = BuildEquipVoucher(db, sys, gridType, source.detail, source.table, ids, request.billMan, recount);
    // Nothing was written: the rows keep their codes and nothing is shown.
    if (code.isEmpty()) {
      kAssetPrintLog.Error(QStringLiteral("PrintPreviewGrid"), source.table, QStringLiteral("no voucher built"));
      return VoucherPrintEnd::Failed;
    }
    // The cells are filled only after the voucher is committed. Printing the same rows again then
    // takes the other branch and makes no second voucher.
    for (const int r : rows) grid.setTextMatrix(r, codeCol, code);
  } else {
    core::ScopedTransaction tx(db);
    if (!tx.ok() || !recount(db) || !tx.Commit()) {
      kAssetPrintLog.Error(QStringLiteral("PrintPreviewGrid"), db.LastSql(), db.LastError());
      return VoucherPrintEnd::Failed;
    }
  }

  core::RecordsetPtr header, detail;
  if (!source.table.isEmpty() && !code.isEmpty()) {
    // Both queries go by the voucher code, not by the selection: selecting one of five records
    // vouchered together prints all five.
    header = db.OpenRecordset(QStringLiteral("Select * From Equip_LSM Where CWCode = ?"), {code});
    // Gives the detail lines of type 6094 an AmountDJ column, computed from their AmountEx.
    const QString extra = gridType == 6094 ? QStringLiteral(", AmountEx*1 As AmountDJ") : QString();
    detail = db.OpenRecordset(QStringLiteral("Select *%1 From %2 Where CWCode = ? Order By DepartMent, LBSubject")
                                  .arg(extra, core::DbTool::QuoteIdentifier(source.detail)),
                              {code});
    if (!header || !detail) {
      kAssetPrintLog.Error(QStringLiteral("PrintPreviewGrid"), db.LastSql(), db.LastError());
      return VoucherPrintEnd::Failed;
    }
  }
  job.SetRecordsets(header, detail ? detail : header);
  reports::JobResult result;
  // Mode 1 has already returned. The direct flag counts in mode 0 only, and an unknown mode shows
  // the preview.
  switch (request.mode) {
    case 0:
      result = request.direct ? job.Print() : job.Preview();
      break;
    case 2: {
      const QString file = core::mdlFile::ShowSaveFileDialog(QString(), QStringLiteral("xls"));
      if (file.isEmpty()) return VoucherPrintEnd::Cancelled;
      result = job.Export(file);
      break;
    }
    default:
      result = job.Preview();
      break;
  }
  if (result.outcome == reports::JobOutcome::Failed) {
    kAssetPrintLog.Error(QStringLiteral("PrintPreviewGrid"), request.templatePath, result.error);
    return VoucherPrintEnd::Failed;
  }
  return VoucherPrintEnd::Done;
}

}  // namespace modules
