// The writers on a guest bill still being consumed: added consumption
// (增加消费), the registration (更改宾客登记信息) and the deposit (续退押金).

#include "billwindow/DeskWrite.h"

#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/db/UnitOfWork.h"
#include "goods/mdlMtlLookup.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"
#include "rooms/mdlHotelXF.h"

namespace billwindow::desk {

namespace write {

// ---- Header fields -----------------------------------------------------------------

// Why the shown fields' statement changed no row: a goods asked for is gone
// from the catalogue, or the bill was settled.
bool refuseShown(Save& s, const DeskBill& bill, const QString& action, const QStringList& asked) {
  if (!asked.isEmpty()) {
    const std::optional<QString> gone = goods::mdlMtl::FirstGoneGoods(s.db, asked);
    if (!gone) return s.fail();
    if (!gone->isEmpty()) return s.refuse(goods::mdlMtl::GoneGoodsMessage(*gone));
  }
  return s.refuse(bill.word + QStringLiteral(":") + bill.tile.Code + QStringLiteral("已经结账，不能") + action +
                  QStringLiteral("！"));
}

// The guest bill is still being consumed: a bill another desk settled takes
// nothing more. Touching the row holds it to the end of the save, so a
// checkout of the bill waits for this save and then sees what it wrote.
bool stillStaying(Save& s, const DeskBill& bill, const QString& action) {
  if (!s.exec(QStringLiteral("Update Hotel_BKKD Set RZState=RZState Where BillCode=? And RZState=?"),
              {bill.tile.BillCode, word(params::StayWord::Staying)}))
    return false;
  return s.db.RowsAffected() > 0 || refuseShown(s, bill, action, {});
}

// The statement that writes only the header fields the window shows into
// the guest bill, so a deposit or a total another save wrote meanwhile
// stays; only while the bill is still being consumed (stillStaying's test,
// in the same statement). `named`: the codes of the goods the lines to write
// name; the same statement asks the catalogue for them (on a server holding
// them to the end of the save, so a re-code at another desk waits for it and
// carries the lines), and a goods re-coded while the window was open
// changes no row; `asked` receives the codes asked for.
std::optional<core::DbTool::Together> shownFieldsStatement(Save& s, const DeskBill& bill, rooms::clsHotel& work,
                                                          const QStringList& named, QStringList& asked) {
  core::RecordsetPtr scratch = core::OpenNewRows(s.db, QStringLiteral("Hotel_BKKD"));
  if (!scratch || !scratch->AddNew()) return std::nullopt;
  work.Serial(false, *scratch);
  QStringList sets;
  QVariantList values;
  for (const QString& f : bill.headerFields) {
    const QString key = f.toLower();
    // The bill's identity and its money are the writers' own.
    if (key == "id" || key == "billcode" || key == "yjmoney" || key == "totalprice" || key == "totalsumhk" ||
        !scratch->HasField(f) || !core::DbTool::IsValidIdentifier(f))
      continue;
    sets << f + QStringLiteral("=?");
    values << scratch->Field(f);
  }
  scratch->CancelUpdate();
  if (sets.isEmpty()) sets << QStringLiteral("RZState=RZState");
  values << bill.tile.BillCode << word(params::StayWord::Staying);
  QVariantList catalogueValues;
  const QString catalogue = goods::mdlMtl::HeldGoodsSelect(s.db, named, asked, catalogueValues);
  const QString held =
      catalogue.isEmpty() ? QString() : QStringLiteral(" And (Select Count(*) From (%1) g)=?").arg(catalogue);
  values << catalogueValues;
  if (!catalogue.isEmpty()) values << int(asked.size());
  return core::DbTool::Together(
      QStringLiteral("Update Hotel_BKKD Set %1 Where BillCode=? And RZState=?").arg(sets.join(QStringLiteral(", "))) + held,
      values);
}

bool writeShownFields(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QString& action,
                      const QStringList& named) {
  QStringList asked;
  const std::optional<core::DbTool::Together> update = shownFieldsStatement(s, bill, work, named, asked);
  if (!update) return s.fail();
  if (!s.exec(update->sql, update->params)) return false;
  return s.db.RowsAffected() > 0 || refuseShown(s, bill, action, asked);
}

bool writeConsumption(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  // Lines of a goods re-coded (重编, 修改货品) while the window was open would
  // stand under a code no goods has: the bill's first statement asks for them.
  QStringList asked;
  const std::optional<core::DbTool::Together> update =
      shownFieldsStatement(s, bill, work, rooms::mdlHotel::CatalogueCodes(bill.lines), asked);
  if (!update) return s.fail();
  const QString action = QStringLiteral("增加消费");
  rooms::mdlHotel::DeskAdding adding{*update, [&] { refuseShown(s, bill, action, asked); }};
  const goods::Outcome o = rooms::mdlHotel::SaveXFMX(s.session, work, bill.lines, s.lineIds, true, &adding);
  if (adding.check.affected == 0) return false;
  if (!o.ok) {
    s.result.error = o.reason;
    return false;
  }
  return true;
}

// ---- Deposit -----------------------------------------------------------------------

bool writeDeposit(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  if (!stillStaying(s, bill, QStringLiteral("续退押金"))) return false;
  // An empty receipt (no amount, no days) is no deposit movement.
  if (work.YJMoney.isZero() && work.XZDays == 0) return true;
  const bool resave = !bill.savedReceipt.isEmpty() && bill.savedReceipt == work.BillCode;
  if (resave) return HotelAddYJ(s.session, work, bill.tile.BillCode, true) || s.fail();
  // A new receipt takes a code nobody saved.
  const auto draw = [&] { return drawCode(s, bill.kind.listID, kDeposits, bill.kind); };
  QString code = work.BillCode.isEmpty() ? draw() : work.BillCode;
  const params::CodedSave saved =
      params::SaveWithUniqueCode(s.db, kDeposits, QStringLiteral("BillCode"), code, draw, [&](const QString& c) {
        work.BillCode = c;
        return HotelAddYJ(s.session, work, bill.tile.BillCode, false);
      });
  if (!saved.ok) {
    s.result.error = saved.error;
    return false;
  }
  work.BillCode = saved.code;
  return true;
}

}  // namespace write

using write::kDeposits;
using write::kLines;
using write::word;

bool HotelAddYJ(params::AccountSession& session, rooms::clsHotel& work, const QString& relBill, bool resave) {
  core::DbTool& db = session.db();
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return false;
  // Saving the same receipt again replaces its row; nobody else's row under
  // the same code is touched.
  if (resave && !db.Execute(QStringLiteral("Delete From Hotel_YJGL Where BillCode=? And RelBillCode=?"),
                            {work.BillCode, relBill}))
    return false;
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Hotel_YJGL Where 1=-1"));
  if (!rs || !rs->AddNew()) return false;
  work.Serial(false, *rs);
  const qint32 id = dictionaries::mdlIndex::GetNextID(&db, kDeposits);
  if (id == 0) return false;
  rs->SetField(QStringLiteral("ID"), id);
  rs->SetField(QStringLiteral("RelBillCode"), relBill);
  rs->SetField(QStringLiteral("TotalPrice"), QVariant::fromValue(work.YJMoney));
  if (work.SKMode.isEmpty() || work.YJMoney.isNegative()) rs->SetField(QStringLiteral("SKMode"), word(params::PayMode::Cash));
  rs->SetField(QStringLiteral("BillDate"), platform::Now());
  if (!rs->Update()) return false;
  if (!db.Execute(QStringLiteral("Update Hotel_BKKD Set YZDays=YZDays+? Where BillCode=?"), {work.XZDays, relBill}))
    return false;
  core::RecordsetPtr sum =
      db.OpenRecordset(QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?"), {relBill});
  if (!sum) return false;
  const Decimal total = sum->Eof() ? Decimal() : Decimal::FromVariant(sum->Field(0));
  if (!db.Execute(QStringLiteral("Update Hotel_BKKD Set YJMoney=? Where BillCode=?"), {QVariant::fromValue(total), relBill}))
    return false;
  if (!tx.Commit()) return false;
  work.YJMoney = total;
  return true;
}

// A round of drinks is a few lines: numbers for that many go out with the
// adding window's read, so its save need not wait for a draw before it
// writes them. More new lines draw their own.
constexpr int kAddingIdsAhead = 4;

void DrawAddingIdsAhead(params::AccountSession& session, DeskBill& bill) {
  bill.lineIdsAhead.reset();
  if (Op(bill.msgID) != Op::AddConsumption || session.db().engine() != core::Engine::Postgres) return;
  bill.lineIdsAhead = core::DrawIdsAhead(session.db(), kLines, QStringLiteral("ID"), kAddingIdsAhead);
}

}  // namespace billwindow::desk
