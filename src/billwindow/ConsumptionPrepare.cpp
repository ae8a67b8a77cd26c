// The preparation of a consumption bill for the window's operation.

#include "billwindow/ConsumptionDesk.h"

#include <QHash>
#include <QSet>

#include "params/SettleWords.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/RowAsRead.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "params/AccountSession.h"
#include "params/OrderCode.h"
#include "platform/Clock.h"
#include "rooms/RoomCharging.h"
#include "rooms/RoomCodes.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelXF.h"

namespace billwindow::desk {

namespace {

const core::ModuleLog kConsumptionPrepareLog("dlgOrder");

using Together = core::DbTool::Together;

// The reads in one exchange. Where the batch stopped at a statement the
// server refused, each read left unanswered is asked again on its own: the
// refusal costs what it did alone (a proposal's count then walks, a failed
// read fails the preparation as before).
// The window's reads in one exchange. They run on the plans the server
// keeps for them: it would plan the group's lines afresh at every window
// (2.4 ms a plan against 0.3 ms to run it) and the group's tiles too.
void readTogether(core::DbTool& db, std::vector<Together>& batch) {
  if (batch.empty()) return;
  std::vector<Together> kept;
  db.KeepPlansFrom(kept);
  const size_t from = kept.size();
  kept.insert(kept.end(), batch.begin(), batch.end());
  db.KeepPlansTo(kept);
  const bool read = db.RunTogether(kept);
  std::copy(kept.begin() + std::ptrdiff_t(from), kept.begin() + std::ptrdiff_t(from + batch.size()), batch.begin());
  if (read) return;
  for (Together& t : batch)
    if (t.query && !t.rows) t.rows = db.OpenRecordset(t.sql, t.params);
}

// A proposed number whose count goes with the window's other reads: its
// place in the batch (none where it walks alone, on SQLite say).
struct Proposal {
  std::unique_ptr<params::mdlSystem::OrderCodeDraw> draw;
  std::optional<std::size_t> at;

  // The proposed number of a new row of the table, as proposeCode draws it.
  Proposal(params::AccountSession& session, const QString& table, const BillKind& kind) {
    QString date = platform::Now().toString(QStringLiteral("yyyy-MM-dd"));
    draw = std::make_unique<params::mdlSystem::OrderCodeDraw>(session.db(), 0, table, QStringLiteral("BillCode"),
                                                              kind.preCode, kind.format, date,
                                                              QStringLiteral("BillDate"));
  }

  void Add(std::vector<Together>& batch) {
    if (draw->sql().isEmpty()) return;
    at = batch.size();
    batch.push_back({draw->sql(), draw->params(), true});
  }
  QString Take(const std::vector<Together>& batch, QStringList* following = nullptr) {
    return draw->Take(at && *at < batch.size() ? batch[*at].rows : core::RecordsetPtr(), following);
  }
  // Drawn on its own.
  QString Alone(core::DbTool& db, QStringList* following = nullptr) {
    core::RecordsetPtr answer;
    if (!draw->sql().isEmpty()) answer = db.OpenRecordset(draw->sql(), draw->params());
    return draw->Take(answer, following);
  }
};

QString proposeCode(params::AccountSession& session, const QString& table, const BillKind& kind,
                    QStringList* following = nullptr) {
  return Proposal(session, table, kind).Alone(session.db(), following);
}

bool readKind(core::DbTool& sysDb, int id, BillKind& kind) {
  core::RecordsetPtr rs = sysDb.OpenRecordset(QStringLiteral("Select * From OrderList Where ID=?"), {id});
  if (!rs || rs->Eof()) return false;
  kind.listID = id;
  kind.headerTable = rs->Text(QStringLiteral("TableName"));
  kind.lineTable = rs->Text(QStringLiteral("TableProp"));
  kind.itemTableEx = rs->Text(QStringLiteral("TableGroupEx"));
  kind.preCode = rs->Text(QStringLiteral("PreCode"));
  kind.format = rs->Text(QStringLiteral("Format"));
  return true;
}

TileLine rowOf(const rooms::clsHotel& h) {
  return TileLine{h.Code, h.name, h.GroupName, h.BillCode, h.Agio, h.OriginPrice, h.Price, h.HourJF != 0, h.RateType, {}};
}

TileLine tileOnly(const QString& code, const QString& billCode) {
  return TileLine{code, {}, {}, billCode, {}, {}, {}, {}, {}, {}};
}

// The group table of a tiles' table (the tiles' 类别); empty for another table.
QString tileGroupTable(const QString& itemTable) {
  static const QHash<QString, QString> groups = {{QStringLiteral("Hotel"), QStringLiteral("Hotel_Group")},
                                                 {QStringLiteral("YL_SP"), QStringLiteral("YL_SPGroup")},
                                                 {QStringLiteral("YL_Hotel"), QStringLiteral("YL_HotelGroup")},
                                                 {QStringLiteral("CY_Table"), QStringLiteral("CY_TableGroup")}};
  return groups.value(itemTable);
}

// The read of the rows of the table with that value in the column (a valid
// table name).
Together rowRead(const QString& table, const QString& column, const QString& value) {
  return {QStringLiteral("Select * From %1 Where %2=?").arg(table, column), {value}, true};
}

// The first row of a rowRead; null when none.
std::unique_ptr<rooms::clsHotel> rowOfRead(const Together& read) {
  if (!read.rows || read.rows->Eof()) return nullptr;
  auto rec = std::make_unique<rooms::clsHotel>();
  read.rows->MoveFirst();
  rec->Serial(true, *read.rows);
  return rec;
}

// The first row of the table with that value in the column; null when none.
std::unique_ptr<rooms::clsHotel> readRow(params::AccountSession& session, const QString& table, const QString& column,
                                         const QString& value) {
  if (!core::DbTool::IsValidIdentifier(table)) return nullptr;
  Together read = rowRead(table, column, value);
  read.rows = session.db().OpenRecordset(read.sql, read.params);
  return rowOfRead(read);
}

// The bill row the recordset stands on, over the working record; the tile
// stays what it is (see loadBill).
void takeBill(core::Recordset& rs, const rooms::clsHotel& tile, rooms::clsHotel& work) {
  work.Serial(true, rs);
  work.ID = tile.ID;
  work.ParentID = tile.ParentID;
  work.ParentCode = tile.ParentCode;
  work.State = tile.State;
  work.ObjID = tile.ObjID;
  work.IsHotel = tile.IsHotel;
  work.MinConsume = tile.MinConsume;
}

// The totals of the bill row the recordset stands on.
rooms::charging::StoredTotals storedTotals(const core::Recordset& rs) {
  rooms::charging::StoredTotals t;
  if (!rs.IsNull(QStringLiteral("TotalPrice"))) t.price = rs.Dec(QStringLiteral("TotalPrice"));
  if (!rs.IsNull(QStringLiteral("TotalSumHK"))) t.listPrice = rs.Dec(QStringLiteral("TotalSumHK"));
  return t;
}

// The read of the open bill of the tile.
Together billRead(const rooms::clsHotel& tile) {
  return {QStringLiteral("Select * From Hotel_BKKD Where BillCode=?"), {tile.BillCode}, true};
}

// The bill as billRead read it, loaded over the working record. The tile
// stays what it is: its identity, its group links and its own settings are
// the tile's, not those of the bill row (whose ID is a bill's and may equal
// another tile's, so a checkout chained from here would settle that
// tile's group).
bool takeBillRead(const Together& read, const rooms::clsHotel& tile, rooms::clsHotel& work) {
  if (!read.rows) return false;
  read.rows->MoveFirst();
  if (!read.rows->Eof()) takeBill(*read.rows, tile, work);
  return true;
}

bool loadBill(params::AccountSession& session, const rooms::clsHotel& tile, rooms::clsHotel& work) {
  Together read = billRead(tile);
  read.rows = session.db().OpenRecordset(read.sql, read.params);
  return takeBillRead(read, tile, work);
}

bool loadLines(params::AccountSession& session, const QString& table, const QString& billCode, DeskBill& bill) {
  return rooms::mdlHotel::LoadPropMtlRs(session, table.isEmpty() ? QStringLiteral("Hotel_XFMX") : table, billCode,
                                       bill.lines);
}

// The sum of the lines of the listed bills as they are stored now.
std::optional<Decimal> storedLines(core::DbTool& db, const std::vector<TileLine>& tiles) {
  QStringList marks;
  QVariantList codes;
  for (const TileLine& t : tiles) {
    marks << QStringLiteral("?");
    codes << t.billCode;
  }
  if (codes.isEmpty()) return Decimal();
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select Sum(SumP) From Hotel_XFMX Where BillCode In (%1)").arg(marks.join(QStringLiteral(", "))),
      codes);
  if (!rs) return std::nullopt;
  return rs->Eof() ? Decimal() : Decimal::FromVariant(rs->Field(0));
}

// A settlement reopened is settled afresh, its kind unticked: a free or
// cancelled one took its kind's word as the payment mode, which goes with
// the kind (else a settlement in cash would keep collecting nothing, or be
// stored settled in the mode "退单"). A cancelled one took its lines with
// it: what it comes to now is what its bills still hold, not the total the
// lines stood at before they went.
void settleAfresh(DeskBill& bill, std::optional<params::SettleWord> was) {
  rooms::clsHotel& w = bill.work;
  const bool kindsWord = was == params::SettleWord::Free || was == params::SettleWord::Cancelled;
  if (kindsWord && (w.SKMode == bill.tile.JSState || params::PayModeOf(w.SKMode) == params::PayMode::Free))
    w.SKMode.clear();
  if (was != params::SettleWord::Cancelled) return;
  Decimal net, list;
  for (const goods::MtlPtr& line : bill.lines) {
    if (!line) continue;
    net += line->SumP();
    list += line->Amount() * line->OriginPrice();
  }
  w.TotalPrice = net.round(2);
  w.TotalSumHK = list.round(2);
}

// The edition's minimum-consumption top-up of the group's main bill: an old
// one goes when the group reached the minimum, a new one makes up the
// difference when it did not.
void topUp(params::AccountSession& session, const std::vector<rooms::mdlHotel::GroupBill>& group,
           rooms::clsHotel& w) {
  using namespace rooms::mdlHotel;
  if (w.MinConsume <= Decimal(0) && w.TotalPrice <= w.MinConsume) return;
  if (w.TotalPrice > w.MinConsume) {
    DelMinConsumeLine(session, w);
    TotalGroup(session, group, w, false);
  }
  if (w.TotalPrice < w.MinConsume) {
    AddMinConsumeLine(session, w);
    TotalGroup(session, group, w, true);
  }
}

// The bills are taken as lines of Hotel_XFMX (the tables the charging writes).
bool readsChargedLines(const DeskBill& bill) {
  return bill.kind.lineTable.isEmpty() || bill.kind.lineTable.compare(QStringLiteral("Hotel_XFMX"), Qt::CaseInsensitive) == 0;
}

// Every line of the bills `in` names ("?, ?" with the codes, or a
// sub-select; its `inValues` are bound at each of its six places) by
// OrderNo, each row with the bills' sums (tv_yj, tv_tp, tv_hk: their
// deposits and totals; tv_lines, tv_listed: their lines' Sum(SumP) and
// Sum(Amount*OriginPrice)); one row of sums alone when they have no line.
Together linesRead(const QString& in, const QVariantList& inValues) {
  QVariantList values;
  for (int k = 0; k < 6; ++k) values += inValues;
  const QString sql =
      QStringLiteral("Select S.tv_yj, S.tv_tp, S.tv_hk, S.tv_lines, S.tv_listed, X.* From (Select "
                     "(Select Sum(YJMoney) From Hotel_BKKD Where BillCode In (%1)) As tv_yj, "
                     "(Select Sum(TotalPrice) From Hotel_BKKD Where BillCode In (%1)) As tv_tp, "
                     "(Select Sum(TotalSumHK) From Hotel_BKKD Where BillCode In (%1)) As tv_hk, "
                     "(Select Sum(SumP) From Hotel_XFMX Where BillCode In (%1)) As tv_lines, "
                     "(Select Sum(Amount*OriginPrice) From Hotel_XFMX Where BillCode In (%1)) As tv_listed) AS S "
                     "Left Join Hotel_XFMX AS X On X.BillCode In (%1) Order By X.OrderNo")
          .arg(in);
  return {sql, values, true};
}

// linesRead of the bills listed.
Together linesOf(const QStringList& codes) {
  QStringList marks;
  QVariantList values;
  for (const QString& c : codes) {
    marks << QStringLiteral("?");
    values << c;
  }
  return linesRead(marks.join(QStringLiteral(", ")), values);
}

// The lines of the bills `codes` as `read` read them, with their running
// charges recomputed as TotalGroup's recharge does; only when that changes
// a line or a bill's totals are they written (one exchange, with the
// commit). The lines are not read again: the charges written are handed
// back (`lines`), with the bills' versions after the write (a table that
// keeps them). Null rows when the lines cannot be read.
struct Charged {
  core::RecordsetPtr rows;  // as read, at the first row
  bool wrote = false;       // the charges were written: `lines` holds what they are now
  bool all = true;          // every line could be charged and the charges stand
  QHash<qint64, rooms::charging::LineCharge> lines;
  rooms::charging::Skipped skipped;
  QHash<QString, qint64> versions;  // by bill, after the write
};

Charged chargedLines(params::AccountSession& session, const QStringList& codes, const Together& read,
                     const QHash<QString, rooms::charging::StoredTotals>& stored) {
  const goods::SessionScope inSession(session);
  core::DbTool& db = session.db();
  Charged out;
  core::RecordsetPtr rs = read.rows;
  if (!rs) return out;
  // A bill that cannot be charged keeps its lines and totals (logged).
  std::vector<Together> after;
  const bool versions = core::HasRowVersion(db, QStringLiteral("Hotel_BKKD")) && !codes.isEmpty();
  if (versions)
    after.emplace_back(QStringLiteral("Select BillCode, %1 From Hotel_BKKD Where BillCode In (%2)")
                           .arg(core::kRowVersion, QStringList(codes.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                       QVariantList(codes.cbegin(), codes.cend()), true);
  const rooms::charging::Step step = rooms::charging::RechargeRead(session, rooms::charging::Bills(codes), *rs, stored,
                                                                   out.wrote, &after, &out.lines);
  if (!step.ok) kConsumptionPrepareLog.Error(QStringLiteral("CalcHotels"), step.sql, step.error);
  for (auto it = step.skipped.begin(); it != step.skipped.end(); ++it)
    kConsumptionPrepareLog.Error(QStringLiteral("CalcHotels"), step.sql, it.key() + QStringLiteral(": ") + it.value());
  out.all = step.ok && step.skipped.isEmpty();
  out.skipped = step.skipped;
  if (out.wrote && versions) {
    core::RecordsetPtr v = after.front().rows;
    if (!v) v = db.OpenRecordset(after.front().sql, after.front().params);
    for (; v && !v->Eof(); v->MoveNext()) out.versions.insert(v->Text(QStringLiteral("BillCode")), v->Int(core::kRowVersion));
  }
  rs->MoveFirst();
  if (rs->Eof()) return out;
  out.rows = rs;
  return out;
}

// The group's totals as a read after the recharge would sum them: each
// line's stored SumP and Amount*OriginPrice, the written lines' as the
// recharge wrote them; each bill's totals its lines' sums, or, for a bill
// that could not be charged, its stored totals.
struct LineSums {
  Decimal price, listPrice;  // the bills' TotalPrice and TotalSumHK
  Decimal lines;             // Sum(SumP) of the lines
};

LineSums chargedSums(const Charged& c, const QStringList& codes,
                     const QHash<QString, rooms::charging::StoredTotals>& stored) {
  QHash<QString, std::pair<Decimal, Decimal>> byBill;
  LineSums sums;
  core::Recordset& rs = *c.rows;
  const auto value = [&rs](const QString& column) { return rs.IsNull(column) ? Decimal() : rs.Dec(column); };
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    if (rs.IsNull(QStringLiteral("ID"))) continue;
    Decimal sumP = value(QStringLiteral("SumP")), amount = value(QStringLiteral("Amount")),
            origin = value(QStringLiteral("OriginPrice"));
    if (const auto it = c.lines.constFind(rs.Int(QStringLiteral("ID"))); it != c.lines.constEnd()) {
      sumP = it->sumP.value_or(Decimal());
      amount = it->amount.value_or(Decimal());
      origin = it->originPrice.value_or(Decimal());
    }
    auto& b = byBill[rs.Text(QStringLiteral("BillCode"))];
    b.first += sumP;
    b.second += amount * origin;
    sums.lines += sumP;
  }
  rs.MoveFirst();
  QSet<QString> counted;
  for (const QString& code : codes) {
    if (counted.contains(code)) continue;
    counted.insert(code);
    if (c.skipped.contains(code)) {
      const rooms::charging::StoredTotals t = stored.value(code);
      sums.price += t.price.value_or(Decimal());
      sums.listPrice += t.listPrice.value_or(Decimal());
    } else {
      sums.price += byBill.value(code).first;
      sums.listPrice += byBill.value(code).second;
    }
  }
  return sums;
}

// The window's lines as a read after the recharge would load them: a line
// the recharge wrote takes its quantity, prices and remark (loaded in the
// order a read loads them: deal price, list price, then the discount).
void applyCharged(const Charged& c, std::vector<goods::MtlPtr>& lines) {
  for (const goods::MtlPtr& line : lines) {
    if (!line) continue;
    const auto it = c.lines.constFind(line->ID);
    if (it == c.lines.constEnd()) continue;
    const rooms::charging::LineCharge& now = it.value();
    const Decimal agio = line->Agio();  // the stored discount, which the charge leaves
    if (now.amount) line->SetAmount(*now.amount);
    if (now.cjPrice) line->SetCJPrice(*now.cjPrice);
    if (now.originPrice) line->SetOriginPrice(*now.originPrice);
    line->SetAgio(agio);
    if (now.remark) line->Remark = *now.remark;
  }
}

// The lines of chargedLines, each tile's in the tiles' order (a bill named
// twice shows twice), as loadLines gives them.
void takeLines(core::Recordset& rs, DeskBill& bill) {
  QHash<QString, std::vector<goods::MtlPtr>> byBill;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    if (rs.IsNull(QStringLiteral("ID"))) continue;
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, rs);
    line->IsSaved = true;
    byBill[line->BillCode].push_back(line);
  }
  QSet<QString> shown;
  for (const TileLine& t : bill.tiles) {
    const bool again = shown.contains(t.billCode);
    shown.insert(t.billCode);
    for (const goods::MtlPtr& line : byBill.value(t.billCode))
      bill.lines.push_back(again ? std::make_shared<goods::clsMtl>(*line) : line);
  }
}

// The bill of the tile with its lines for adding to it, read as chargedLines
// reads them: the same record, totals and lines as loadBill, CalcHotel and
// loadLines give. Empty when it cannot be read this way.
std::optional<bool> prepareAdding(params::AccountSession& session, DeskBill& bill, const rooms::clsHotel& tile) {
  if (!readsChargedLines(bill) || tile.BillCode.isEmpty()) return std::nullopt;
  rooms::clsHotel& w = bill.work;
  // The bill and its lines in one exchange.
  std::vector<Together> batch{billRead(tile), linesOf({tile.BillCode})};
  readTogether(session.db(), batch);
  core::RecordsetPtr rs = batch[0].rows;
  if (!rs) return false;
  QHash<QString, rooms::charging::StoredTotals> stored;
  if (!rs->Eof()) {
    // Two rows of one bill: whatever they hold, the totals are written.
    stored.insert(tile.BillCode, rs->RecordCount() > 1 ? rooms::charging::StoredTotals{} : storedTotals(*rs));
    takeBill(*rs, tile, w);
  }
  const Charged charged = chargedLines(session, {tile.BillCode}, batch[1], stored);
  if (!charged.rows) return false;
  rs = charged.rows;
  // The bill's totals from its lines, as CalcHotel leaves them on the record.
  if (charged.all && charged.wrote) {
    const LineSums sums = chargedSums(charged, {tile.BillCode}, stored);
    w.TotalPrice = sums.lines;
    w.TotalSumHK = sums.listPrice;
  } else if (charged.all) {
    w.TotalPrice = rs->Dec(QStringLiteral("tv_lines"));
    w.TotalSumHK = rs->Dec(QStringLiteral("tv_listed"));
  }
  DeskBill own;
  own.tiles = {tileOnly(tile.Code, tile.BillCode)};
  takeLines(*rs, own);
  applyCharged(charged, own.lines);
  bill.lines.insert(bill.lines.end(), own.lines.begin(), own.lines.end());
  return true;
}

// The checkout of an open group read in one exchange with the server: the
// group's tiles with their bills, every line of the group's bills with the
// group's sums, and the proposed settlement number (`proposed`). The running charges are recomputed from the lines read, and
// only when that changes a line or a bill's totals are they written (one
// exchange) and read again. The same bill, group, totals, lines and number
// as loadBill, LoadOpenGroup, TotalGroup, storedLines, loadLines and
// proposeCode give. Empty when the group cannot be read this way (the
// caller then takes those steps one by one, with the number drawn here).
std::optional<bool> prepareOpenGroup(params::AccountSession& session, DeskBill& bill, const rooms::clsHotel& tile,
                                     std::optional<QString>& proposed) {
  using rooms::mdlHotel::GroupBill;
  core::DbTool& db = session.db();
  rooms::clsHotel& w = bill.work;
  if (!readsChargedLines(bill) || !core::DbTool::IsValidIdentifier(bill.itemTable)) return std::nullopt;
  // Both tiles that may lead the group: the main tile the card is attached
  // to, and the card itself (when that main tile has no open bill). A card
  // attached to none asks for its own group twice: "ParentID=0" would read
  // every main tile of the board.
  const int mainID = tile.ParentID, ownID = tile.ID;
  const int mainAsked = mainID != 0 ? mainID : ownID;
  const QString items = core::DbTool::QuoteIdentifier(bill.itemTable);
  const int open = Code(rooms::TileState::Open);
  // The group's bills as the tiles below decide them, for the lines' read
  // in the same exchange: led by the main tile while that has an open bill,
  // else by the card.
  const QString leads = QStringLiteral("Exists (Select 1 From %1 AS M Where M.ID=? And M.State=? And M.BillCode<>'')")
                            .arg(items);
  const QString groupBills =
      QStringLiteral("Select G.BillCode From %1 AS G Where G.State=? And G.BillCode<>'' And ((%2 And (G.ID=? Or "
                     "G.ParentID=?)) Or (Not %2 And (G.ID=? Or G.ParentID=?)))")
          .arg(items, leads);
  // The tiles' names and groups come along for the list of the bills settled.
  const QString groups = tileGroupTable(bill.itemTable);
  const QString tileGroup = groups.isEmpty() ? QStringLiteral("'' As tv_group") : QStringLiteral("TG.Name As tv_group");
  const QString tileGroupJoin =
      groups.isEmpty() ? QString() : QStringLiteral(" Left Join %1 AS TG On TG.ID=T.ObjID").arg(groups);
  std::vector<Together> batch{
      {QStringLiteral("Select T.ID As tv_tile, T.ParentID As tv_parent, T.Code As tv_code, T.BillCode As tv_bill, "
                      "T.Name As tv_name, %2, B.* "
                      "From (%1 AS T Left Join Hotel_BKKD AS B On B.BillCode=T.BillCode)%3 "
                      "Where T.State=? And (T.ID=? Or T.ParentID=? Or T.ID=? Or T.ParentID=?) Order By T.ObjID, T.OrderNo")
           .arg(items, tileGroup, tileGroupJoin),
       {open, mainAsked, mainAsked, ownID, ownID},
       true},
      linesRead(groupBills, {open, mainAsked, open, mainAsked, mainAsked, mainAsked, open, ownID, ownID})};
  Proposal proposal(session, bill.kind.headerTable, bill.kind);
  proposal.Add(batch);
  readTogether(db, batch);
  proposed = proposal.Take(batch, &bill.codesAfter);
  core::RecordsetPtr rs = batch[0].rows;
  if (!rs) return false;
  struct Row {
    int id, parent;
    QString code, billCode;
  };
  std::vector<Row> rows;
  QHash<QString, std::pair<QString, QString>> names;  // tile code: its name and its group's
  QSet<int> tilesSeen;
  QSet<QString> billsSeen;  // bill rows by ID
  QHash<QString, rooms::charging::StoredTotals> stored;
  bool billLoaded = false;
  for (; !rs->Eof(); rs->MoveNext()) {
    const int id = int(rs->Int(QStringLiteral("tv_tile")));
    if (!tilesSeen.contains(id)) {
      tilesSeen.insert(id);
      rows.push_back({id, int(rs->Int(QStringLiteral("tv_parent"))), rs->Text(QStringLiteral("tv_code")),
                      rs->Text(QStringLiteral("tv_bill"))});
      names.insert(rows.back().code, {rs->Text(QStringLiteral("tv_name")), rs->Text(QStringLiteral("tv_group"))});
    }
    if (rs->IsNull(QStringLiteral("BillCode"))) continue;
    const QString code = rs->Text(QStringLiteral("BillCode"));
    if (!billsSeen.contains(rs->Text(QStringLiteral("ID")))) {
      billsSeen.insert(rs->Text(QStringLiteral("ID")));
      // Two rows of one bill: whatever they hold, the totals are written.
      stored.insert(code, stored.contains(code) ? rooms::charging::StoredTotals{} : storedTotals(*rs));
      // The version the checkout will expect (the recharge's own write moves it on).
      if (rs->HasField(core::kRowVersion)) bill.versions.insert(code, rs->Int(core::kRowVersion));
    }
    if (!billLoaded && !tile.BillCode.isEmpty() && code == tile.BillCode) {
      billLoaded = true;
      takeBill(*rs, tile, w);
    }
  }
  // The group as LoadOpenGroup takes it: led by the main tile while that has
  // an open bill, else by the card; the leading tile first.
  const auto groupOf = [&](int lead) {
    std::vector<GroupBill> group;
    bool leadOpen = false;
    for (const Row& r : rows) {
      if ((r.id != lead && r.parent != lead) || r.billCode.isEmpty()) continue;
      leadOpen = leadOpen || r.id == lead;
      if (r.id == lead) group.insert(group.begin(), {r.id, r.code, r.billCode});
      else group.push_back({r.id, r.code, r.billCode});
    }
    return std::make_pair(group, leadOpen);
  };
  std::vector<GroupBill> group;
  if (mainID != 0) {
    auto [byMain, mainOpen] = groupOf(mainID);
    if (mainOpen) group = std::move(byMain);
  }
  if (mainID == 0 || group.empty()) group = groupOf(ownID).first;
  // A card whose bill is not among the group's (or a group of none) takes the steps.
  if (group.empty() || (!tile.BillCode.isEmpty() && !billLoaded)) return std::nullopt;

  QStringList codes;
  for (const GroupBill& g : group) codes << g.billCode;
  const Charged charged = chargedLines(session, codes, batch[1], stored);
  if (!charged.rows) return false;
  rs = charged.rows;
  w.YJMoney = rs->Dec(QStringLiteral("tv_yj"));
  if (charged.wrote) {
    // What the write left, without reading the lines again.
    const LineSums sums = chargedSums(charged, codes, stored);
    w.TotalPrice = sums.price.round(2, Decimal::Rounding::HalfEven);
    w.TotalSumHK = sums.listPrice;
    bill.preparedLines = sums.lines;
    for (auto it = charged.versions.cbegin(); it != charged.versions.cend(); ++it) bill.versions.insert(it.key(), it.value());
  } else {
    w.TotalPrice = rs->Dec(QStringLiteral("tv_tp")).round(2, Decimal::Rounding::HalfEven);
    w.TotalSumHK = rs->Dec(QStringLiteral("tv_hk"));
    bill.preparedLines = Decimal::FromVariant(rs->Field(QStringLiteral("tv_lines")));
  }
  for (const GroupBill& g : group) {
    TileLine t = tileOnly(g.code, g.billCode);
    t.name = names.value(g.code).first;
    t.groupName = names.value(g.code).second;
    bill.tiles.push_back(t);
  }
  takeLines(*rs, bill);
  applyCharged(charged, bill.lines);
  return true;
}

// The names of the listed tiles and of their groups (名称, 类别), read from
// the tiles' table where the list has none: the checkout's and the merge's
// lists name what they list. A failed read leaves them as they were.
void nameTiles(core::DbTool& db, const QString& itemTable, std::vector<TileLine>& tiles) {
  const QString group = tileGroupTable(itemTable);
  if (group.isEmpty()) return;
  QStringList marks;
  QVariantList codes;
  for (const TileLine& t : tiles)
    if (!t.name || t.name->isEmpty() || t.groupName.isEmpty()) {
      marks << QStringLiteral("?");
      codes << t.code;
    }
  if (codes.isEmpty()) return;
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select T.Code, T.Name, G.Name As tv_group From %1 T Left Join %2 G On G.ID=T.ObjID Where T.Code In (%3)")
          .arg(itemTable, group, marks.join(QLatin1Char(','))),
      codes);
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext())
    for (TileLine& t : tiles) {
      if (t.code != rs->Text(QStringLiteral("Code"))) continue;
      if (!t.name || t.name->isEmpty()) t.name = rs->Text(QStringLiteral("Name"));
      if (t.groupName.isEmpty()) t.groupName = rs->Text(QStringLiteral("tv_group"));
    }
}

// Open main tiles and the tiles attached to each (a split offers only the
// groups, a merge every other open main tile).
bool loadOffered(params::AccountSession& session, DeskBill& bill, bool split) {
  core::DbTool& db = session.db();
  // Each tile with its name and its group's (类别), as the lists show them.
  const QString groups = tileGroupTable(bill.itemTable);
  core::RecordsetPtr rs = db.OpenRecordset(
      groups.isEmpty()
          ? QStringLiteral("Select ID, Code, Name, BillCode, ParentID, '' As tv_group From %1 Where State=? "
                           "Order By ObjID, OrderNo")
                .arg(bill.itemTable)
          : QStringLiteral("Select T.ID, T.Code, T.Name, T.BillCode, T.ParentID, G.Name As tv_group From %1 T "
                           "Left Join %2 G On G.ID=T.ObjID Where T.State=? Order By T.ObjID, T.OrderNo")
                .arg(bill.itemTable, groups),
      {Code(rooms::TileState::Open)});
  if (!rs) return false;
  struct Row {
    int id, parent;
    TileLine line;
  };
  std::vector<Row> rows;
  for (; !rs->Eof(); rs->MoveNext()) {
    TileLine t = tileOnly(rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("BillCode")));
    t.name = rs->Text(QStringLiteral("Name"));
    t.groupName = rs->Text(QStringLiteral("tv_group"));
    rows.push_back({int(rs->Int(QStringLiteral("ID"))), int(rs->Int(QStringLiteral("ParentID"))), t});
  }
  for (const Row& main : rows) {
    if (main.parent != 0) continue;
    if (!split && main.line.code == bill.tile.Code) continue;
    std::vector<TileLine> attached;
    for (const Row& r : rows) {
      if (r.parent != main.id) continue;
      attached.push_back(r.line);
      attached.back().mainCode = main.line.code;
    }
    if (split && attached.empty()) continue;
    bill.offered.push_back(main.line);
    bill.offered.insert(bill.offered.end(), attached.begin(), attached.end());
  }
  return true;
}

}  // namespace

bool PrepareDeskBill(params::AccountSession& session, core::DbTool& sysDb, int orderListID, int msgID,
                     const rooms::clsHotel& tile, DeskBill& bill) {
  bill = DeskBill();
  bill.msgID = msgID;
  bill.tile = tile;
  bill.work = tile;
  bill.operType = tile.FlagF;
  rooms::clsHotel& w = bill.work;
  const int soft = session.softID();
  // In the bath-house editions a booking books guest rooms, whatever page
  // it was started from: from the hand cards it takes its rooms from the tree.
  if (Op(msgID) == Op::Book && (soft == 26 || soft == 27 || soft == 29)) w.IsHotel = 1;
  const bool room = soft == 21 || (soft != 22 && w.IsHotel == 1);
  bill.guestRoom = w.IsHotel == 1 || soft == 21;
  bill.word = soft == 22 ? QStringLiteral("餐桌") : room ? QStringLiteral("房间") : QStringLiteral("手牌");
  bill.itemTable = soft == 22   ? QStringLiteral("CY_Table")
                   : room       ? QStringLiteral("Hotel")
                   : soft == 24 ? QStringLiteral("YL_Hotel")
                                : QStringLiteral("YL_SP");
  bill.status = bill.word + QStringLiteral("号：") + tile.Code;
  if (!readKind(sysDb, orderListID, bill.kind)) {
    kConsumptionPrepareLog.Error(QStringLiteral("LoadOrderEx"), QStringLiteral("MSGID=%1").arg(msgID), sysDb.LastError());
    return false;
  }
  const QDateTime now = platform::Now();
  bool ok = true;
  switch (Op(msgID)) {
    case Op::Open:
      // A reservation (or a booking of the bill manager) opens on the tile's
      // own record: its deposit and prices, and its ID, which the tiles
      // attached to it will name as their main tile.
      // The tile's record, the proposed number and the bill's ID in one exchange.
      {
        std::vector<Together> batch;
        const QString items = bill.kind.itemTableEx.isEmpty() ? bill.itemTable : bill.kind.itemTableEx;
        if ((tile.State == Code(rooms::TileState::Reserved) || !tile.BillCode.isEmpty()) &&
            core::DbTool::IsValidIdentifier(items))
          batch.push_back(rowRead(items, QStringLiteral("Code"), tile.Code));
        const bool ownRead = !batch.empty();
        Proposal proposal(session, bill.kind.headerTable, bill.kind);
        proposal.Add(batch);
        DrawOpeningIdAhead(session, bill);
        readTogether(session.db(), batch);
        if (std::unique_ptr<rooms::clsHotel> own = ownRead ? rowOfRead(batch.front()) : nullptr) {
          w.ID = own->ID;
          w.ParentID = 0;
          w.PriceYJ = own->PriceYJ;
          w.PriceDay = own->PriceDay;
          w.PriceHour = own->PriceHour;
        }
        w.BillCode = proposal.Take(batch, &bill.codesAfter);
      }
      bill.proposedCode = w.BillCode;
      w.BillDate = now;
      // The guest arrives now, as the opening stores it: a booking's record
      // would show its booked arrival (tomorrow) as 到达时间.
      w.BeginDate = now;
      w.EndDate = now.addDays(1);
      if (w.IsHotel != 0 || soft == 21) {
        w.YZDays = 1;
        w.YJMoney = w.PriceYJ * Decimal(w.YZDays);
      }
      w.OriginPrice = (soft != 21 || w.HourJF != 0) ? w.PriceHour : w.PriceDay;
      w.Price = w.OriginPrice;
      w.Agio = 1;
      w.CusCount = 1;
      bill.tiles = {rowOf(w)};
      break;
    case Op::Book: {
      // The tile the booking was started on, as the booked tiles' own table
      // has it (a reopened booking: as the bookings have it), and the
      // proposed number, in one exchange.
      std::vector<Together> batch;
      const QString source =
          w.OrderType == 2 ? bill.kind.headerTable
                           : (bill.kind.itemTableEx.isEmpty() ? bill.itemTable : bill.kind.itemTableEx);
      const bool tileRead = !w.Code.isEmpty() && core::DbTool::IsValidIdentifier(source);
      if (tileRead) batch.push_back(rowRead(source, QStringLiteral("Code"), w.Code));
      std::optional<Proposal> proposal;
      if (w.FlagF != 3) {
        proposal.emplace(session, bill.kind.headerTable, bill.kind);
        proposal->Add(batch);
      }
      readTogether(session.db(), batch);
      if (proposal) {
        w.BillCode = proposal->Take(batch);
        w.BillDate = now;
        w.BeginDate = now.addDays(1);
        w.EndDate = now.addDays(2);
        w.CusCount = 1;
      }
      if (std::unique_ptr<rooms::clsHotel> booked = tileRead ? rowOfRead(batch.front()) : nullptr)
        bill.tiles = {rowOf(*booked)};
      break;
    }
    case Op::AddConsumption:
      // The room editions take the top-up off first: their steps one by one.
      if (soft != 21 && soft != 22 && soft != 24) {
        DrawAddingIdsAhead(session, bill);
        if (const std::optional<bool> read = prepareAdding(session, bill, tile)) {
          ok = *read;
          break;
        }
      }
      ok = loadBill(session, tile, w);
      // The room editions' top-up goes: the checkout adds it again when the
      // bill still stays below the minimum. The running lines show what
      // they have come to by now (a recharge that fails is logged and the
      // lines show their stored amounts).
      if (ok && (soft == 21 || soft == 22 || soft == 24)) rooms::mdlHotel::DelMinConsumeLine(session, w);
      if (ok) rooms::mdlHotel::CalcHotel(session, w.BillCode, &w);
      ok = ok && loadLines(session, bill.kind.lineTable, tile.BillCode, bill);
      break;
    case Op::Registration: ok = loadBill(session, tile, w); break;
    case Op::Deposit: {
      // The bill and the deposit's proposed number in one exchange.
      std::vector<Together> batch{billRead(tile)};
      Proposal proposal(session, QStringLiteral("Hotel_YJGL"), bill.kind);
      proposal.Add(batch);
      readTogether(session.db(), batch);
      ok = takeBillRead(batch.front(), tile, w);
      w.BillCode = proposal.Take(batch);
      w.YJMoney = 0;
      w.XZDays = 0;
      // Nothing of the bill's total is a deposit: a deposit confirmed empty stays empty.
      w.TotalPrice = 0;
      break;
    }
    case Op::Checkout: {
      bill.statusFontSize = 9;
      const std::optional<params::SettleWord> settled = params::SettleWordOf(tile.JSState);
      if (tile.JSState.isEmpty()) w.FlagF = 0;
      else if (settled == params::SettleWord::Settled) w.FlagF = 3;
      const bool topUps = soft == 21 || soft == 22 || soft == 24 || soft == 29;
      std::optional<QString> proposed;  // drawn with the group's reads
      if (w.FlagF == 3 || settled == params::SettleWord::OnAccount) {
        // A settlement reopened: its bills are those linked to it, and it is
        // settled afresh (an owed amount is collected now, not put on account again).
        bill.settlesAgain = true;
        bill.totalEditable = w.FlagF == 3;
        w.JSState.clear();
        w.GZMoney = 0;
        const auto settledBills = rooms::mdlHotel::SettledBills(session.db(), tile.BillCode);
        ok = settledBills.has_value();
        for (const rooms::mdlHotel::GroupBill& b : settledBills.value_or(std::vector<rooms::mdlHotel::GroupBill>{}))
          bill.tiles.push_back(tileOnly(b.code, b.billCode));
        bill.status = QStringLiteral("结账单号：") + tile.BillCode;
      } else if (std::optional<bool> read = topUps ? std::nullopt : prepareOpenGroup(session, bill, tile, proposed)) {
        ok = *read;
        bill.preparedDeposits = w.YJMoney;
        w.Code = tile.Code;
        bill.status = QStringLiteral("消费金额：") + w.TotalSumHK.toString();
        w.BillCode = proposed.value_or(QString());
        break;
      } else {
        std::vector<rooms::mdlHotel::GroupBill> group;
        ok = loadBill(session, tile, w) && rooms::mdlHotel::LoadOpenGroup(session, bill.itemTable, tile, group);
        for (const rooms::mdlHotel::GroupBill& g : group) bill.tiles.push_back(tileOnly(g.code, g.billCode));
        // The top-up belongs to the group's main bill.
        if (!group.empty()) {
          w.Code = group.front().code;
          w.BillCode = group.front().billCode;
        }
        ok = ok && rooms::mdlHotel::TotalGroup(session, group, w, true);
        if (ok && topUps) topUp(session, group, w);
        if (const std::optional<Decimal> sum = storedLines(session.db(), bill.tiles)) bill.preparedLines = *sum;
        else ok = false;
        bill.preparedDeposits = w.YJMoney;
        w.Code = tile.Code;
        bill.status = QStringLiteral("消费金额：") + w.TotalSumHK.toString();
        w.BillCode = proposed && !proposed->isEmpty()
                         ? *proposed
                         : proposeCode(session, bill.kind.headerTable, bill.kind, &bill.codesAfter);
      }
      for (const TileLine& t : bill.tiles) ok = ok && loadLines(session, bill.kind.lineTable, t.billCode, bill);
      if (bill.settlesAgain) settleAfresh(bill, settled);
      break;
    }
    case Op::QuickBill:
      // A quick bill is the bill of no tile: it takes nothing of the tile
      // selected on the board (its guest, its stay, its deposit), only the
      // page it was made on. Saved, it would otherwise stand as a second
      // open bill of that tile.
      if (bill.operType != 3) {
        const int isHotel = w.IsHotel;
        w = rooms::clsHotel();
        w.IsHotel = isHotel;
        bill.tile = w;
      }
      w.BillCode = proposeCode(session, QStringLiteral("Hotel_BKKD"), bill.kind);
      w.BillDate = now;
      w.BeginDate = now;
      w.EndDate = now.addSecs(8640);
      bill.status.clear();
      break;
    case Op::Merge:
      // The merge starts from the tile it was asked on; more come from the list.
      bill.tiles = {rowOf(tile)};
      bill.status.clear();
      ok = loadOffered(session, bill, false);
      // The parent links live in the tiles' own table.
      bill.kind.headerTable = bill.itemTable;
      break;
    case Op::Split:
      ok = loadOffered(session, bill, true);
      bill.kind.headerTable = bill.itemTable;
      break;
    case Op::ChangeTile:
      if (bill.kind.itemTableEx.isEmpty()) bill.kind.itemTableEx = bill.itemTable;
      bill.status = QStringLiteral("原") + bill.word + QStringLiteral("号：") + tile.Code + QStringLiteral("类型：") +
                    tile.GroupName;
      bill.statusFontSize = 9;
      if (orderListID == 2110)
        bill.tip = QStringLiteral("注意：调换同类型房间时，房价更改无效！\r\n类型不同时，不输入房价则目标房价同原房间相同！");
      break;
    default: break;
  }
  if (!ok) kConsumptionPrepareLog.Error(QStringLiteral("LoadOrderEx"), QStringLiteral("MSGID=%1").arg(msgID), session.db().LastError());
  if (ok && (Op(msgID) == Op::Checkout || Op(msgID) == Op::Merge || Op(msgID) == Op::Split)) {
    nameTiles(session.db(), bill.itemTable, bill.tiles);
    nameTiles(session.db(), bill.itemTable, bill.offered);
  }
  w.BillMan = session.user().name;
  return ok;
}

QString AddDeskTile(params::AccountSession& session, DeskBill& bill, const QString& code) {
  for (const TileLine& t : bill.tiles)
    if (t.code == code) return QStringLiteral("该") + bill.word + QStringLiteral("已经选择！");
  if (!core::DbTool::IsValidIdentifier(bill.itemTable)) return {};
  DrawOpeningIdAhead(session, bill);
  // The tile with its group's name (its 类别 in the list).
  const QString items = core::DbTool::QuoteIdentifier(bill.itemTable);
  const QString groups = tileGroupTable(bill.itemTable);
  core::RecordsetPtr rs = session.db().OpenRecordset(
      groups.isEmpty() ? QStringLiteral("Select * From %1 Where Code=?").arg(items)
                       : QStringLiteral("Select T.*, G.Name As GroupName From %1 T Left Join %2 G On G.ID=T.ObjID "
                                        "Where T.Code=?")
                             .arg(items, groups),
      {code});
  if (!rs || rs->Eof()) return {};
  rooms::clsHotel tile;
  tile.Serial(true, *rs);
  if (Op(bill.msgID) == Op::Open && tile.State != Code(rooms::TileState::Available) &&
      tile.State != Code(rooms::TileState::Reserved))
    return code + QStringLiteral("已经开单,不能重复开单！");
  // The tile's own prices: the opening charges each tile at its own.
  tile.OriginPrice = (session.softID() != 21 || tile.HourJF != 0) ? tile.PriceHour : tile.PriceDay;
  tile.Price = tile.OriginPrice;
  tile.Agio = 1;
  bill.tiles.push_back(rowOf(tile));
  return {};
}

}  // namespace billwindow::desk
