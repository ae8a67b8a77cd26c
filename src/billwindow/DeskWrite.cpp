#include "billwindow/DeskWrite.h"

#include <limits>

#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "params/AccountSession.h"
#include "rooms/RoomCodes.h"

// The helpers every desk writer uses.

namespace billwindow::desk::write {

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
QString drawCode(Save& s, int listID, const QString& table, const BillKind& kind, const params::CodePicker& pick) {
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
                 QString code) {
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

Part together(const QList<Part>& parts, qsizetype counted) {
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
bool execTogether(Save& s, const QList<Part>& parts, qsizetype counted, int* rows) {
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

// Locks the paying member's row for the rest of the save and tests the
// stored value again: another desk may have spent it since the check.
bool cardStillCovers(Save& s, const rooms::clsHotel& work, Decimal amount, Decimal credit) {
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

}  // namespace billwindow::desk::write
