// The writers of the consumption mode: one transaction per save, on a copy
// of the working record.

#include <algorithm>
#include <functional>
#include <limits>

#include <QDateTime>

#include "billwindow/ConsumptionDesk.h"
#include "params/SettleWords.h"
#include "bills/mdlJxcMember.h"
#include "core/ChangeHub.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/FieldMap.h"
#include "core/db/ScopedTransaction.h"
#include "core/db/UnitOfWork.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/mdlMtlLookup.h"
#include "params/AccountSession.h"
#include "params/OrderCode.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/DepositRows.h"
#include "rooms/RoomCharging.h"
#include "rooms/RoomCodes.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/mdlHotelXF.h"

namespace billwindow::desk {

namespace {

const core::ModuleLog kConsumptionWritersLog("dlgOrder");
const QString kDeposits = QStringLiteral("Hotel_YJGL");
const QString kGuestBills = QStringLiteral("Hotel_BKKD");
const QString kLines = QStringLiteral("Hotel_XFMX");
const QString kSettlements = QStringLiteral("Hotel_SFB");

QString word(params::StayWord w) { return params::Word(w); }
QString word(params::SettleWord w) { return params::Word(w); }
QString word(params::PayMode m) { return params::Word(m); }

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

bool validName(const QString& name) { return !name.isEmpty() && core::DbTool::IsValidIdentifier(name); }

// Appends the record as a new row of the table (every column named like a
// field of the record).
bool appendRecord(core::DbTool& db, const QString& table, rooms::clsHotel& rec) { return rec.InsertRow(db, table); }

bool appendLine(Save& s, const QString& table, goods::clsMtl& line) {
  if (line.ID == 0) return s.fail();
  core::RecordsetPtr rs = s.db.OpenRecordset(QStringLiteral("Select * From %1 Where 1=-1").arg(table));
  if (!rs || !rs->AddNew()) return s.fail();
  line.Serial(false, *rs);
  return rs->Update() || s.fail();
}

// A new bill code of the kind, dated today; `pick` (a server's claim), when
// given, decides which codes are free.
QString drawCode(Save& s, int listID, const QString& table, const BillKind& kind, const params::CodePicker& pick = {}) {
  QString date = s.now.toString(QStringLiteral("yyyy-MM-dd"));
  return params::mdlSystem::GetOrderCodeEx(s.db, listID, table, QStringLiteral("BillCode"), kind.preCode, kind.format,
                                           date, QStringLiteral("BillDate"), pick);
}

// On a server the code a desk is about to save is claimed for the rest of
// its transaction (an advisory lock on the table and the code, never waited
// for): desks that settle at the same moment pass over each other's codes
// instead of queueing behind each other's insert. The claim takes the first
// candidate no other desk holds and nobody saved, in one statement for the
// whole batch; the candidates are tried in their order and the walk stops at
// the first claimed, so one lock is taken. Each candidate is looked up on its
// own through the code's index (an Exists would let the planner hash the
// whole table). SQLite has one writer at a time:
// it has no claim (empty), its insert tells a taken code.
// The claim's statement: the place (column1) and the code (column2) of the
// candidate claimed, no row when none could be.
QString claimStatement(const QString& table, const QStringList& codes, QVariantList& values) {
  const QString rows = params::CodeCandidateRows(codes, values);
  values << table.toLower();
  return QStringLiteral("Select c.column1, c.column2 From (Values %1) As c Where Case When (Select 1 From %2 Where "
                        "BillCode=c.column2 Limit 1) Is Null Then pg_try_advisory_xact_lock(hashtext(?), "
                        "hashtext(c.column2)) End Limit 1")
      .arg(rows, table);
}

params::CodePicker codeClaim(Save& s, const QString& table) {
  if (s.db.engine() != core::Engine::Postgres) return {};
  return [&s, table](const QStringList& codes) -> std::optional<int> {
    QVariantList values;
    const QString sql = claimStatement(table, codes, values);
    core::RecordsetPtr rs = s.db.OpenRecordset(sql, values);
    // A failed statement fails the transaction; the insert after it says so.
    if (!rs) return 0;
    return rs->Eof() ? -1 : rs->Field(0).toInt();
  };
}

// Saves `rec` as a new row of `table` under a code nobody else saved:
// `code` first (drawn when empty), the next one when another desk took it.
bool insertCoded(Save& s, const QString& table, rooms::clsHotel& rec, int listID, const BillKind& kind,
                 QString code = {}) {
  const auto draw = [&] { return drawCode(s, listID, table, kind); };
  if (code.isEmpty()) code = draw();
  const params::CodedSave saved = params::SaveWithUniqueCode(s.db, table, QStringLiteral("BillCode"), code, draw,
                                                             [&](const QString& c) {
                                                               rec.BillCode = c;
                                                               return appendRecord(s.db, table, rec);
                                                             });
  if (!saved.ok) {
    s.result.error = saved.error;
    return false;
  }
  rec.BillCode = saved.code;
  return true;
}

// The room charge of a guest room (or of every tile in the room editions).
bool chargesRoom(const Save& s, bool guestRoom) {
  const int soft = s.session.softID();
  if (soft == 21 || soft == 24) return true;
  return guestRoom && (soft == 26 || soft == 27 || soft == 29);
}

goods::clsMtl roomLine(Save& s, const rooms::clsHotel& rec, const QString& name, Decimal agio) {
  goods::clsMtl line;
  line.ID = s.next(kLines);
  line.Code = rec.Code;
  line.name = name;
  line.BillCode = rec.BillCode;
  line.GroupName = rec.GroupName;
  line.RateType = rec.RateType;
  line.SetAmount(Decimal(1));
  line.BillMan = s.user;
  line.IsRoom = 1;
  line.MtlType = int(goods::LineKind::RoomCharge);
  line.XFDate = s.now;
  line.SetOriginPrice(rec.OriginPrice);
  line.SetCJPrice(rec.Price);
  line.SetAgio(agio.isZero() ? Decimal(1) : agio);
  return line;
}

// A reservation is held 0.02 of a day (0.2 in the hotel editions) from its
// arrival, whatever the arrival was edited to.
QDateTime holdUntil(const QDateTime& arrival, int softID) {
  const int secs = (softID == 21 || softID == 29) ? 17280 : 1728;
  return arrival.isValid() ? arrival.addSecs(secs) : arrival;
}

// ---- Opening and booking ----------------------------------------------------------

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

// "Case Code When ? Then ? ... End" over the tiles, each tile's value bound.
QString perTile(const std::vector<TileLine>& tiles, const std::function<QVariant(const TileLine&)>& value,
                QVariantList& values) {
  QString sql = QStringLiteral("Case Code");
  for (const TileLine& t : tiles) {
    sql += QStringLiteral(" When ? Then ?");
    values << t.code << value(t);
  }
  return sql + QStringLiteral(" End");
}

// Refuses an opening one of whose tiles another desk opened meanwhile,
// naming the first such tile of the list: one open under another bill than
// the opening gave it (`codes`, in the tiles' order; empty when the
// opening's own writes were rolled back already).
bool refuseOpenedTile(Save& s, const QString& item, const std::vector<TileLine>& tiles, const QStringList& codes) {
  QStringList marks;
  QVariantList values;
  for (const TileLine& t : tiles) {
    marks << QStringLiteral("?");
    values << t.code;
  }
  core::RecordsetPtr rs = s.db.OpenRecordset(
      QStringLiteral("Select Code, BillCode, State From %1 Where Code In (%2)").arg(item, marks.join(QStringLiteral(", "))),
      values);
  if (!rs) return s.fail();
  QHash<QString, QString> held;
  for (; !rs->Eof(); rs->MoveNext())
    if (!codes.isEmpty() || rs->Int(QStringLiteral("State")) == Code(rooms::TileState::Open))
      held.insert(rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("BillCode")));
  for (size_t i = 0; i < tiles.size(); ++i) {
    const QString& code = tiles[i].code;
    if (held.contains(code) && (codes.isEmpty() || held.value(code) != codes[qsizetype(i)]))
      return s.refuse(code + QStringLiteral("已经开单,不能重复开单！"));
  }
  // A tile that is no longer there at all opens nothing either.
  return s.refuse(tiles.front().code + QStringLiteral("已经开单,不能重复开单！"));
}

// The opening writes each kind of row of its tiles in one statement: the
// bills (under the codes decided before the transaction, left out when
// another desk saved one of them meanwhile), the tiles taken (only those
// still not open) with their main tile named, the reservation they came
// from, the deposit of the main tile, and (where rooms are charged) the room
// lines and the recharge of the new bills. On a server the first four go as
// one statement. A code taken meanwhile undoes the save, which runs again
// under fresh codes (`codesTaken`); a tile another desk opened refuses it.
bool writeOpen(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  const QString item = bill.itemTable;
  const QString header = bill.kind.headerTable;
  const int n = int(bill.tiles.size());
  if (n == 0) return true;
  if (s.openCodes.size() < n) {
    s.result.error = QStringLiteral("no bill code could be drawn");
    return false;
  }
  const bool rooms = chargesRoom(s, bill.guestRoom);
  std::vector<int> billIDs;
  if (s.openIds.billEach.size() >= size_t(n)) {
    for (int i = 0; i < n; ++i) billIDs.push_back(s.ids(s.openIds.billEach[size_t(i)], header, 1));
  } else {
    const int first = s.ids(s.openIds.bills, header, n);
    for (int i = 0; i < n; ++i) billIDs.push_back(first == 0 ? 0 : first + i);
  }
  const int billID = *std::min_element(billIDs.begin(), billIDs.end());
  const int lineID = rooms ? s.ids(s.openIds.lines, kLines, n) : 1;
  const bool deposit = work.YJMoney > Decimal(0) &&
                       std::any_of(bill.tiles.begin(), bill.tiles.end(),
                                   [&](const TileLine& t) { return t.code == bill.tile.Code; });
  const int depositID = deposit ? s.ids(s.openIds.deposit, kDeposits, 1) : 1;
  if (billID == 0 || lineID == 0 || depositID == 0) return s.fail();
  work.ParentCode = work.Code;
  rooms::clsHotel copy = work;
  Rows bills{header, {}, {}};
  QList<Part> extra;  // bills whose columns differ from the first one's
  Rows deposits{kDeposits, {}, {}};
  std::vector<goods::clsMtl> lines;
  QStringList codes;
  QString mainCode;
  for (int i = 0; i < n; ++i) {
    const TileLine& t = bill.tiles[size_t(i)];
    copy.Code = t.code;
    if (t.name) copy.name = *t.name;
    if (t.agio) copy.Agio = *t.agio;
    if (t.originPrice) copy.OriginPrice = *t.originPrice;
    if (t.price) copy.Price = *t.price;
    if (t.hourJF) copy.HourJF = *t.hourJF ? 1 : 0;
    if (t.rateType) copy.RateType = *t.rateType;
    copy.BillMan = s.user;
    copy.RZState = word(params::StayWord::Staying);
    copy.BillDate = s.now;
    copy.BeginDate = s.now;
    copy.OrderCaption = QStringLiteral("消费");
    copy.ID = billIDs[size_t(i)];
    copy.YJMoney = 0;
    copy.EndDate = {};
    copy.BillCode = s.openCodes[i];
    codes << copy.BillCode;
    const bool main = t.code == bill.tile.Code;
    rooms::clsHotel row = copy;
    if (!rooms) {
      // A bill without lines totals nothing: what its recharge would write.
      row.TotalPrice = Decimal();
      row.TotalSumHK = Decimal();
    }
    if (main && deposit) {
      // The receipt of the opening's deposit: the bill's deposit is its one
      // row, and the days it pays for are added to the bill's.
      rooms::clsHotel receipt = copy;
      receipt.YJMoney = work.YJMoney;
      receipt.ID = depositID;
      receipt.TotalPrice = work.YJMoney;
      if (receipt.SKMode.isEmpty()) receipt.SKMode = word(params::PayMode::Cash);
      receipt.BillDate = platform::Now();
      QStringList columns;
      QVariantList values;
      if (!receipt.InsertValues(s.db, kDeposits, columns, values)) return s.fail();
      columns << QStringLiteral("RelBillCode");
      values << copy.BillCode;
      deposits.add(columns, values);
      row.YJMoney = work.YJMoney;
      row.YZDays = copy.YZDays + copy.XZDays;
    }
    QStringList columns;
    QVariantList values;
    if (!row.InsertValues(s.db, header, columns, values)) return s.fail();
    if (!bills.add(columns, values)) {
      Rows own{header, {}, {}};
      own.add(columns, values);
      extra << own.insert(QStringLiteral(" On Conflict Do Nothing"));
    }
    if (rooms) {
      lines.push_back(
          roomLine(s, copy, copy.HourJF != 0 ? QStringLiteral("钟点房") : QStringLiteral("主房间费"), copy.Agio));
      lines.back().ID = lineID + i;
    }
    if (main) mainCode = copy.BillCode;
  }
  // The tiles, taken only while no other desk opened them meanwhile.
  Part tiles;
  {
    QVariantList values;
    const QString parentID =
        perTile(bill.tiles, [&](const TileLine& t) { return t.code == bill.tile.Code ? 0 : work.ID; }, values);
    const QString parentCode = perTile(
        bill.tiles, [&](const TileLine& t) { return t.code == bill.tile.Code ? QString() : work.Code; }, values);
    const QString billCode = perTile(bill.tiles, [&](const TileLine& t) {
      return codes[int(&t - bill.tiles.data())];
    }, values);
    QStringList marks;
    values << Code(rooms::TileState::Open);
    for (const TileLine& t : bill.tiles) {
      marks << QStringLiteral("?");
      values << t.code;
    }
    values << Code(rooms::TileState::Open);
    tiles.sql = QStringLiteral("Update %1 Set ParentID=%2, ParentCode=%3, BillCode=%4, State=? Where Code In (%5) And "
                               "State<>?")
                    .arg(item, parentID, parentCode, billCode, marks.join(QStringLiteral(", ")));
    tiles.values = values;
  }
  QList<Part> others;
  if (!bill.tile.BillCode.isEmpty()) {
    Part order;
    QStringList marks;
    for (const TileLine& t : bill.tiles) {
      marks << QStringLiteral("?");
      order.values << t.code;
    }
    order.values << bill.tile.BillCode;
    order.sql = QStringLiteral("Delete From Hotel_Order Where Code In (%1) And BillCode=?").arg(marks.join(QStringLiteral(", ")));
    others << order;
  }
  if (!deposits.rows.isEmpty()) others << deposits.insert();
  others << extra;
  // A hand card's opening on a server writes nothing that the desk waits
  // for: its statement goes with the commit, one exchange. A bill code
  // another desk saved meanwhile then fails the commit on the code's unique
  // index (the save runs again under fresh codes), a tile another desk
  // opened fails it by a division by zero, and the tiles are read again
  // after the rollback to name it.
  const bool atCommit = s.db.engine() == core::Engine::Postgres && !rooms;
  if (atCommit) {
    const Part plain = bills.insert();
    QStringList ctes{QStringLiteral("b As (%1)").arg(plain.sql), QStringLiteral("t As (%1 Returning 1)").arg(tiles.sql)};
    QVariantList values = plain.values + tiles.values;
    for (qsizetype i = 0; i < others.size(); ++i) {
      QString sql = others[i].sql;
      if (i >= others.size() - extra.size()) sql.remove(QStringLiteral(" On Conflict Do Nothing"));
      ctes << QStringLiteral("o%1 As (%2)").arg(i).arg(sql);
      values << others[i].values;
    }
    values << n;
    s.commitRefused = [&s, item, tiles = bill.tiles](const QString& state) {
      if (state != QLatin1String("22012")) return;
      s.result.error.clear();
      refuseOpenedTile(s, item, tiles, {});
    };
    if (!mainCode.isEmpty()) work.BillCode = mainCode;
    return s.db.ExecuteAtCommit(QStringLiteral("With %1 Select 1 / Case When (Select Count(*) From t) = ? Then 1 Else 0 End")
                                    .arg(ctes.join(QStringLiteral(", "))),
                                values) ||
           s.fail();
  }
  const Part billRows = bills.insert(QStringLiteral(" On Conflict Do Nothing"));
  int billsIn = 0, tilesIn = 0;
  if (s.db.engine() == core::Engine::Postgres) {
    // One statement: each part runs once and to the end.
    QStringList ctes{QStringLiteral("b As (%1 Returning 1)").arg(billRows.sql),
                     QStringLiteral("t As (%1 Returning 1)").arg(tiles.sql)};
    QVariantList values = billRows.values + tiles.values;
    for (qsizetype i = 0; i < others.size(); ++i) {
      const bool bill = i >= others.size() - extra.size();
      ctes << QStringLiteral("o%1 As (%2%3)").arg(i).arg(others[i].sql, bill ? QStringLiteral(" Returning 1") : QString());
      values << others[i].values;
    }
    QString count = QStringLiteral("(Select Count(*) From b)");
    for (qsizetype i = others.size() - extra.size(); i < others.size(); ++i)
      count += QStringLiteral(" + (Select Count(*) From o%1)").arg(i);
    core::RecordsetPtr rs = s.db.OpenRecordset(QStringLiteral("With %1 Select %2, (Select Count(*) From t)")
                                                   .arg(ctes.join(QStringLiteral(", ")), count),
                                               values);
    if (!rs || rs->Eof()) return s.fail();
    billsIn = int(rs->Field(0).toInt());
    tilesIn = int(rs->Field(1).toInt());
  } else {
    if (!s.exec(billRows.sql, billRows.values)) return false;
    billsIn = s.db.RowsAffected();
    if (!s.exec(tiles.sql, tiles.values)) return false;
    tilesIn = s.db.RowsAffected();
    for (qsizetype i = 0; i < others.size(); ++i) {
      if (!s.exec(others[i].sql, others[i].values)) return false;
      if (i >= others.size() - extra.size()) billsIn += s.db.RowsAffected();
    }
  }
  if (tilesIn < n) return refuseOpenedTile(s, item, bill.tiles, codes);
  if (billsIn < n) {
    s.codesTaken = true;
    s.result.error = QStringLiteral("a bill code was taken meanwhile");
    return false;
  }
  if (rooms) {
    core::RecordsetPtr rs = core::OpenNewRows(s.db, bill.kind.lineTable);
    if (!rs) return s.fail();
    rs->SetBatch(true);
    for (goods::clsMtl& line : lines) {
      if (!rs->AddNew()) return s.fail();
      line.Serial(false, *rs);
      if (!rs->Update()) return s.fail();
    }
    if (!rs->UpdateBatch()) return s.fail();
    const rooms::charging::Step charged = rooms::charging::RechargeBills(s.session, rooms::charging::Bills(codes));
    if (!charged.ok || !charged.skipped.isEmpty()) {
      s.result.error = !charged.ok ? charged.error : charged.skipped.first();
      return false;
    }
  }
  if (!mainCode.isEmpty()) work.BillCode = mainCode;
  return true;
}

bool writeBooking(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  const QString header = bill.kind.headerTable;
  rooms::clsHotel copy = work;
  copy.RemainTimes = holdUntil(copy.BeginDate, s.session.softID());
  const bool reopened = work.FlagF == 3 && bill.operType == 3;
  const int bookIDs = bill.tiles.empty() ? 0 : s.ids(s.bookIds, header, int(bill.tiles.size()));
  for (const TileLine& t : bill.tiles) {
    copy.Code = t.code;
    if (t.name) copy.name = *t.name;
    copy.GroupName = t.groupName;
    copy.BillMan = s.user;
    // Only the booking this window reopened is replaced.
    if (reopened && !s.exec(QStringLiteral("Delete From %1 Where Code=? And ID=?").arg(header), {t.code, bill.tile.ID}))
      return false;
    copy.ID = bookIDs == 0 ? 0 : bookIDs + int(&t - bill.tiles.data());
    if (copy.ID == 0) return s.fail();
    if (reopened) {
      if (!appendRecord(s.db, header, copy)) return s.fail();
    } else if (!insertCoded(s, header, copy, 0, bill.kind)) {
      return s.fail();
    }
    if (!s.exec(QStringLiteral("Update %1 Set BillCode=?,State=? Where Code=? And State=?").arg(bill.itemTable),
                {copy.BillCode, Code(rooms::TileState::Reserved), t.code, Code(rooms::TileState::Available)}))
      return false;
  }
  work.BillCode = copy.BillCode;
  work.RemainTimes = copy.RemainTimes;
  return true;
}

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
                      const QStringList& named = {}) {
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

// ---- Checkout ----------------------------------------------------------------------

// Locks the paying member's row for the rest of the save and tests the
// stored value again: another desk may have spent it since the check.
bool cardStillCovers(Save& s, const rooms::clsHotel& work, Decimal amount, Decimal credit = Decimal()) {
  if (params::PayModeOf(work.SKMode) != params::PayMode::StoredValueCard) return true;
  // The lock and the read in one exchange with a server.
  std::vector<core::DbTool::Together> batch;
  batch.emplace_back(QStringLiteral("Update Member Set TotalJE=TotalJE Where Code=?"), QVariantList{work.CustomerCode});
  batch.emplace_back(QStringLiteral("Select TotalJE, UseFlag From Member Where Code=?"), QVariantList{work.CustomerCode},
                     true);
  if (!s.db.RunTogether(batch)) return s.fail();
  core::RecordsetPtr rs = batch.back().rows;
  if (!rs) return s.fail();
  if (rs->Eof()) return s.refuse(QStringLiteral("编号") + work.CustomerCode + QStringLiteral("不存在，请重新输入!"));
  if (rs->Text(QStringLiteral("UseFlag")) != QStringLiteral("可用"))
    return s.refuse(QStringLiteral("卡片处于不可用状态，不能结账！"));
  const Decimal balance = rs->Dec(QStringLiteral("TotalJE")) + credit;
  if (amount > balance)
    return s.refuse(QStringLiteral("卡内余额为[") + balance.toString() + QStringLiteral("]<当前消费金额[") +
                    amount.toString() + QStringLiteral("]"));
  return true;
}

// The totals of the members a settlement's rows name follow the save: the
// share of the rows it replaces or hands back (`settlements` as stored, the
// deposits of `guestBills`) is read before it writes, and read again with
// the settlement it saves once it has; the difference moves them (the one
// who pays, the one the replaced settlement named, those whose card part of
// a deposit went back to the card), his other settlements not summed again.
// Nothing is read when no member can be named.
using MemberFollow = std::optional<bills::mdlJxc::MemberTotalsFollow>;
bool followMembers(Save& s, MemberFollow& follow, bool anyMember, const QStringList& settlements,
                   const QStringList& guestBills) {
  if (!anyMember) return true;
  bills::mdlJxc::MemberRows rows;
  rows.settlements = settlements;
  rows.depositBills = guestBills;
  const goods::SessionScope scope(s.session);
  follow.emplace(s.db, rows);
  return follow->ok() || s.fail();
}

bool memberTotals(Save& s, const rooms::clsHotel& work, MemberFollow& follow) {
  if (!follow) return true;
  const goods::SessionScope scope(s.session);
  if (!follow->rows().settlements.contains(work.BillCode)) follow->added().settlements << work.BillCode;
  return follow->Finish() || s.fail();
}

// Updates that wait for nothing of each other's, as one statement for a
// server: the first ones as data-modifying Withs, each run once and to the
// end, all reading the rows as they stood before the statement; one round
// trip instead of one each. `counted` (when not negative) is the part whose
// returned rows the statement counts (every part then goes as a With).
Part together(const QList<Part>& parts, qsizetype counted = -1) {
  const qsizetype withs = counted >= 0 ? parts.size() : parts.size() - 1;
  QStringList ctes;
  Part all;
  for (qsizetype i = 0; i < withs; ++i) {
    ctes << QStringLiteral("w%1 As (%2)").arg(i).arg(parts[i].sql);
    all.values << parts[i].values;
  }
  const QString head = ctes.isEmpty() ? QString() : QStringLiteral("With ") + ctes.join(QStringLiteral(", ")) + QLatin1Char(' ');
  if (counted >= 0) {
    all.sql = head + QStringLiteral("Select Count(*) From w%1").arg(counted);
  } else {
    all.sql = head + parts.last().sql;
    all.values << parts.last().values;
  }
  return all;
}

// The parts as one statement on a server; SQLite runs them one after the
// other. `counted`, on a server, is the part whose returned rows `rows`
// receives the number of.
bool execTogether(Save& s, const QList<Part>& parts, qsizetype counted = -1, int* rows = nullptr) {
  if (s.db.engine() != core::Engine::Postgres || (parts.size() < 2 && counted < 0)) {
    for (const Part& p : parts)
      if (!s.exec(p.sql, p.values)) return false;
    return true;
  }
  const Part all = together(parts, counted);
  if (counted < 0) return s.exec(all.sql, all.values);
  core::RecordsetPtr rs = s.db.OpenRecordset(all.sql, all.values);
  if (!rs) return s.fail();
  if (rows) *rows = rs->Eof() ? 0 : int(rs->Field(0).toInt());
  return true;
}

// "?, ?, ?" for a list of n values.
QString groupMarks(int n) {
  QStringList marks;
  for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

// The group's bills name the settlement's code.
Part namedOnTheBills(const QString& code, const QVariantList& groupBills) {
  QVariantList values{code};
  values << groupBills;
  return Part{QStringLiteral("Update Hotel_BKKD Set RelBillCode=? Where BillCode In (%1)")
                  .arg(groupMarks(int(groupBills.size()))),
              values};
}

// The next free settlement code in place of work.BillCode, which another
// desk saved: the codes known to follow it (`after`) first, in one claim,
// else one drawn afresh.
bool replaceSettlementCode(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QStringList& after,
                           const params::CodePicker& claim) {
  const QString taken = work.BillCode;
  const std::optional<int> next = after.isEmpty() || !claim ? std::optional<int>(-1) : claim(after);
  if (!next) return s.fail();
  work.BillCode = *next >= 0 && *next < after.size()
                      ? after[*next]
                      : drawCode(s, bill.kind.listID, bill.kind.headerTable, bill.kind, claim);
  if (work.BillCode.isEmpty() || work.BillCode == taken) {
    s.result.error = QStringLiteral("no bill code could be drawn");
    return false;
  }
  return true;
}

// The next free settlement code named on the group's bills.
bool redrawSettlementCode(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QVariantList& groupBills,
                          const params::CodePicker& claim) {
  if (!replaceSettlementCode(s, bill, work, {}, claim)) return false;
  const Part named = namedOnTheBills(work.BillCode, groupBills);
  return s.exec(named.sql, named.values);
}

// The settlement row under its code. A code another desk is saving right
// now (claimed) or saved already is passed over: the desk draws the next
// free code, names it on the group's bills, and inserts. The code's unique index has the last word: an insert it leaves
// out (a code saved meanwhile by a writer that does not claim) draws again.
// Nothing is held between desks but the code itself. `leftOut`: the insert
// under the current code was tried already and left out.
bool insertSettlement(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QVariantList& groupBills,
                      bool reopened, bool leftOut) {
  constexpr int kCodeAttempts = 20;
  const QString header = bill.kind.headerTable;
  const auto claim = codeClaim(s, header);
  for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
    bool inserted = false;
    if (attempt > 0 || !leftOut) {
      if (!work.InsertRowUnlessTaken(s.db, header, inserted)) return s.fail();
      if (inserted) return true;
    }
    // Left out: only a code someone else saved is worth another draw (the
    // number is drawn from the counter and never taken). A re-settlement
    // keeps its code (its row was deleted above).
    const auto taken = params::IsCodeTaken(s.db, header, QStringLiteral("BillCode"), work.BillCode);
    if (!taken) return s.fail();
    if (!*taken || reopened) {
      s.result.error = QStringLiteral("the settlement %1 (%2) could not be saved: its key is taken")
                           .arg(work.BillCode)
                           .arg(work.ID);
      return false;
    }
    if (!redrawSettlementCode(s, bill, work, groupBills, claim)) return false;
  }
  s.result.error = QStringLiteral("no free settlement code after %1 attempts").arg(kCodeAttempts);
  return false;
}

// An on-account checkout took what it received into the drawer of its
// shift, or from the member's card. Settling the bill later replaces its
// row, dated when the rest is collected: what the first checkout received
// becomes a deposit row of the tile's bill, dated and booked as it was
// taken and naming the member who paid, so the shift that took it counts it
// once more and no other shift does, a card's part stays spent from that
// card, and the bill's deposit holds it as the settlement counts it (what
// was paid before).
bool keepFirstTakings(Save& s, const QString& settlement) {
  core::RecordsetPtr was = s.db.OpenRecordset(
      QStringLiteral("Select S.Code, S.Name, S.SSMoney, S.SKMode, S.BillDate, S.BillMan, S.OutDepartMent, S.CustomerCode, "
                     "B.BillCode As Bill, "
                     "B.IsHotel From Hotel_SFB S Join Hotel_BKKD B On B.RelBillCode=S.BillCode Where S.BillCode=? "
                     "Order By Case When B.Code=S.Code Then 0 Else 1 End, B.ID"),
      {settlement});
  if (!was) return s.fail();
  if (was->Eof()) return true;
  const Decimal received = was->Dec(QStringLiteral("SSMoney"));
  if (received.round(2).isZero()) return true;
  rooms::mdlHotel::DepositRow taken;
  taken.bill = was->Text(QStringLiteral("Bill"));
  taken.code = was->Text(QStringLiteral("Code"));
  taken.name = was->Text(QStringLiteral("Name"));
  taken.guestRoom = was->Int(QStringLiteral("IsHotel")) != 0;
  taken.amount = received;
  // The handover counted it as cash under an empty mode or 挂账.
  const QString mode = was->Text(QStringLiteral("SKMode")).trimmed();
  taken.mode = mode.isEmpty() || mode == word(params::SettleWord::OnAccount) ? word(params::PayMode::Cash) : mode;
  taken.date = was->Date(QStringLiteral("BillDate"));
  taken.man = was->Text(QStringLiteral("BillMan"));
  taken.dept = was->Text(QStringLiteral("OutDepartMent"));
  taken.remark = QStringLiteral("挂账结账时收款");
  taken.customer = was->Text(QStringLiteral("CustomerCode"));
  if (!rooms::mdlHotel::AddDepositRow(s.db, taken)) return s.fail();
  const std::optional<Decimal> deposit = rooms::mdlHotel::DepositRowsOf(s.db, taken.bill);
  if (!deposit) return s.fail();
  return s.exec(QStringLiteral("Update Hotel_BKKD Set YJMoney=? Where BillCode=?"),
                {QVariant::fromValue(*deposit), taken.bill});
}

// The deposit handed back at a checkout that leaves it out of what is
// received (free, cancelled, or put on account with 退押金): each bill of the
// group gets its own deposit back, also when the bill is settled again
// (the settlement then stands in for the tile). What a member's card paid
// into it goes back to that card, the rest in cash, where the handover
// counts it. Each refund row takes a deposit code of its own (the codes are
// unique, and a group hands back one row per bill and mode); the reason of
// the free or cancelled bill is its remark. The card members land in
// `members`.
bool handBackDeposits(Save& s, const DeskBill& bill, rooms::clsHotel& work, QStringList& members) {
  QStringList bills;
  Decimal left;
  for (const TileLine& t : bill.tiles) {
    if (t.billCode.isEmpty() || bills.contains(t.billCode)) continue;
    bills << t.billCode;
    rooms::mdlHotel::DepositRow back;
    back.bill = t.billCode;
    back.code = t.code;
    back.name = t.name.value_or(t.code);
    back.guestRoom = bill.guestRoom;
    back.date = s.now;
    back.man = s.user;
    back.remark = work.Remark;
    back.dept = work.OutDepartMent;
    if (!rooms::mdlHotel::HandBackDepositRows(s.db, back, members)) return s.fail();
    const std::optional<Decimal> held = rooms::mdlHotel::DepositRowsOf(s.db, t.billCode);
    if (!held) return s.fail();
    if (!s.exec(QStringLiteral("Update Hotel_BKKD Set YJMoney=? Where BillCode=?"), {QVariant::fromValue(*held), t.billCode}))
      return false;
    left += *held;
  }
  work.YJMoney = left;
  return true;
}

// The checkout writes each kind of row of the group in one statement (the
// bills marked, the tiles freed, the lines stopped, the technicians idle),
// so its cost does not grow with the group. On a server each round trip is
// what a desk waits for, its transaction idle on the server meanwhile: the
// code's claim with the mark and the checks after it go in one exchange,
// the release and the settlement row with the commit.
// No row is held for other desks but the group's own and, on a server, its
// technicians' (from the checks to the commit): the settlement's number
// comes from the counter in a statement of its own on a server
// (SavePropEx), and its code is decided by the insert.
bool writeCheckout(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  const bool onServer = s.db.engine() == core::Engine::Postgres;
  const bool onAccountBefore = params::SettleWordOf(bill.tile.JSState) == params::SettleWord::OnAccount;
  // A re-settlement or the settling of an on-account bill reopens a
  // settlement: its row is replaced and the tiles are left alone.
  const bool reopened = bill.operType == 3 || onAccountBefore;
  const QString header = bill.kind.headerTable;
  if (!cardStillCovers(s, work, work.SSMoney(), ReplacedCardPayment(s.db, bill, work.CustomerCode))) return false;
  // A member can be named by the settlement, by the one it replaces, or by
  // a card's part of a deposit that goes back (or is kept from the first
  // checkout of an on-account bill).
  MemberFollow members;
  {
    QStringList guestBills;
    for (const TileLine& t : bill.tiles)
      if (!t.billCode.isEmpty() && !guestBills.contains(t.billCode)) guestBills << t.billCode;
    const bool depositsMove = onAccountBefore || (work.mbTYJ == 1 && work.YJMoney > Decimal(0));
    if (!followMembers(s, members, !work.CustomerCode.trimmed().isEmpty() || reopened || depositsMove,
                       reopened ? QStringList{bill.tile.BillCode} : QStringList(),
                       depositsMove ? guestBills : QStringList()))
      return false;
  }
  QString replacedMember;
  if (reopened) {
    core::RecordsetPtr was =
        s.db.OpenRecordset(QStringLiteral("Select CustomerCode From %1 Where BillCode=?").arg(header), {bill.tile.BillCode});
    if (!was) return s.fail();
    if (!was->Eof()) replacedMember = was->Text(QStringLiteral("CustomerCode"));
    if (onAccountBefore && !keepFirstTakings(s, bill.tile.BillCode)) return false;
    if (!s.exec(QStringLiteral("Delete From %1 Where BillCode=?").arg(header), {bill.tile.BillCode})) return false;
  }
  // The kind the cashier chose: settling an on-account bill books it as
  // settled, unless it was made free or cancelled then: it is stored as
  // such (collecting nothing, a cancelled one without its lines), and its
  // deposit still goes back.
  const std::optional<params::SettleWord> chosenKind = params::SettleWordOf(work.JSState);
  const bool freeOrCancelled =
      chosenKind == params::SettleWord::Free || chosenKind == params::SettleWord::Cancelled;
  if (work.JSState.isEmpty()) work.JSState = word(params::SettleWord::Settled);
  if (onAccountBefore && !freeOrCancelled) work.JSState = word(params::SettleWord::Settled);
  work.BillMan = s.user;
  work.BillDate = bill.operType == 3 ? bill.tile.BillDate : s.now;
  const bool cancelled = params::SettleWordOf(work.JSState) == params::SettleWord::Cancelled;
  QVariantList groupBills;
  for (const TileLine& t : bill.tiles)
    if (!groupBills.contains(t.billCode)) groupBills << t.billCode;
  const QString alreadySettled = QStringLiteral("该") + bill.word + QStringLiteral("还未开单，无法结账");
  if (groupBills.isEmpty()) return s.refuse(alreadySettled);
  const QString inGroup = groupMarks(int(groupBills.size()));

  // Every bill of the group is settled once: the desk that marks them all
  // wins. The bills name the settlement's code.
  const QString markSet = QStringLiteral("Update Hotel_BKKD Set RZState=?, CustomerCode=?, Customer=?, RelBillCode=%1, "
                                         "EndDate=? Where BillCode In (%2)");
  const auto markValues = [&](QVariantList& values, const QVariantList& code) {
    values << word(params::StayWord::Left) << work.CustomerCode << work.Customer << code << s.now << groupBills;
    if (!reopened) values << word(params::StayWord::Staying);
  };
  const QString staying = reopened ? QString() : QStringLiteral(" And RZState=?");
  const auto claim = reopened ? params::CodePicker() : codeClaim(s, header);
  QStringList technicians;
  for (const goods::MtlPtr& line : bill.lines)
    if (line && line->IsKind(goods::LineKind::Service) && !line->CodeEx.isEmpty() && !technicians.contains(line->CodeEx))
      technicians << line->CodeEx;
  // Once the bills are held, one statement (each of these read afresh,
  // after the mark) checks what another desk may have changed since:
  // - the lines: lines another desk saved since the window showed the total
  //   would be stopped without being paid;
  // - on a server, the claimed code (the one the bills were marked with):
  //   the claim reads the saved codes as they stood when it started, so a
  //   code another desk committed meanwhile is drawn again here rather than
  //   left out at the insert;
  // - on a server, the technicians' rows are locked: two desks checking out
  //   groups served by the same technician would each read the other's lines
  //   as running (not committed yet) and both leave him busy. Locked in code
  //   order, so that desks never wait in a ring, the later desk waits for
  //   the earlier one's commit and its release reads those lines stopped.
  //   SQLite has one writer.
  QStringList checks;
  QVariantList checkValues;
  const int sumAt = reopened ? -1 : int(checks.size());
  if (!reopened) {
    checks << QStringLiteral("(Select Sum(SumP) From Hotel_XFMX Where BillCode In (%1))").arg(inGroup);
    checkValues << groupBills;
    checks << QStringLiteral("(Select Sum(YJMoney) From Hotel_BKKD Where BillCode In (%1))").arg(inGroup);
    checkValues << groupBills;
  }
  // - the group: a tile another desk merged into it since would stay
  //   attached to a tile no longer open, its bill unsettled.
  const int mergedAt = reopened ? -1 : int(checks.size());
  if (!reopened) {
    checks << QStringLiteral("(Select Min(Code) From %1 Where State=? And BillCode Not In (%2) And ParentID In "
                             "(Select ID From %1 Where BillCode In (%2)))")
                  .arg(bill.itemTable, inGroup);
    checkValues << Code(rooms::TileState::Open) << groupBills << groupBills;
  }
  const int savedAt = reopened || !onServer ? -1 : int(checks.size());
  if (savedAt >= 0) {
    checks << QStringLiteral("(Select Count(*) From %1 Where BillCode=(Select Max(RelBillCode) From Hotel_BKKD Where "
                             "BillCode=?))")
                  .arg(header);
    checkValues << groupBills.first();
  }
  if (onServer && !technicians.isEmpty()) {
    checks << QStringLiteral("(Select Count(*) From (Select Code From YL_JS Where Code In (%1) Order By Code For Update) As t)")
                  .arg(groupMarks(int(technicians.size())));
    for (const QString& t : technicians) checkValues << t;
  }
  // The mark and the checks after it: one exchange with a server. The
  // server would plan the checks afresh at every checkout (0.45 ms, four
  // times what running them costs): the plan it keeps for any group looks
  // a little dearer to it than one made for this group's codes, though both
  // walk the same indexes. It is told to keep the one plan for them only.
  std::optional<size_t> checksAt;
  const auto markAndCheck = [&](const QString& markSql, const QVariantList& markValues, bool markReads,
                                std::vector<core::DbTool::Together>& batch) {
    batch.emplace_back(markSql, markValues, markReads);
    if (!checks.isEmpty()) {
      s.db.KeepPlansFrom(batch);
      checksAt = batch.size();
      batch.emplace_back(QStringLiteral("Select ") + checks.join(QStringLiteral(", ")), checkValues, true);
      s.db.KeepPlansTo(batch);
    }
    return s.db.RunTogether(batch) || s.fail();
  };
  core::RecordsetPtr checked;
  QStringList candidates;
  bool marked = false;
  if (!reopened) {
    // The code is claimed before the bills are marked, so that they name the
    // code the settlement is saved under; one another desk is saving or
    // saved already gives way to the next free one. Desks that proposed the
    // same code try the codes after it first. On a server the claim and the
    // mark are one statement; when none of the candidates is free, the
    // marking waits for a code drawn afresh.
    if (!work.BillCode.isEmpty() && claim) {
      candidates << work.BillCode << bill.codesAfter;
      QVariantList values;
      const QString claimSql = claimStatement(header, candidates, values);
      markValues(values, {});
      const QString sql = QStringLiteral("With c As (%1), m As (%2%3 And Exists (Select 1 From c) Returning 1) "
                                         "Select (Select column1 From c), (Select Count(*) From m)")
                              .arg(claimSql, markSet.arg(QStringLiteral("(Select column2 From c)"), inGroup), staying);
      std::vector<core::DbTool::Together> batch;
      if (!markAndCheck(sql, values, true, batch)) return false;
      core::RecordsetPtr rs = batch.front().rows;
      if (!rs || rs->Eof()) return s.fail();
      const QVariant place = rs->Field(0);
      work.BillCode.clear();
      if (!place.isNull()) {
        const int at = place.toInt();
        if (at < 0 || at >= candidates.size()) return s.fail();
        if (rs->Field(1).toInt() < int(groupBills.size())) return s.refuse(alreadySettled);
        work.BillCode = candidates[at];
        marked = true;
        if (checksAt) checked = batch[*checksAt].rows;
      }
    }
    if (work.BillCode.isEmpty()) work.BillCode = drawCode(s, bill.kind.listID, header, bill.kind, claim);
    if (work.BillCode.isEmpty()) {
      s.result.error = QStringLiteral("no bill code could be drawn");
      return false;
    }
  }
  if (!marked) {
    QVariantList values;
    markValues(values, {work.BillCode});
    std::vector<core::DbTool::Together> batch;
    if (!markAndCheck(markSet.arg(QStringLiteral("?"), inGroup) + staying, values, false, batch)) return false;
    if (batch.front().affected < int(groupBills.size())) return s.refuse(alreadySettled);
    if (checksAt) checked = batch[*checksAt].rows;
  }
  bool codeSaved = false;
  if (!checks.isEmpty()) {
    core::RecordsetPtr rs = checked;
    if (!rs || rs->Eof()) return s.fail();
    if (sumAt >= 0) {
      const Decimal stored = Decimal::FromVariant(rs->Field(sumAt));
      if (stored != bill.preparedLines)
        return s.refuse(QStringLiteral("账单消费已经变动，当前消费金额为[") + stored.toString() +
                        QStringLiteral("]，请重新结账！"));
      // A deposit taken or refunded at another desk changed what is due.
      const Decimal deposits = Decimal::FromVariant(rs->Field(sumAt + 1));
      if (deposits != bill.preparedDeposits)
        return s.refuse(QStringLiteral("账单押金已经变动，当前押金为[") + deposits.toString() +
                        QStringLiteral("]，请重新结账！"));
    }
    if (mergedAt >= 0 && !rs->Field(mergedAt).isNull())
      return s.refuse(bill.word + QStringLiteral("[") + rs->Field(mergedAt).toString() +
                      QStringLiteral("]已经并入该账单，请重新结账！"));
    codeSaved = savedAt >= 0 && rs->Field(savedAt).toInt() > 0;
  }
  // The claimed code was saved meanwhile: the next free one, the codes after
  // it first (one statement, read afresh). The bills name it with the release.
  QList<Part> release;
  if (codeSaved) {
    const qsizetype at = candidates.indexOf(work.BillCode);
    if (!replaceSettlementCode(s, bill, work, at >= 0 ? candidates.mid(at + 1) : QStringList(), claim)) return false;
    release << namedOnTheBills(work.BillCode, groupBills);
  }

  work.ID = s.settlementId(header);
  if (work.ID == 0) return s.fail();
  // The deposit goes back exactly when the amount received leaves it out: a
  // bill put on account with an amount, or one made free or cancelled. The
  // refund rows book it out of the drawer's takings (or back to a card).
  const bool leavesDeposit = (chosenKind == params::SettleWord::OnAccount && !work.GZMoney.isZero()) || freeOrCancelled;
  const bool refund = work.mbTYJ == 1 && leavesDeposit && work.YJMoney > Decimal(0);
  QStringList otherMembers{replacedMember};
  if (refund && !handBackDeposits(s, bill, work, otherMembers)) return false;

  // The tiles freed, the lines stopped and the technicians set idle, and on
  // a server the settlement row with them: one statement. The technicians'
  // running check reads the lines as they stood before it, but the group's
  // bills are marked left already, so the group's own lines count as
  // stopped either way.
  QStringList groupCodes;
  for (const QVariant& b : groupBills) groupCodes << b.toString();
  if (!reopened) {
    const bool handCards = bill.itemTable.compare(QStringLiteral("YL_SP"), Qt::CaseInsensitive) == 0;
    const int roomFreed = s.session.charging().Value(8) > Decimal(0) ? Code(rooms::TileState::Cleaning)
                                                                     : Code(rooms::TileState::Available);
    const int freed = handCards ? Code(rooms::TileState::Available) : roomFreed;
    QVariantList tileValues{freed};
    tileValues << groupBills;
    release << Part{QStringLiteral("Update %1 Set ParentID=0, ParentCode='', BillCode='', State=? Where BillCode In (%2)")
                        .arg(bill.itemTable, inGroup),
                    tileValues};
    // The leisure rooms the group's bills took as lines end with them (the
    // leisure rooms' own table frees them above already).
    if (bill.itemTable.compare(QStringLiteral("YL_Hotel"), Qt::CaseInsensitive) != 0) {
      Part taken;
      taken.sql = rooms::mdlHotel::TakenRoomsFreeStatement(groupCodes, roomFreed, taken.values);
      release << taken;
    }
  }
  if (cancelled) {
    // The lines go with the stock they moved; their technicians are free.
    if (!rooms::mdlHotel::DeleteBillLines(s.session, groupCodes)) return s.fail();
  } else {
    // A line the window added (typed in, or the copy of a refund) is
    // written now, under its own bill or else the group's main bill: the
    // stored lines of a settled group add up to its settlement.
    for (size_t i = 0; i < bill.lines.size(); ++i) {
      const goods::MtlPtr& line = bill.lines[i];
      if (!line || line->IsSaved || line->ID > 0) continue;
      const QString to = groupBills.contains(line->BillCode) ? line->BillCode : groupBills.first().toString();
      if (!rooms::mdlHotel::AppendSettledLine(s.session, *line, int(i) + 1, to)) return s.fail();
    }
    // A stored line refunded here carries the refund's mark, as its copy
    // does: both leave the stock and the sales.
    for (const goods::MtlPtr& line : bill.lines)
      if (line && line->IsSaved && !rooms::mdlHotel::WriteRefundMark(s.session, *line)) return s.fail();
    for (const goods::MtlPtr& line : bill.lines) {
      if (!line || line->IsSaved || line->ID <= 0) continue;
      if (!s.exec(QStringLiteral("Update %1 Set StopJS=1, Amount=?, Agio=?, OriginPrice=?, CJPrice=?, Price=?, SumP=? "
                                 "Where ID=? And CLCode=? And BillCode=?")
                      .arg(bill.kind.lineTable),
                  {QVariant::fromValue(line->Amount()), QVariant::fromValue(line->Agio()),
                   QVariant::fromValue(line->OriginPrice()), QVariant::fromValue(line->CJPrice()),
                   QVariant::fromValue(line->Price()), QVariant::fromValue(line->SumP()), line->ID, line->Code,
                   line->BillCode}))
        return false;
    }
    release << Part{QStringLiteral("Update Hotel_XFMX Set StopJS=1 Where BillCode In (%1)").arg(inGroup), groupBills};
  }
  // Technicians go idle once the group's lines stopped or went; one still
  // serving another bill stays busy.
  Part idle;
  idle.sql = rooms::mdlHotel::JSIdleStatement(technicians, idle.values);
  if (!idle.sql.isEmpty()) release << idle;
  bool leftOut = false;
  if (onServer) {
    Part row;
    if (!work.InsertStatement(s.db, header, row.sql, row.values)) return s.fail();
    // Nothing is read after the release when no member's totals follow: it
    // goes with the commit, in the same round trip. A code another desk
    // saved after the checks then fails the commit on the code's unique
    // index, and the save runs again (SavePropEx).
    const bool othersFollow =
        std::any_of(otherMembers.cbegin(), otherMembers.cend(), [](const QString& m) { return !m.trimmed().isEmpty(); });
    if (work.CustomerCode.trimmed().isEmpty() && !othersFollow) {
      release << row;
      const Part all = together(release);
      return s.db.ExecuteAtCommit(all.sql, all.values) || s.fail();
    }
    row.sql += QStringLiteral(" On Conflict Do Nothing Returning 1");
    release << row;
    int inserted = 0;
    if (!execTogether(s, release, release.size() - 1, &inserted)) return false;
    if (inserted > 0) return memberTotals(s, work, members);
    leftOut = true;
  } else if (!execTogether(s, release)) {
    return false;
  }
  return insertSettlement(s, bill, work, groupBills, reopened, leftOut) && memberTotals(s, work, members);
}

bool writeQuickBill(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  const bool resave = bill.operType == 3 || !bill.savedReceipt.isEmpty();
  work.BillMan = s.user;
  work.BillDate = s.now;
  if (!cardStillCovers(s, work, work.SSMoney())) return false;
  MemberFollow members;
  if (!followMembers(s, members, resave || !work.CustomerCode.trimmed().isEmpty(),
                     resave ? QStringList{work.BillCode} : QStringList(), {}))
    return false;
  // Saved again, the quick bill replaces its own header and settlement.
  if (resave) {
    if (!s.exec(QStringLiteral("Delete From Hotel_BKKD Where BillCode=?"), {work.BillCode})) return false;
    if (!s.exec(QStringLiteral("Delete From Hotel_SFB Where BillCode=?"), {work.BillCode})) return false;
    work.ID = s.next(kGuestBills);
    if (work.ID == 0 || !appendRecord(s.db, kGuestBills, work)) return s.fail();
  } else {
    work.ID = s.next(kGuestBills);
    if (work.ID == 0 || !insertCoded(s, kGuestBills, work, bill.kind.listID, bill.kind, work.BillCode)) return s.fail();
  }
  const goods::Outcome o = rooms::mdlHotel::SaveXFMX(s.session, work, bill.lines);
  if (!o.ok) {
    s.result.error = o.reason;
    return false;
  }
  if (work.mbTYJ == 1) work.YJMoney = 0;
  if (work.JSState.isEmpty() || params::SettleWordOf(bill.tile.JSState) == params::SettleWord::OnAccount)
    work.JSState = word(params::SettleWord::Settled);
  rooms::clsHotel row = work;
  row.ID = s.next(kSettlements);
  if (row.ID == 0 || !appendRecord(s.db, kSettlements, row)) return s.fail();
  return memberTotals(s, work, members);
}

// ---- Merge, split, change --------------------------------------------------------------

bool writeMerge(Save& s, DeskBill& bill, const rooms::clsHotel& work) {
  // The main tile's bill is held to the end of the merge: a checkout of it
  // at another desk that went first refuses the merge here, one that comes
  // later waits and then finds the tiles merged into its group.
  if (!stillStaying(s, bill, QStringLiteral("合并"))) return false;
  const QString table = bill.kind.headerTable;
  for (const TileLine& t : bill.tiles) {
    const bool main = t.code == work.Code;
    if (main) {
      if (!s.exec(QStringLiteral("Update %1 Set ParentID=0, ParentCode='' Where Code=?").arg(table), {t.code}))
        return false;
      continue;
    }
    // A tile checked out meanwhile (its bill no longer the one listed) is
    // not taken into the group.
    QString sql = QStringLiteral("Update %1 Set ParentID=?, ParentCode=? Where Code=? And State=?").arg(table);
    QVariantList values{work.ID, work.Code, t.code, Code(rooms::TileState::Open)};
    if (!t.billCode.isEmpty()) {
      sql += QStringLiteral(" And BillCode=?");
      values << t.billCode;
    }
    if (!s.exec(sql, values)) return false;
    if (s.db.RowsAffected() == 0)
      return s.refuse(bill.word + QStringLiteral(":") + t.code + QStringLiteral("已经结账，不能合并！"));
    // A main tile attached here brings the tiles attached to it: the group
    // stays one level deep, and the new main tile's checkout settles them all.
    core::RecordsetPtr rs = s.db.OpenRecordset(QStringLiteral("Select ID From %1 Where Code=?").arg(table), {t.code});
    if (!rs) return s.fail();
    for (; !rs->Eof(); rs->MoveNext())
      if (!s.exec(QStringLiteral("Update %1 Set ParentID=?, ParentCode=? Where ParentID=? And Code<>?").arg(table),
                  {work.ID, work.Code, rs->Field(QStringLiteral("ID")), work.Code}))
        return false;
  }
  return true;
}

bool writeSplit(Save& s, DeskBill& bill) {
  for (const TileLine& t : bill.tiles)
    if (!s.exec(QStringLiteral("Update %1 Set ParentID=0, ParentCode='' Where Code=?").arg(bill.kind.headerTable),
                {t.code}))
      return false;
  return true;
}

bool writeChange(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  const rooms::clsHotel& old = bill.tile;
  const QString item = bill.itemTable;
  // The new tile is taken only while it is still free.
  // It takes the old tile's place in its group: the main tile by id and by
  // code (deleting the main tile's bill detaches its tiles by code).
  if (!s.exec(QStringLiteral("Update %1 Set BillCode=?, State=?, ParentID=?, ParentCode=? Where ID=? And State=?").arg(item),
              {old.BillCode, Code(rooms::TileState::Open), old.ParentID, old.ParentID == 0 ? QString() : old.ParentCode,
               work.ID, Code(rooms::TileState::Available)}))
    return false;
  if (s.db.RowsAffected() == 0)
    return s.refuse(QStringLiteral("新") + bill.word + QStringLiteral("是非可供状态，请选择可供的") + bill.word +
                    QStringLiteral("！"));
  if (!s.exec(QStringLiteral("Update %1 Set BillCode='', State=?, ParentID=0, ParentCode='' Where ID=?").arg(item),
              {Code(rooms::TileState::Available), old.ID}) ||
      !s.exec(QStringLiteral("Update %1 Set ParentID=?, ParentCode=? Where ParentID=?").arg(item),
              {work.ID, work.Code, old.ID}))
    return false;
  const QString header = bill.kind.headerTable;
  const QString lines = bill.kind.lineTable;
  // A tile of the same type carries the stay on: its room line only changes
  // tiles, and every line (room and services) goes on charging.
  if (work.GroupName == old.GroupName) {
    return s.exec(QStringLiteral("Update %1 Set Code=? Where BillCode=?").arg(header), {work.Code, old.BillCode}) &&
           s.exec(QStringLiteral("Update %1 Set CLCode=? Where BillCode=? And CLCode=?").arg(lines),
                  {work.Code, old.BillCode, old.Code});
  }
  // Another type starts a room line of its own: the old tile's room lines
  // stop (or go), the services run on.
  if (bill.dropOldLines) {
    if (!s.exec(QStringLiteral("Delete From %1 Where BillCode=? And CLCode=?").arg(lines), {old.BillCode, old.Code}))
      return false;
  } else if (!s.exec(QStringLiteral("Update %1 Set StopJS=1 Where BillCode=? And CLCode=? And (IsRoom=1 Or MtlType=?)")
                         .arg(lines),
                     {old.BillCode, old.Code, int(goods::LineKind::RoomCharge)})) {
    return false;
  }
  if (!s.exec(QStringLiteral("Update %1 Set Code=?, BeginDate=? Where BillCode=?").arg(header),
              {work.Code, s.now, old.BillCode}))
    return false;
  work.BillCode = old.BillCode;
  goods::clsMtl line = roomLine(s, work, QStringLiteral("房间费"), work.Agio);
  return appendLine(s, lines, line);
}

bool dispatch(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  switch (Op(bill.msgID)) {
    case Op::Open: return writeOpen(s, bill, work);
    case Op::Book: return writeBooking(s, bill, work);
    case Op::AddConsumption: return writeConsumption(s, bill, work);
    case Op::Deposit: return writeDeposit(s, bill, work);
    case Op::Checkout: return writeCheckout(s, bill, work);
    case Op::QuickBill: return writeQuickBill(s, bill, work);
    case Op::Merge: return writeMerge(s, bill, work);
    case Op::Split: return writeSplit(s, bill);
    case Op::ChangeTile: return writeChange(s, bill, work);
    case Op::Registration:
      return writeShownFields(s, bill, work, QStringLiteral("更改宾客信息"));
    default: break;
  }
  return true;
}

}  // namespace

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

void DrawOpeningIdAhead(params::AccountSession& session, DeskBill& bill) {
  if (Op(bill.msgID) != Op::Open || session.db().engine() != core::Engine::Postgres ||
      bill.kind.headerTable.isEmpty())
    return;
  bill.idsAhead.push_back(core::DrawIdsAhead(session.db(), bill.kind.headerTable, QStringLiteral("ID")));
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

namespace {

// The codes an opening's bills take, in the order of its tiles: the code the
// window proposed and those after it while the proposal is still today's
// (`fresh`: a save that found one of them taken draws afresh), else drawn
// now, before the transaction (on a server the count and the first free
// code in one statement). Empty when none could be drawn.
QStringList openingCodes(Save& s, const DeskBill& bill, bool fresh) {
  const qsizetype n = qsizetype(bill.tiles.size());
  QStringList codes;
  if (!fresh && !bill.proposedCode.isEmpty() && bill.work.BillCode == bill.proposedCode &&
      bill.work.BillDate.date() == s.now.date())
    codes << bill.proposedCode << bill.codesAfter;
  if (codes.size() < n) {
    QString date = s.now.toString(QStringLiteral("yyyy-MM-dd"));
    QStringList following;
    const QString first = params::mdlSystem::GetOrderCodeEx(
        s.db, bill.kind.listID, bill.kind.headerTable, QStringLiteral("BillCode"), bill.kind.preCode, bill.kind.format,
        date, QStringLiteral("BillDate"), {}, &following);
    if (first.isEmpty()) return {};
    codes = QStringList{first} + following;
  }
  // More tiles than codes known: the rest counted on from the last.
  while (codes.size() < n) {
    QString date = s.now.toString(QStringLiteral("yyyy-MM-dd"));
    QStringList following;
    const params::CodePicker after = [&codes](const QStringList& candidates) -> std::optional<int> {
      for (qsizetype i = 0; i < candidates.size(); ++i)
        if (!codes.contains(candidates[i])) return int(i);
      return -1;
    };
    const QString next = params::mdlSystem::GetOrderCodeEx(
        s.db, bill.kind.listID, bill.kind.headerTable, QStringLiteral("BillCode"), bill.kind.preCode, bill.kind.format,
        date, QStringLiteral("BillDate"), after, &following);
    if (next.isEmpty() || codes.contains(next)) return {};
    codes << next << following;
  }
  return codes.mid(0, n);
}

// One try of SavePropEx: every write of the operation in one transaction.
// `retry` is set when the transaction failed on a unique code only: a
// checkout whose settlement code another desk saved after the checks.
WriteResult saveOnce(params::AccountSession& session, DeskBill& bill, int attempt, bool& retry) {
  Save s{session, session.db(), platform::Now(), session.user().name, {}};
  for (const QString& t : {bill.itemTable, bill.kind.headerTable, bill.kind.lineTable}) {
    if (!t.isEmpty() && !validName(t)) {
      s.result.error = QStringLiteral("无效的表名: ") + t;
      kConsumptionWritersLog.Error(QStringLiteral("SavePropEx"), QString(), s.result.error);
      return s.result;
    }
  }
  const bool onServer = s.db.engine() == core::Engine::Postgres;
  const bool checkout = bill.msgID == Code(Op::Checkout);
  const bool opening = bill.msgID == Code(Op::Open);
  const bool adding = bill.msgID == Code(Op::AddConsumption);
  const bool booking = bill.msgID == Code(Op::Book);
  // The checkout, the opening, the booking and the added consumption are all
  // or nothing: no savepoints inside them (each a round trip on a server).
  const bool whole = checkout || opening || adding || booking;
  rooms::clsHotel work = bill.work;
  // On a server the settlement's number is drawn outside the transaction (in
  // the same round trip as its first statement, committed on its own
  // before it): a number drawn inside it would hold the counter row, which
  // every desk's checkout needs, until the commit. SQLite has one writer at
  // a time anyway, and a draw of its own would cost a commit.
  if (checkout && onServer)
    s.settlementIds = core::DrawIdsAhead(s.db, bill.kind.headerTable, QStringLiteral("ID"));
  if (opening) {
    const int n = int(bill.tiles.size());
    // The numbers the window drew are taken once: a save that failed may
    // have sent them.
    std::vector<std::shared_ptr<core::DrawnIds>> drawn;
    drawn.swap(bill.idsAhead);
    if (attempt == 0 && drawn.size() >= size_t(n)) s.openIds.billEach = std::move(drawn);
    if (onServer && n > 0) {
      if (s.openIds.billEach.empty())
        s.openIds.bills = core::DrawIdsAhead(s.db, bill.kind.headerTable, QStringLiteral("ID"), n);
      if (chargesRoom(s, bill.guestRoom)) s.openIds.lines = core::DrawIdsAhead(s.db, kLines, QStringLiteral("ID"), n);
      if (work.YJMoney > Decimal(0)) s.openIds.deposit = core::DrawIdsAhead(s.db, kDeposits, QStringLiteral("ID"));
    }
    s.openCodes = openingCodes(s, bill, attempt > 0);
  }
  // A booking's numbers go out with its first statement, committed on their
  // own: drawn inside, they would hold the counter row until the commit.
  if (booking && onServer && !bill.tiles.empty())
    s.bookIds = core::DrawIdsAhead(s.db, bill.kind.headerTable, QStringLiteral("ID"), int(bill.tiles.size()));
  // The new lines' numbers go out with the transaction's first statement.
  if (adding && onServer) {
    const int fresh = int(std::count_if(bill.lines.begin(), bill.lines.end(),
                                        [](const goods::MtlPtr& l) { return l && l->ID == 0; }));
    std::shared_ptr<core::DrawnIds> reserve;
    reserve.swap(bill.lineIdsAhead);
    if (fresh > 0)
      s.lineIds = attempt == 0 && reserve && reserve->Count() >= fresh
                      ? reserve
                      : core::DrawIdsAhead(s.db, kLines, QStringLiteral("ID"), fresh);
  }
  QString failedState;  // the commit's failure
  {
    core::ScopedTransaction tx(s.db, whole ? core::ScopedTransaction::Nesting::Whole
                                           : core::ScopedTransaction::Nesting::Savepoints);
    if (!tx.ok()) {
      s.fail();
    } else if (!dispatch(s, bill, work)) {
      s.fail();
    } else if (tx.Commit()) {
      s.result.ok = true;
    } else {
      failedState = s.db.LastErrorState();
      retry = whole && s.result.refusal.isEmpty() && failedState == QLatin1String("23505");
      s.fail();
      if (s.commitRefused) s.commitRefused(failedState);
    }
  }
  // An opening whose code another desk saved meanwhile runs again under
  // fresh codes.
  if (!s.result.ok && opening && s.result.refusal.isEmpty() &&
      (s.codesTaken || failedState == QLatin1String("23505") || s.db.LastErrorState() == QLatin1String("23505")))
    retry = true;
  if (!s.result.ok) {
    if (!s.result.error.isEmpty() && !retry)
      kConsumptionWritersLog.Error(QStringLiteral("SavePropEx"), QString(), s.result.error);
    return s.result;
  }
  if (bill.msgID == Code(Op::Deposit)) bill.savedReceipt = work.BillCode;
  if (bill.msgID == Code(Op::QuickBill)) bill.savedReceipt = work.BillCode;
  bill.work = work;
  session.changes().Publish(core::ChangeKind::Tile, bill.tile.Code);
  session.changes().Publish(core::ChangeKind::Bill, work.BillCode);
  if (!work.CustomerCode.isEmpty()) session.changes().Publish(core::ChangeKind::Member, work.CustomerCode);
  return s.result;
}

}  // namespace

WriteResult SavePropEx(params::AccountSession& session, DeskBill& bill) {
  // A few tries: each one claims its code afresh and passes over the one
  // that was taken.
  constexpr int kTries = 3;
  WriteResult result;
  bool retry = false;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    retry = false;
    result = saveOnce(session, bill, attempt, retry);
    if (!retry) break;
  }
  if (retry) kConsumptionWritersLog.Error(QStringLiteral("SavePropEx"), QString(), result.error);
  return result;
}

}  // namespace billwindow::desk
