/*
 * Holds the rules that a record's content must meet, chosen by the number of its record kind.
 * CheckSubmitAuth guards the submission and CheckFinalAuthFields the last approval; both read the
 * current row of the record set, change no data and tell the user about a refusal themselves, so a
 * caller needs only the bool.
 */
#include "records/FlowChecks.h"

#include <cmath>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "platform/PromptService.h"

namespace records {

namespace {

// Text that is blank or no number becomes 0, so an unfilled field is compared as 0 in the checks
// below.
double Num(const core::Recordset& r, const char* field) { return r.Text(QLatin1String(field)).trimmed().toDouble(); }

const QString kFinishFields = QStringLiteral("不能提交审核，请完善这些字段信息，再重新提交审批！");

}  // namespace

bool CheckSubmitAuth(core::DbTool& db, int dbid, const core::Recordset& r) {
  if (dbid == 5101) {
    const double amount = Num(r, "Amount"), price = Num(r, "Price"), sum = Num(r, "SumP");
    QString message;
    // The allowed difference is 0.1 percent of the sum. For a sum of 1000 that is 1: 10 * 99.95 =
    // 999.5 is close enough, 10 * 99.8 = 998 adds the remark. The remark only extends the
    // question; the user's answer decides.
    if (std::fabs(sum - amount * price) > sum * 0.001) message = QStringLiteral("数量 * 单价 <> 金额 ,相差太大");
    message += QStringLiteral("请确认提交审核部门是否正确，数量 单价 金额 是否吻合，单击确定继续提交！");
    return platform::MsgBox(message, platform::Buttons::OkCancel, platform::Icon::Question) == platform::Ok;
  }
  if (dbid == 5301) {
    const QVariant n = db.Scalar(QStringLiteral("Select Count(*) From Equip_MX Where ObjID = ?"), {r.Int(QStringLiteral("ID"))});
    // A count that could not be read refuses the submission, just like a count that differs from
    // AmountDJ.
    if (!n.isValid() || n.toDouble() != Num(r, "AmountDJ")) {
      platform::Warn(QStringLiteral("登记入库数量跟资产明细数量不一致，请检查确保生产的资产明细数量跟登记数量一致！"));
      return false;
    }
    return true;
  }
  // The findings are collected first, so the user sees them together in one warning. An AmountEx
  // of 0.5 is refused, 1 passes.
  if (dbid == 5303) {
    QString message;
    if (Num(r, "AmountEx") < 1) message = QStringLiteral("出库数量必须大于0！ \n") + kFinishFields;
    const QString in = r.Text(QStringLiteral("InCK"));
    if (in.isEmpty()) message += QStringLiteral("做出库时候，转入仓库等字段不能为空！ \n") + kFinishFields;
    if (r.Text(QStringLiteral("LYType")) == QStringLiteral("调拨出库") && in == r.Text(QStringLiteral("OutCK")))
      message += QStringLiteral("转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！");
    if (!message.isEmpty()) {
      platform::Warn(message);
      return false;
    }
  }
  return true;
}

bool CheckFinalAuthFields(core::DbTool* sys, int dbid, const core::Recordset& r) {
  const QString closing = QStringLiteral("等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！");
  if (dbid == 5101 || dbid == 5106) {
    if (!sys) return true;
    // The field list drives the check: a required code that DBTblField does not list for this kind
    // is not tested, and if the list cannot be read the record passes.
    const core::RecordsetPtr fields =
        sys->OpenRecordset(QStringLiteral("Select * From DBTblField Where ObjID = ? Order By ID"), {dbid});
    QString message = QStringLiteral("资产编码[") + r.Text(QStringLiteral("Code")) + QStringLiteral("]名称[") +
                      r.Text(QStringLiteral("Name")) + QStringLiteral("]  ");
    bool ok = true;
    static const QStringList required{"equiptype1", "equiptype2", "remark2", "emcust1"};
    for (; fields && !fields->Eof(); fields->MoveNext()) {
      if (fields->Text(QStringLiteral("Field")) == QStringLiteral("@备注说明行")) continue;
      const QString code = fields->Text(QStringLiteral("Code"));
      // Only the comparison ignores case; the value is read under the code as it is stored.
      if (required.contains(code.toLower()) && r.Text(code).isEmpty()) {
        ok = false;
        message += QLatin1Char('\n') + fields->Text(QStringLiteral("Title")) + QLatin1Char(',');
      }
    }
    if (!ok) platform::Warn(message + QLatin1Char('\n') + closing);
    return ok;
  }
  if (dbid == 5303 && r.Text(QStringLiteral("InCK")).isEmpty()) {
    platform::Warn(QStringLiteral("转入仓库\n") + closing);
    return false;
  }
  return true;
}

}  // namespace records
