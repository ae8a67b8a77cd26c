#include "rooms/LineWriter.h"

#include <map>
#include <vector>

#include <QSet>
#include <QStringList>

#include "bills/Namings.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/mdlMtlStock.h"
#include "params/AccountSession.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "rooms/RoomCharging.h"

namespace rooms::mdlHotel {

namespace {

const QString kLineRows = QStringLiteral("Hotel_XFMX");

// The columns that say what a line is worth or what it takes out of stock
// (lower case): the goods, the quantity, the prices and sums, the
// warehouse, the kind, the refund's mark, the bill it belongs to.
bool movesMoneyOrStock(const QString& column) {
  static const QSet<QString> columns{
      QStringLiteral("clcode"),  QStringLiteral("amount"),    QStringLiteral("price"),   QStringLiteral("originprice"),
      QStringLiteral("cjprice"), QStringLiteral("agio"),      QStringLiteral("sump"),    QStringLiteral("cess"),
      QStringLiteral("sumcess"), QStringLiteral("sumpex"),    QStringLiteral("costprice"), QStringLiteral("ckname"),
      QStringLiteral("tdflag"),  QStringLiteral("mtltype"),   QStringLiteral("isroom"),  QStringLiteral("editflag"),
      QStringLiteral("iotype"),  QStringLiteral("billcode"),  QStringLiteral("id"),      QStringLiteral("orderno")};
  return columns.contains(column.toLower());
}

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
  // The goods and warehouses whose stock the lines written moved, each
  // once, by warehouse; the bills whose lines changed what they are worth.
  std::map<QString, std::vector<goods::clsMtl>> moved;
  QStringList bills;

  core::DbTool& db() { return session.db(); }
  bool fail() {
    if (error.isEmpty()) error = db().LastError();
    return false;
  }
  bool refuse(const QString& why) {
    refusal = why;
    return false;
  }

  // A line of that goods, kind and warehouse moved stock (a timed line, a
  // room's charge and a refunded line move none, but a line that left the
  // refund's mark or its kind did: the caller passes what the row held).
  void noteStock(const QString& code, const QString& warehouse, int mtlType, int isRoom) {
    goods::clsMtl pair;
    pair.Code = code;
    pair.MtlType = mtlType;
    pair.IsRoom = isRoom;
    if (code.trimmed().isEmpty() || isRoom != 0 || IsTimedLine(pair)) return;
    std::vector<goods::clsMtl>& in = moved[warehouse];
    for (const goods::clsMtl& m : in)
      if (m.Code == code) return;
    in.push_back(pair);
  }
  void noteBill(const QString& billCode) {
    if (!billCode.isEmpty() && !bills.contains(billCode)) bills << billCode;
  }

  // The line's row under the bill: rewritten in place (stored; the stock it
  // named before moves too) or appended under a new ID, which the line
  // takes.
  bool putRow(goods::clsMtl& line, bool stored, int orderNo, const QString& billCode, const QVariant& stopDate) {
    core::RecordsetPtr rs = stored ? db().OpenRecordset(QStringLiteral("Select * From Hotel_XFMX Where ID=?"), {line.ID})
                                   : db().OpenRecordset(QStringLiteral("Select * From Hotel_XFMX Where 1=-1"));
    if (!rs || (stored && rs->Eof())) return fail();
    if (stored) {
      noteStock(rs->Text(QStringLiteral("CLCode")), rs->Text(QStringLiteral("CKName")),
                int(rs->Int(QStringLiteral("MtlType"))), int(rs->Int(QStringLiteral("IsRoom"))));
      noteBill(rs->Text(QStringLiteral("BillCode")));
    } else {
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
    if (!rs->Update()) return fail();
    if (line.TDFlag == 0) noteStock(line.Code, line.CKName, line.MtlType, line.IsRoom);
    noteBill(billCode);
    return true;
  }
};

LineWriter::LineWriter(params::AccountSession& session, LineRoad road)
    : d_(new Impl{session, road, {}, {}, {}, {}}) {}

LineWriter::~LineWriter() = default;

const QString& LineWriter::Refusal() const { return d_->refusal; }
const QString& LineWriter::Error() const { return d_->error; }

bool LineWriter::Rewrite(goods::clsMtl& line, int orderNo, const QString& billCode, const QVariant& stopDate) {
  return d_->putRow(line, true, orderNo, billCode, stopDate);
}

bool LineWriter::Reprice(const goods::clsMtl& shown) {
  goods::clsMtl line = shown;  // its price rules read as they compute
  core::DbTool& db = d_->db();
  if (!db.Execute(QStringLiteral("Update Hotel_XFMX Set StopJS=1, Amount=?, Agio=?, OriginPrice=?, CJPrice=?, Price=?, "
                                 "SumP=? Where ID=? And CLCode=? And BillCode=?"),
                  {QVariant::fromValue(line.Amount()), QVariant::fromValue(line.Agio()),
                   QVariant::fromValue(line.OriginPrice()), QVariant::fromValue(line.CJPrice()),
                   QVariant::fromValue(line.Price()), QVariant::fromValue(line.SumP()), line.ID, line.Code,
                   line.BillCode}))
    return d_->fail();
  if (db.RowsAffected() == 0) return true;
  // Its quantity leaves the warehouse it was sold from.
  if (line.TDFlag == 0) d_->noteStock(line.Code, line.CKName, line.MtlType, line.IsRoom);
  d_->noteBill(line.BillCode);
  return true;
}

bool LineWriter::SetCell(qint64 id, const QString& column, const QVariant& value) {
  if (!core::DbTool::IsValidIdentifier(column)) {
    d_->error = QStringLiteral("bad line column: ") + column;
    return false;
  }
  const bool valued = movesMoneyOrStock(column);
  // A settled bill's line keeps what it was settled at: its settlement, the
  // stock and the sales count it so.
  if (valued && d_->road == LineRoad::SettledBill)
    return d_->refuse(QStringLiteral("该账单已经结账，不能修改消费的数量、单价、金额或项目！"));
  core::DbTool& db = d_->db();
  core::RecordsetPtr was = db.OpenRecordset(
      QStringLiteral("Select CLCode, CKName, MtlType, IsRoom, TDFlag, BillCode From Hotel_XFMX Where ID=?"), {id});
  if (!was) return d_->fail();
  if (was->Eof()) {
    d_->error = QStringLiteral("line %1 not found").arg(id);
    return false;
  }
  if (!db.Execute(QStringLiteral("Update Hotel_XFMX Set %1=? Where ID=?").arg(column), {value, id})) return d_->fail();
  // A cell that names a record (a service line's technician) names one that
  // exists: the books keep no line under a record nobody has. The caller
  // rolls the write back.
  if (const QString missing = bills::MissingNamedRecord(db, QStringLiteral("Hotel_XFMX"), column, id); !missing.isEmpty())
    return d_->refuse(missing);
  if (!valued) return true;
  // What it moved before and what it moves now.
  const auto noteRow = [&](core::Recordset& rs) {
    if (rs.Int(QStringLiteral("TDFlag")) == 0)
      d_->noteStock(rs.Text(QStringLiteral("CLCode")), rs.Text(QStringLiteral("CKName")), int(rs.Int(QStringLiteral("MtlType"))),
                    int(rs.Int(QStringLiteral("IsRoom"))));
    d_->noteBill(rs.Text(QStringLiteral("BillCode")));
  };
  noteRow(*was);
  core::RecordsetPtr now = db.OpenRecordset(
      QStringLiteral("Select CLCode, CKName, MtlType, IsRoom, TDFlag, BillCode From Hotel_XFMX Where ID=?"), {id});
  if (!now || now->Eof()) return d_->fail();
  noteRow(*now);
  return true;
}

bool LineWriter::Append(const goods::clsMtl& line, int orderNo, const QString& billCode) {
  goods::clsMtl row = line;
  row.StopJS = 1;
  row.PrintFlag = 0;
  return d_->putRow(row, false, orderNo, billCode, {});
}

bool LineWriter::MarkRefund(const goods::clsMtl& line, bool* marked) {
  if (marked) *marked = false;
  if (line.TDFlag == 0 || line.ID <= 0) return true;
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
  // A refunded goods line leaves the stock with its refund's copy.
  d_->noteStock(line.Code, line.CKName, line.MtlType, line.IsRoom);
  return true;
}

bool LineWriter::Finish(bool totals) {
  if (!d_->refusal.isEmpty()) return false;
  const goods::SessionScope inSession(d_->session);
  for (auto& [warehouse, lines] : d_->moved) {
    std::vector<goods::clsMtl*> refs;
    for (goods::clsMtl& l : lines) refs.push_back(&l);
    if (!goods::mdlMtl::RefreshStockCaches(warehouse, refs, {})) return d_->fail();
  }
  d_->moved.clear();
  if (totals && !d_->bills.isEmpty()) {
    const charging::Step s = charging::WriteTotals(d_->db(), charging::Bills(d_->bills));
    if (!s.ok) {
      d_->error = s.error;
      return false;
    }
  }
  d_->bills.clear();
  return true;
}

}  // namespace rooms::mdlHotel
