/*
 * Opens an account set in a temporary folder, makes it the current one through the globals, and
 * writes bills, lines and desk money as groups of rows that agree with each other. open() has to
 * succeed before session() or tune() is used, since both dereference the session it builds.
 * openBill() and deskMoney() finish their bills through addLine(), whose complete default row
 * callers override by column. The row writers stop at the first statement that fails and undo
 * nothing themselves. On destruction the books are checked on the same connection, so what a test
 * leaves behind has to add up.
 */
#include "rooms/helpers/RoomsTestDb.h"

#include <QDir>
#include <QStringList>

#include "params/SettleWords.h"
#include "core/DbGlobals.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"
#include "support/ShippedDb.h"
#include "support/BooksCheck.h"

namespace roomstest {

// Year and month are fixed, so At(12, 14) is 2026-12-12 14:00.
QDateTime At(int day, int hour, int minute) { return QDateTime(QDate(2026, 12, day), QTime(hour, minute, 0)); }

params::ChargingRules DefaultRules() {
  params::ChargingRules r;
  r.txtJF = {QStringLiteral("06:00"), QStringLiteral("12:00"), QStringLiteral("18:00"),
             QStringLiteral("30"),    QStringLiteral("1"),     QStringLiteral("6"),
             QStringLiteral("00:00"), QStringLiteral("5"),     QStringLiteral("0")};
  r.chkJF = {1, 1, 1, 1};
  r.HourMinutes = 50;
  return r;
}

// The connection object exists from here on but is opened only by open().
Desk::Desk() : clock_(At(12, 9, 0)), db_(std::make_shared<core::DbTool>()) {}

Desk::~Desk() {
  // db_ is set from construction, so the check also runs after an open() that failed.
  if (db_) testsupport::CheckBooksAtEnd(*db_);
  // Cleared only while it still points to this desk, so a desk opened later keeps its own.
  // Dropping this reference lets db_ go before dir_, because members are destroyed in reverse
  // order of declaration.
  if (core::gDbAdo == db_) core::gDbAdo.reset();
}

bool Desk::open(int engine) {
  // Counts across all desks of the process, so a second open() on one desk also gets a new folder.
  static int n = 0;
  const QString folder = dir_.path() + QStringLiteral("/d%1").arg(++n);
  QDir().mkpath(folder);
  // On failure error_ holds the reason, and neither the globals nor the session have been touched.
  if (!testsupport::OpenShippedDb(*db_, engine, folder, QStringLiteral("tmptv"), &error_)) return false;
  core::gDbAdo = db_;
  core::gDBVer = 18;
  params::gUserName = QStringLiteral("张三");
  params::AccountSession::Parts parts;
  parts.user.name = params::gUserName;
  parts.user.loginID = 1;
  parts.params.charging = DefaultRules();
  parts.softID = 27;
  session_ = std::make_unique<params::AccountSession>(db_, parts);
  return true;
}

void Desk::tune(const std::function<void(params::ChargingRules&)>& change) {
  // A copy of all parameters: the change reaches the session only through SetParams().
  params::SystemParams p = session_->params();
  change(p.charging);
  session_->SetParams(p);
}

bool Desk::openBill(const QString& billCode, const QString& tile, const QDateTime& start, int hourJF, int rateType,
                    const char* price) {
  // One number feeds three ids: bill 1 gets Hotel_BKKD 1, a new tile gets Hotel 9001 and the
  // room-charge line gets Hotel_XFMX 100. Rows that a test writes itself, or through deskMoney(),
  // have to keep clear of these.
  const int id = nextBillId_++;
  // The tile holds its bill: a tile row already written takes it, else the
  // tile is a guest room of its own.
  bool held = false;
  bool guestRoom = true;
  // The first table that knows the code wins and ends the search; a tile of the same code in a
  // later table is left alone.
  for (const char* table : {"YL_SP", "Hotel", "YL_Hotel", "CY_Table"}) {
    if (count(QStringLiteral("Select Count(*) From %1 Where Code=?").arg(QLatin1String(table)), {tile}) == 0) continue;
    if (!exec(QStringLiteral("Update %1 Set State=1, BillCode=? Where Code=?").arg(QLatin1String(table)), {billCode, tile}))
      return false;
    held = true;
    // Compares the characters; == on two const char* would compare addresses.
    guestRoom = qstrcmp(table, "Hotel") == 0;
    break;
  }
  if (!held && !insert(QStringLiteral("Hotel"), {{"ID", 9000 + id}, {"Code", tile}, {"Name", tile}, {"State", 1},
                                                 {"BillCode", billCode}}))
    return false;
  // A guest room's bill says so, as the board's views write it.
  if (!insert(QStringLiteral("Hotel_BKKD"),
              {{"ID", id}, {"BillCode", billCode}, {"Code", tile}, {"RZState", params::Word(params::StayWord::Staying)},
               {"BeginDate", start}, {"BillDate", start}, {"HourJF", hourJF}, {"RateType", rateType},
               {"IsHotel", guestRoom ? 1 : 0}}))
    return false;
  // The map replaces the defaults of addLine(): CLCode becomes the tile instead of "L100", and
  // IsRoom becomes 1.
  return addLine(id * 100, billCode, 6, start, price,
                 {{"CLCode", tile}, {"IsRoom", 1}, {"HourJF", hourJF}, {"RateType", rateType}});
}

bool Desk::catalogueGoods(const QString& code, const QString& name, int mtlType) {
  // An existing record keeps its name and type, so repeated calls for one code do no harm.
  if (code.isEmpty() || count(QStringLiteral("Select Count(*) From Pub_CJB Where Code=?"), {code}) > 0) return true;
  // In an empty table the maximum is null and converts to 0, which makes the first id 1.
  const qint64 id = scalar(QStringLiteral("Select Max(ID) From Pub_CJB")).toLongLong() + 1;
  return insert(QStringLiteral("Pub_CJB"), {{"ID", id}, {"Code", code}, {"Name", name}, {"MtlType", mtlType}});
}

bool Desk::addLine(int id, const QString& billCode, int mtlType, const QDateTime& start, const char* price,
                   const QVariantMap& more) {
  // The sum equals the price because the amount is 1. A caller that passes another Amount must
  // pass SumP too: 2 at 20 needs 40.
  QVariantMap row{{"ID", id},
                  {"BillCode", billCode},
                  {"MtlType", mtlType},
                  {"CLCode", QStringLiteral("L%1").arg(id)},
                  {"XFDate", start},
                  {"Amount", QVariant::fromValue(D("1"))},
                  {"Price", QVariant::fromValue(D(price))},
                  {"OriginPrice", QVariant::fromValue(D(price))},
                  {"CJPrice", QVariant::fromValue(D(price))},
                  {"SumP", QVariant::fromValue(D(price))},
                  {"StopJS", 0},
                  {"IsRoom", 0}};
  // insert() replaces the value of a key already there, so the caller's columns win.
  for (auto it = more.begin(); it != more.end(); ++it) row.insert(it.key(), it.value());
  return insert(QStringLiteral("Hotel_XFMX"), row);
}

bool Desk::deskMoney(const char* table, int id, const QDateTime& at, const char* money, const QString& mode,
                     const QString& dept) {
  const QVariant sum = QVariant::fromValue(D(money));
  const QString code = QStringLiteral("M%1").arg(id);
  // Writes the departed bill, tied to its settlement by RelBillCode, and its one stopped line for
  // the full money. Bill and line share billId.
  const auto departed = [&](int billId, const QString& bill, const QString& settlement, const QVariant& deposit) {
    return insert(QStringLiteral("Hotel_BKKD"), {{"ID", billId}, {"BillCode", bill}, {"RZState", QStringLiteral("已经离店")},
                                                 {"RelBillCode", settlement}, {"YJMoney", deposit}}) &&
           addLine(billId, bill, 0, at, money, {{"StopJS", 1}});
  };
  // Any other table name is handled as a settlement. For id 7 the deposit branch writes receipt
  // M7, bill D7 and settlement DS7, the last two under id 1007, so ids of settlements and deposits
  // must not lie 1000 apart.
  if (QString::fromLatin1(table) == QLatin1String("Hotel_YJGL")) {
    const QString bill = QStringLiteral("D%1").arg(id);
    const QString settlement = QStringLiteral("DS%1").arg(id);
    // The given mode goes on the deposit row only. The settlement is in cash with 0 received,
    // since the deposit equals the total.
    return insert(QStringLiteral("Hotel_YJGL"), {{"ID", id}, {"BillCode", code}, {"RelBillCode", bill}, {"BillDate", at},
                                                 {"TotalPrice", sum}, {"SKMode", mode}, {"OutDepartMent", dept}}) &&
           departed(1000 + id, bill, settlement, sum) &&
           insert(QStringLiteral("Hotel_SFB"), {{"ID", 1000 + id}, {"BillCode", settlement}, {"BillDate", at},
                                                {"TotalPrice", sum}, {"TotalSumHK", sum}, {"YJMoney", sum},
                                                {"SSMoney", QVariant::fromValue(D("0"))}, {"SKMode", QStringLiteral("现金")},
                                                {"OutDepartMent", dept}});
  }
  const bool card = mode == QStringLiteral("储值卡扣除");
  const QString member = card ? QStringLiteral("C%1").arg(id) : QString();
  // By card, the member gets a top-up and a spending of the same sum, which leaves a balance of 0:
  // 80 in, 80 out.
  return insert(QStringLiteral("Hotel_SFB"), {{"ID", id}, {"BillCode", code}, {"BillDate", at}, {"TotalPrice", sum},
                                              {"TotalSumHK", sum}, {"SSMoney", sum}, {"SKMode", mode},
                                              {"CustomerCode", member}, {"OutDepartMent", dept}}) &&
         departed(id, QStringLiteral("K%1").arg(id), code, QVariant::fromValue(D("0"))) &&
         (!card || (insert(QStringLiteral("Member"), {{"ID", id}, {"Code", member}, {"TotalJE", QVariant::fromValue(D("0"))},
                                                      {"TotalXF", sum}, {"TotalXFCZK", sum}}) &&
                    insert(QStringLiteral("Mem_Pay"), {{"ID", id}, {"ObjID", id}, {"JFValue", sum},
                                                       {"JF", QVariant::fromValue(D("0"))}})));
}

}  // namespace roomstest
