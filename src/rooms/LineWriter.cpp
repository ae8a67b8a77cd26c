#include "rooms/LineWriter.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/mdlMtlStock.h"
#include "params/AccountSession.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"

namespace rooms::mdlHotel {

namespace {

const QString kLineRows = QStringLiteral("Hotel_XFMX");

}  // namespace

bool IsTimedLine(const goods::clsMtl& line) {
  using goods::LineKind;
  return line.IsKind(LineKind::Service) || line.IsKind(LineKind::Room) || line.IsKind(LineKind::RoomCharge);
}

struct LineWriter::Impl {
  params::AccountSession& session;
  LineRoad road;
  QString refusal;
  QString error;

  core::DbTool& db() { return session.db(); }
  bool fail() {
    if (error.isEmpty()) error = db().LastError();
    return false;
  }

  // The line's row under the bill: rewritten in place (stored) or appended
  // under a new ID, which the line takes.
  bool putRow(goods::clsMtl& line, bool stored, int orderNo, const QString& billCode, const QVariant& stopDate) {
    core::RecordsetPtr rs = stored ? db().OpenRecordset(QStringLiteral("Select * From Hotel_XFMX Where ID=?"), {line.ID})
                                   : db().OpenRecordset(QStringLiteral("Select * From Hotel_XFMX Where 1=-1"));
    if (!rs || (stored && rs->Eof())) return fail();
    if (!stored) {
      if (!rs->AddNew()) return fail();
      line.ID = dictionaries::mdlIndex::GetNextID(&db(), kLineRows);
      if (line.ID == 0) return fail();
    }
    line.BillCode = billCode;
    line.BillMan = session.user().name;
    line.CKName = params::gDftCK;
    line.OrderNo = orderNo;
    line.Serial(false, *rs);
    if (stopDate.isValid() && !stopDate.isNull()) rs->SetField(QStringLiteral("StopDate"), stopDate);
    return rs->Update() || fail();
  }
};

LineWriter::LineWriter(params::AccountSession& session, LineRoad road) : d_(new Impl{session, road, {}, {}}) {}

LineWriter::~LineWriter() = default;

const QString& LineWriter::Refusal() const { return d_->refusal; }
const QString& LineWriter::Error() const { return d_->error; }

bool LineWriter::Rewrite(goods::clsMtl& line, int orderNo, const QString& billCode, const QVariant& stopDate) {
  return d_->putRow(line, true, orderNo, billCode, stopDate);
}

bool LineWriter::Reprice(const goods::clsMtl& shown) {
  goods::clsMtl line = shown;  // its price rules read as they compute
  return d_->db().Execute(QStringLiteral("Update Hotel_XFMX Set StopJS=1, Amount=?, Agio=?, OriginPrice=?, CJPrice=?, "
                                         "Price=?, SumP=? Where ID=? And CLCode=? And BillCode=?"),
                          {QVariant::fromValue(line.Amount()), QVariant::fromValue(line.Agio()),
                           QVariant::fromValue(line.OriginPrice()), QVariant::fromValue(line.CJPrice()),
                           QVariant::fromValue(line.Price()), QVariant::fromValue(line.SumP()), line.ID, line.Code,
                           line.BillCode}) ||
         d_->fail();
}

bool LineWriter::SetCell(qint64 id, const QString& column, const QVariant& value) {
  if (!core::DbTool::IsValidIdentifier(column)) {
    d_->error = QStringLiteral("bad line column: ") + column;
    return false;
  }
  core::DbTool& db = d_->db();
  if (!db.Execute(QStringLiteral("Update Hotel_XFMX Set %1=? Where ID=?").arg(column), {value, id})) return d_->fail();
  if (db.RowsAffected() == 0) {
    d_->error = QStringLiteral("line %1 not found").arg(id);
    return false;
  }
  return true;
}

bool LineWriter::Append(const goods::clsMtl& line, int orderNo, const QString& billCode) {
  const goods::SessionScope inSession(d_->session);
  goods::clsMtl row = line;
  row.StopJS = 1;
  row.PrintFlag = 0;
  if (!d_->putRow(row, false, orderNo, billCode, {})) return false;
  return IsTimedLine(row) || goods::mdlMtl::RefreshStockCache(params::gDftCK, row) || d_->fail();
}

bool LineWriter::MarkRefund(const goods::clsMtl& line, bool* marked) {
  if (marked) *marked = false;
  if (line.TDFlag == 0 || line.ID <= 0) return true;
  const goods::SessionScope inSession(d_->session);
  core::DbTool& db = d_->db();
  QString sql = QStringLiteral("Update Hotel_XFMX Set TDFlag=?, Remark=?");
  QVariantList values{line.TDFlag, line.Remark};
  // A refunded timed line charges no more from now on.
  if (IsTimedLine(line) && line.StopJS == 1) {
    sql += QStringLiteral(", StopJS=1, StopDate=Case When StopJS=1 Then StopDate Else ? End");
    values << platform::Now();
  }
  values << line.ID;
  if (!db.Execute(sql + QStringLiteral(" Where ID=? And (TDFlag Is Null Or TDFlag=0)"), values)) return d_->fail();
  if (db.RowsAffected() == 0) return true;
  if (marked) *marked = true;
  if (IsTimedLine(line)) return true;
  goods::clsMtl moved = line;
  return goods::mdlMtl::RefreshStockCache(line.CKName, moved) || d_->fail();
}

bool LineWriter::Finish(bool totals) {
  Q_UNUSED(totals);
  return true;
}

}  // namespace rooms::mdlHotel
