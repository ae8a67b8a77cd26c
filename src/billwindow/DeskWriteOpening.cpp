// The opening (宾客开单) and the booking (宾客预订): the bills of the tiles
// taken, each kind of row of all its tiles in one statement.

#include "billwindow/DeskWrite.h"

#include <algorithm>

#include <QHash>

#include "core/db/Recordset.h"
#include "core/db/UnitOfWork.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"
#include "rooms/RoomCharging.h"
#include "rooms/RoomCodes.h"

namespace billwindow::desk {

namespace write {

namespace {

// A reservation is held 0.02 of a day (0.2 in the hotel editions) from its
// arrival, whatever the arrival was edited to.
QDateTime holdUntil(const QDateTime& arrival, int softID) {
  const int secs = (softID == 21 || softID == 29) ? 17280 : 1728;
  return arrival.isValid() ? arrival.addSecs(secs) : arrival;
}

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

}  // namespace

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


}  // namespace write

void DrawOpeningIdAhead(params::AccountSession& session, DeskBill& bill) {
  if (Op(bill.msgID) != Op::Open || session.db().engine() != core::Engine::Postgres ||
      bill.kind.headerTable.isEmpty())
    return;
  bill.idsAhead.push_back(core::DrawIdsAhead(session.db(), bill.kind.headerTable, QStringLiteral("ID")));
}

}  // namespace billwindow::desk
