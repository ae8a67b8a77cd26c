#pragma once
// What the desk's writers share, inside the billwindow library only: the
// state of one save (SavePropEx's unit of work), the helpers every writer
// uses, and the writer of each operation, each in a file of its own:
// DeskWriteOpening.cpp (宾客开单, 宾客预订), DeskWriteAdding.cpp (增加消费,
// 更改登记, 续退押金), DeskWriteCheckout.cpp (宾客结账) with the settlement's code
// in DeskWriteSettlementCode.cpp, DeskWriteQuickBill.cpp (快餐外卖) and
// DeskWriteRegroup.cpp (合并, 拆分, 更换). ConsumptionWriters.cpp runs one save
// and hands it to the writer of its operation. A consumption line once
// stored changes only through the rooms' line writer (rooms/LineWriter.h).

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "billwindow/ConsumptionDesk.h"
#include "bills/mdlJxcMember.h"
#include "core/db/DbTool.h"
#include "core/db/FieldMap.h"
#include "core/db/IdCounter.h"
#include "dictionaries/mdlIndex.h"
#include "params/OrderCode.h"
#include "params/SettleWords.h"

namespace billwindow::desk::write {

inline const QString kDeposits = QStringLiteral("Hotel_YJGL");
inline const QString kGuestBills = QStringLiteral("Hotel_BKKD");
inline const QString kLines = QStringLiteral("Hotel_XFMX");
inline const QString kSettlements = QStringLiteral("Hotel_SFB");

inline QString word(params::StayWord w) { return params::Word(w); }
inline QString word(params::SettleWord w) { return params::Word(w); }
inline QString word(params::PayMode m) { return params::Word(m); }

// The state of one save: the connection, the time, the user, and why it
// stopped.
struct Save {
  params::AccountSession& session;
  core::DbTool& db;
  QDateTime now;
  QString user;
  WriteResult result;
  // The settlement's number when it is drawn outside the save's transaction
  // (on a server), else null.
  std::shared_ptr<core::DrawnIds> settlementIds;
  // An opening's numbers drawn outside its transaction (on a server; else
  // null and drawn inside), and the codes its bills take, decided before it.
  struct {
    std::shared_ptr<core::DrawnIds> bills, lines, deposit;
    // One a tile, in the tiles' order, drawn while the window was prepared
    // (instead of `bills`).
    std::vector<std::shared_ptr<core::DrawnIds>> billEach;
  } openIds;
  QStringList openCodes;
  // A booking's numbers, one a tile, drawn outside its transaction (on a
  // server; else null and drawn inside).
  std::shared_ptr<core::DrawnIds> bookIds;
  // New consumption lines' numbers drawn outside the transaction (on a server).
  std::shared_ptr<core::DrawnIds> lineIds;
  // An opening left out a bill because another desk saved its code meanwhile.
  bool codesTaken = false;
  // Tells why the commit failed when a write that went with it refused the
  // save there (called with the failure's state, after the rollback).
  std::function<void(const QString& state)> commitRefused;

  // `count` new IDs of the table, the first returned: drawn ahead when
  // `drawn` holds them, else now; 0 (with the reason) when none could be.
  int ids(const std::shared_ptr<core::DrawnIds>& drawn, const QString& table, int count) {
    if (!drawn) {
      const int id = dictionaries::mdlIndex::GetNextIDs(&db, table, QStringLiteral("ID"), count);
      if (id == 0 && result.error.isEmpty()) result.error = QStringLiteral("no new ID for ") + table;
      return id;
    }
    const std::optional<qint64> id = drawn->First();
    if (id && *id > 0 && *id <= std::numeric_limits<qint32>::max() - count) return int(*id);
    if (result.error.isEmpty())
      result.error = drawn->Error().isEmpty() ? QStringLiteral("no new ID for ") + table : drawn->Error();
    return 0;
  }

  // The settlement's number: the one drawn outside the transaction, else a
  // new one drawn now; 0 (with the reason) when none could be drawn.
  int settlementId(const QString& table) {
    if (!settlementIds) return next(table);
    const std::optional<qint64> id = settlementIds->First();
    if (id && *id > 0 && *id <= std::numeric_limits<qint32>::max()) return int(*id);
    if (result.error.isEmpty())
      result.error = settlementIds->Error().isEmpty() ? QStringLiteral("no settlement number could be drawn")
                                                      : settlementIds->Error();
    return 0;
  }

  bool fail() {
    if (result.error.isEmpty() && result.refusal.isEmpty()) result.error = db.LastError();
    return false;
  }
  bool refuse(const QString& text) {
    result.refusal = text;
    return false;
  }
  bool exec(const QString& sql, const QVariantList& values) { return db.Execute(sql, values) || fail(); }
  // A new ID of the table; 0 (with the reason) when none could be drawn.
  int next(const QString& table) {
    const int id = dictionaries::mdlIndex::GetNextID(&db, table);
    if (id == 0 && result.error.isEmpty()) result.error = QStringLiteral("no new ID for ") + table;
    return id;
  }
};

// One update of a save: its statement and its values.
struct Part {
  QString sql;
  QVariantList values;
};

// Rows of one table with the same columns, written by one statement.
struct Rows {
  QString table;
  QStringList columns;
  QList<QVariantList> rows;
  bool add(const QStringList& cols, QVariantList values) {
    if (rows.isEmpty()) columns = cols;
    else if (cols != columns) return false;
    rows << std::move(values);
    return true;
  }
  Part insert(const QString& tail = {}) const {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList all;
    Part p;
    for (const QVariantList& r : rows) {
      all << row;
      p.values << r;
    }
    QString sql = core::fieldmap::InsertSql(table, columns);
    sql = sql.left(sql.lastIndexOf(QStringLiteral(" Values ("))) + QStringLiteral(" Values ") +
          all.join(QStringLiteral(", ")) + tail;
    p.sql = sql;
    return p;
  }
};

// ---- Helpers of every writer (DeskWrite.cpp) --------------------------------

bool validName(const QString& name);
// Appends the record as a new row of the table (every column named like a
// field of the record).
bool appendRecord(core::DbTool& db, const QString& table, rooms::clsHotel& rec);
bool appendLine(Save& s, const QString& table, goods::clsMtl& line);
// A new bill code of the kind, dated today; `pick` (a server's claim), when
// given, decides which codes are free.
QString drawCode(Save& s, int listID, const QString& table, const BillKind& kind, const params::CodePicker& pick = {});
// The claim of a code on a server (see DeskWrite.cpp): the statement, and
// the picker that runs it (empty on SQLite).
QString claimStatement(const QString& table, const QStringList& codes, QVariantList& values);
params::CodePicker codeClaim(Save& s, const QString& table);
// Saves `rec` as a new row of `table` under a code nobody else saved:
// `code` first (drawn when empty), the next one when another desk took it.
bool insertCoded(Save& s, const QString& table, rooms::clsHotel& rec, int listID, const BillKind& kind,
                 QString code = {});
// The room charge of a guest room (or of every tile in the room editions).
bool chargesRoom(const Save& s, bool guestRoom);
goods::clsMtl roomLine(Save& s, const rooms::clsHotel& rec, const QString& name, Decimal agio);
// "?, ?, ?" for a list of n values.
QString groupMarks(int n);
// Updates that wait for nothing of each other's, as one statement for a
// server (see DeskWrite.cpp).
Part together(const QList<Part>& parts, qsizetype counted = -1);
bool execTogether(Save& s, const QList<Part>& parts, qsizetype counted = -1, int* rows = nullptr);

// A stored-value payment: the paying member's row locked and his balance
// tested again (DeskWrite.cpp).
bool cardStillCovers(Save& s, const rooms::clsHotel& work, Decimal amount, Decimal credit = Decimal());
// The totals of the members a settlement's rows name follow the save.
using MemberFollow = std::optional<bills::mdlJxc::MemberTotalsFollow>;
bool followMembers(Save& s, MemberFollow& follow, bool anyMember, const QStringList& settlements,
                   const QStringList& guestBills);
bool memberTotals(Save& s, const rooms::clsHotel& work, MemberFollow& follow);

// ---- The guest bill still being consumed (DeskWriteAdding.cpp) ---------------

bool stillStaying(Save& s, const DeskBill& bill, const QString& action);
bool writeShownFields(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QString& action,
                      const QStringList& named = {});

// ---- The settlement's code (DeskWriteSettlementCode.cpp) ---------------------

Part namedOnTheBills(const QString& code, const QVariantList& groupBills);
bool replaceSettlementCode(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QStringList& after,
                           const params::CodePicker& claim);
bool insertSettlement(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QVariantList& groupBills,
                      bool reopened, bool leftOut);

// ---- The writer of each operation ---------------------------------------------

bool writeOpen(Save& s, DeskBill& bill, rooms::clsHotel& work);
bool writeBooking(Save& s, DeskBill& bill, rooms::clsHotel& work);
// The codes an opening's bills take, decided before its transaction.
QStringList openingCodes(Save& s, const DeskBill& bill, bool fresh);
bool writeConsumption(Save& s, DeskBill& bill, rooms::clsHotel& work);
bool writeDeposit(Save& s, DeskBill& bill, rooms::clsHotel& work);
bool writeCheckout(Save& s, DeskBill& bill, rooms::clsHotel& work);
bool writeQuickBill(Save& s, DeskBill& bill, rooms::clsHotel& work);
bool writeMerge(Save& s, DeskBill& bill, const rooms::clsHotel& work);
bool writeSplit(Save& s, DeskBill& bill);
bool writeChange(Save& s, DeskBill& bill, rooms::clsHotel& work);

}  // namespace billwindow::desk::write
