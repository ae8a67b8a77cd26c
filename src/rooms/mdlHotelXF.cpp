#include "rooms/mdlHotelXF.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include <QHash>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/RowAsRead.h"
#include "core/db/IdCounter.h"
#include "core/db/ScopedTransaction.h"
#include "core/db/UnitOfWork.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/MtlRowObject.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "goods/mdlMtlStock.h"
#include "grid/FlexGridModel.h"
#include "params/AccountSession.h"
#include "params/SettleWords.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "rooms/HotelLog.h"
#include "rooms/RoomCharging.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/LineWriter.h"

namespace rooms::mdlHotel {

using goods::LineKind;
using goods::Outcome;

namespace {

const QString kTopUpName = QStringLiteral("最低消费补差价");
const QString kLineTable = QStringLiteral("Hotel_XFMX");

// What a save changes on a line object, to put back when the save fails.
struct LineState {
  goods::MtlPtr line;
  int id, orderNo, printFlag, stopJS;
  QString billCode, billMan, ckName;
  explicit LineState(const goods::MtlPtr& m)
      : line(m), id(m->ID), orderNo(m->OrderNo), printFlag(m->PrintFlag), stopJS(m->StopJS),
        billCode(m->BillCode), billMan(m->BillMan), ckName(m->CKName) {}
  void restore() const {
    line->ID = id;
    line->OrderNo = orderNo;
    line->PrintFlag = printFlag;
    line->StopJS = stopJS;
    line->BillCode = billCode;
    line->BillMan = billMan;
    line->CKName = ckName;
  }
};

struct Timing {
  int stopJS = 0;
  QVariant stopDate;
  QString technician;
};

// Timing state of the stored lines by ID: the table, not the window, knows
// whether the upkeep stopped a line since the lines were read. The same read
// asks the catalogue for the goods the lines to write name (`named`): those
// it holds come back in `held`, and on the server stay held until the save
// ends, so a re-code at another desk waits for it and carries its lines.
core::DbTool::Together storedTimingRead(core::DbTool& db, const QString& billCode, const QStringList& named,
                                        QStringList& asked) {
  QVariantList values{billCode};
  const QString catalogue = goods::mdlMtl::HeldGoodsSelect(db, named, asked, values);
  QString sql = QStringLiteral("Select 0 As Held, ID, StopJS, StopDate, CodeEx From Hotel_XFMX Where BillCode=?");
  if (!catalogue.isEmpty()) sql += QStringLiteral(" Union All Select 1, 0, 0, Null, g.Code From (%1) g").arg(catalogue);
  return core::DbTool::Together(sql, values, true);
}

void takeTiming(core::RecordsetPtr rs, QHash<qint64, Timing>& out, QStringList& held) {
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    if (rs->Int(QStringLiteral("Held")) != 0) {
      held << rs->Text(QStringLiteral("CodeEx"));
      continue;
    }
    out.insert(rs->Int(QStringLiteral("ID")),
               Timing{int(rs->Int(QStringLiteral("StopJS"))), rs->Field(QStringLiteral("StopDate")),
                      rs->Text(QStringLiteral("CodeEx"))});
  }
}

bool isTimed(const goods::clsMtl& line) { return IsTimedLine(line); }

// What the lines of one save write after each line's own row: rows of the
// same kind go together.
struct LineWrites {
  core::RecordsetPtr added;              // the new lines' rows, one insert
  bool storedGoods = false;              // a stored goods line written again
  std::vector<QVariantList> placed;      // stored lines kept: (OrderNo, ID)
  std::vector<goods::clsMtl*> effects;   // lines whose kind takes a technician or a room
  std::vector<goods::clsMtl*> goods;     // goods lines whose stock cache is refreshed
  std::vector<QString> before;           // a service's technician before (by effects' index)
  std::vector<bool> sameService;
  // The desk's adding: the new lines' rows as statements of their own, to
  // go to the server with the reads after them (DbTool::RunTogether).
  bool together = false;
  core::RecordsetPtr scratch;            // a new row to serialize a line into
  std::vector<std::pair<QStringList, QVariantList>> rows;  // columns, values
};

// The new line's row kept as a statement's columns and values: the columns
// the line sets, as a recordset's batch would write them.
bool keepRow(core::DbTool& db, goods::clsMtl& line, LineWrites& w) {
  if (!w.scratch) {
    w.scratch = core::OpenNewRows(db, kLineTable);
    if (!w.scratch) return false;
  }
  if (!w.scratch->AddNew()) return false;
  line.Serial(false, *w.scratch);
  QStringList columns;
  QVariantList values;
  for (int c = 0; c < w.scratch->FieldCount(); ++c) {
    QVariant v = w.scratch->Field(c);
    if (!v.isValid()) continue;
    columns << QLatin1Char('"') + w.scratch->FieldName(c).toLower() + QLatin1Char('"');
    values << std::move(v);
  }
  w.scratch->CancelUpdate();
  w.rows.emplace_back(std::move(columns), std::move(values));
  return true;
}

// The kept rows as inserts: rows of the same columns in one statement, as
// many as the engine takes values at once (SQLite: a few hundred values
// a statement, as a recordset's batch writes them).
void rowInserts(core::DbTool& db, const LineWrites& w, std::vector<core::DbTool::Together>& batch) {
  const int valuesPerStatement = db.engine() == core::Engine::Postgres ? 60000 : 512;
  for (size_t i = 0; i < w.rows.size();) {
    size_t j = i;
    QStringList tuples;
    QVariantList values;
    const QString marks =
        QLatin1Char('(') + QStringList(w.rows[i].first.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    const size_t most = size_t(std::max<qsizetype>(1, valuesPerStatement / std::max<qsizetype>(1, w.rows[i].first.size())));
    for (; j < w.rows.size() && j - i < most && w.rows[j].first == w.rows[i].first; ++j) {
      tuples << marks;
      values << w.rows[j].second;
    }
    batch.emplace_back(QStringLiteral("Insert Into %1 (%2) Values %3")
                           .arg(kLineTable, w.rows[i].first.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
                       values);
    i = j;
  }
}

// One line written into the bill: a stored line (its ID among the bill's
// rows) is updated in place when the window changed it and left alone
// otherwise but for its place; a new line is added under the next of
// `nextID`. What its kind causes is noted in `w` and done after the rows.
bool writeLine(params::AccountSession& session, LineWriter& writer, goods::clsMtl& line, int orderNo,
               const QString& billCode, const QHash<qint64, Timing>& timing, int& nextID, LineWrites& w) {
  core::DbTool& db = session.db();
  const QString userName = session.user().name;
  const qint64 storedId = line.ID;
  const bool stored = storedId != 0 && timing.contains(storedId);
  line.PrintFlag = line.IsSaved ? 1 : 0;
  if (stored && line.IsSaved) {
    // Unchanged but for a refund: its place, its mark of a line saved
    // before, and the refund's mark. A refunded service ends: its
    // technician is free unless he serves another running line.
    line.OrderNo = orderNo;
    if (line.TDFlag == 0) {
      w.placed.push_back({orderNo, storedId});
      return true;
    }
    if (!db.Execute(QStringLiteral("Update Hotel_XFMX Set PrintFlag=1, OrderNo=? Where ID=?"), {orderNo, storedId}))
      return false;
    bool marked = false;
    if (!writer.MarkRefund(line, &marked)) return false;
    return !marked || !line.IsKind(LineKind::Service) || SetJSIdle(line.CodeEx);
  }
  // A stored line keeps its turn and its stop even when an edit in the
  // window has cleared its saved mark: only the table knows what was stored.
  const bool sameService = line.IsSaved || (stored && timing[storedId].technician == line.CodeEx);
  QVariant stopDate;
  if (stored && timing[storedId].stopJS == 1) {
    line.StopJS = 1;
    stopDate = timing[storedId].stopDate;
  }
  if (stored) {
    if (!writer.Rewrite(line, orderNo, billCode, stopDate)) return false;
  } else if (w.together) {
    line.ID = nextID++;
    line.BillCode = billCode;
    line.BillMan = userName;
    line.CKName = params::gDftCK;
    line.OrderNo = orderNo;
    if (!keepRow(db, line, w)) return false;
  } else {
    if (!w.added) {
      w.added = core::OpenNewRows(db, kLineTable);
      if (!w.added) return false;
      w.added->SetBatch(true);
    }
    if (!w.added->AddNew()) return false;
    line.ID = nextID++;
    line.BillCode = billCode;
    line.BillMan = userName;
    line.CKName = params::gDftCK;
    line.OrderNo = orderNo;
    line.Serial(false, *w.added);
    if (!w.added->Update()) return false;
  }
  switch (line.Kind()) {
    case LineKind::Service:
    case LineKind::Room:
      w.effects.push_back(&line);
      w.before.push_back(stored ? timing[storedId].technician : QString());
      w.sameService.push_back(sameService);
      return true;
    // A tile's own charge names the tile and moves no stock.
    case LineKind::RoomCharge: return true;
    default:
      w.goods.push_back(&line);
      w.storedGoods = w.storedGoods || stored;
      return true;
  }
}

// The statement that puts the stored lines kept in their places.
core::DbTool::Together placedUpdate(const LineWrites& w) {
  QString orderNo = QStringLiteral("Case ID");
  QVariantList values;
  QStringList marks;
  for (const QVariantList& p : w.placed) {
    orderNo += QStringLiteral(" When ? Then ?");
    values << p[1] << p[0];
  }
  for (const QVariantList& p : w.placed) {
    marks << QStringLiteral("?");
    values << p[1];
  }
  return core::DbTool::Together(QStringLiteral("Update Hotel_XFMX Set PrintFlag=1, OrderNo=%1 End Where ID In (%2)")
                                    .arg(orderNo, marks.join(QStringLiteral(", "))),
                                values);
}

// What the written lines' kinds cause: a technician busy, a leisure room
// taken.
bool lineEffects(params::AccountSession& session, const QString& billCode, LineWrites& w) {
  core::DbTool& db = session.db();
  for (size_t i = 0; i < w.effects.size(); ++i) {
    goods::clsMtl& line = *w.effects[i];
    if (line.IsKind(LineKind::Service)) {
      // The copy of a refund serves nobody.
      if (w.sameService[i] || line.TDFlag != 0) continue;
      // Another technician on a stored line: the one it named before ends
      // this service (he stays busy only with another running service).
      const QString& before = w.before[i];
      if (!before.isEmpty() && before != line.CodeEx && !SetJSIdle(before)) return false;
      if (!SetJSBusy(line.CodeEx, line.name, line.OrderNo, line.CusText1)) return false;
    } else if (!db.Execute(QStringLiteral("Update YL_Hotel Set State=?,BillCode=? Where Code=? And State=?"),
                           {Code(TileState::Open), billCode, line.Code, Code(TileState::Available)})) {
      return false;
    }
  }
  return true;
}

// The rows written after each line's own, then what their kinds cause, then
// the stock caches of the goods lines, all at once.
bool finishLines(params::AccountSession& session, const QString& billCode, LineWrites& w) {
  core::DbTool& db = session.db();
  if (w.added && !w.added->UpdateBatch()) return false;
  if (!w.placed.empty()) {
    const core::DbTool::Together placed = placedUpdate(w);
    if (!db.Execute(placed.sql, placed.params)) return false;
  }
  return lineEffects(session, billCode, w) &&
         (w.goods.empty() || goods::mdlMtl::RefreshStockCaches(params::gDftCK, w.goods, billCode));
}

// The saved bill's running lines recharged from their rows as CalcHotel
// charges them, its writes going to the server with the save's commit.
bool rechargeAtCommit(params::AccountSession& session, const QString& billCode, const charging::Scope& scope,
                      core::Recordset& running) {
  charging::ProgressCaption caption;
  const charging::Step s = charging::RechargeRows(session, scope, running, true);
  const QString error = !s.ok ? s.error : s.skipped.isEmpty() ? QString() : s.skipped.first();
  if (error.isEmpty()) return true;
  kHotelLog.Error(QStringLiteral("CalcHotel"), s.sql, billCode + QStringLiteral(": ") + error);
  return false;
}

// finishLines and the recharge of the desk's adding: the new rows, the
// places and the reads of the stock caches and of the running lines go to
// the server in one exchange (a line's technician or room between the rows
// and the reads when a line takes one); the cache figures, the charges and
// the totals wait for the commit. `charged` false: the recharge failed.
// `leading`, when given: the desk's check of the bill, sent in front of the
// first batch; a check that changed no row stops the save there.
bool finishTogether(params::AccountSession& session, const QString& billCode, LineWrites& w, bool& charged,
                    core::DbTool::Together* leading = nullptr) {
  core::DbTool& db = session.db();
  charged = true;
  std::vector<core::DbTool::Together> batch;
  rowInserts(db, w, batch);
  if (!w.placed.empty()) batch.push_back(placedUpdate(w));
  core::DbTool::Together* check = leading;
  const auto send = [&] {
    if (!check) return db.RunTogether(batch);
    batch.insert(batch.begin(), *check);
    const bool sent = db.RunTogether(batch);
    *check = batch.front();
    batch.erase(batch.begin());
    const bool refused = sent && check->affected == 0;
    check = nullptr;
    return sent && !refused;
  };
  const auto sendNow = [&] {
    const bool sent = send();
    batch.clear();
    return sent;
  };
  if (!w.effects.empty() && !(sendNow() && lineEffects(session, billCode, w))) return false;
  goods::mdlMtl::StockRefresh stock;
  const bool split = !w.goods.empty() && goods::mdlMtl::PlanStockRefresh(params::gDftCK, w.goods, billCode, stock,
                                                                                  !w.storedGoods);
  if (!w.goods.empty() && !split &&
      !(sendNow() && goods::mdlMtl::RefreshStockCaches(params::gDftCK, w.goods, billCode, true)))
    return false;
  const size_t stockAt = batch.size();
  batch.insert(batch.end(), stock.reads.begin(), stock.reads.end());
  const charging::Scope scope = charging::OneBill(billCode);
  batch.push_back(charging::RunningLinesRead(scope));
  if (!send()) return false;
  for (size_t i = 0; i < stock.reads.size(); ++i) stock.reads[i] = batch[stockAt + i];
  if (split && !goods::mdlMtl::FinishStockRefresh(stock, true)) return false;
  charged = batch.back().rows && rechargeAtCommit(session, billCode, scope, *batch.back().rows);
  return charged;
}

}  // namespace

bool LoadPropMtlRs(params::AccountSession& session, const QString& lineSource, const QString& billCode,
                   std::vector<goods::MtlPtr>& lines) {
  const QString procedure = QStringLiteral("LoadPropMtlRs");
  core::DbTool* db = &session.db();
  if (!core::DbTool::IsValidIdentifier(lineSource)) {
    kHotelLog.Error(procedure, QString(), QStringLiteral("无效的明细来源: ") + lineSource);
    return false;
  }
  core::RecordsetPtr rs = db->OpenRecordset(
      QStringLiteral("Select * From %1 Where BillCode=? Order By OrderNo").arg(lineSource), {billCode});
  if (!rs) {
    kHotelLog.Error(procedure, QString(), db->LastError());
    return false;
  }
  const bool fromView = lineSource == QStringLiteral("v_HotelXF");
  for (; !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, *rs);
    if (fromView && !rs->Text(QStringLiteral("XFDate")).isEmpty()) line->Remark = rs->Text(QStringLiteral("XFRemark"));
    line->IsSaved = true;
    lines.push_back(line);
  }
  return true;
}

bool LoadPropMtlRs(params::AccountSession& session, goods::LineGrid& grid, const QString& lineSource,
                   const QString& billCode, bool clearFirst) {
  std::vector<goods::MtlPtr> lines;
  if (!LoadPropMtlRs(session, lineSource, billCode, lines)) return false;
  if (clearFirst) grid.setRows(grid.FixedRows());
  for (const goods::MtlPtr& line : lines) {
    const int r = grid.Rows();
    grid.setRows(r + 1);
    goods::mdlMtl::UpdateMtlToGrid(grid, line, r, true);
  }
  return true;
}

void UpdateGridShow(grid::FlexGridModel& grid, const QString& billCode) {
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    if (grid.IsSubtotal(r)) break;
    if (billCode.isEmpty()) {
      grid.setRowHidden(r, false);
      continue;
    }
    const goods::MtlPtr line = goods::LineOfRowData(grid.RowData(r));
    grid.setRowHidden(r, !line || line->BillCode != billCode);
  }
}

QStringList CatalogueCodes(const std::vector<goods::MtlPtr>& lines) {
  QStringList codes;
  for (const goods::MtlPtr& l : lines)
    if (l && !(l->IsSaved && l->ID != 0) &&
        (l->IsKind(LineKind::Goods) || l->IsKind(LineKind::Service) || l->IsKind(LineKind::Dish)))
      codes << l->Code;
  return codes;
}

Outcome SaveXFMX(params::AccountSession& session, const clsHotel& hotel, const std::vector<goods::MtlPtr>& lines,
                 const std::shared_ptr<core::DrawnIds>& newIds, bool goodsHeld, DeskAdding* adding) {
  const goods::SessionScope inSession(session);
  core::DbTool* db = &session.db();
  const QString billCode = hotel.BillCode;
  std::vector<LineState> before;
  QString error;
  {
    core::ScopedTransaction tx(*db);
    bool ok = tx.ok();
    QHash<qint64, Timing> timing;
    // A bill the window lists no stored line of, and no goods, has nothing
    // to look up.
    const bool anyStored = std::any_of(lines.begin(), lines.end(), [](const goods::MtlPtr& l) { return l && l->ID != 0; });
    const QStringList named = goodsHeld ? QStringList() : CatalogueCodes(lines);
    QStringList asked, held;
    // The desk's check of the bill goes with the stored lines' read; with
    // nothing stored to read and the new lines' numbers here already (drawn
    // with the window's read), it goes with the lines themselves.
    const int newLines = int(std::count_if(lines.begin(), lines.end(), [](const goods::MtlPtr& l) { return l && l->ID == 0; }));
    const bool checkWithLines = adding && !anyStored && named.isEmpty() && newIds && newIds->Known() &&
                                newIds->Count() >= newLines;
    std::vector<core::DbTool::Together> first;
    if (adding && !checkWithLines) first.push_back(adding->check);
    if (anyStored || !named.isEmpty()) first.push_back(storedTimingRead(*db, billCode, named, asked));
    ok = ok && (first.empty() || db->RunTogether(first));
    if (ok && adding && !checkWithLines) {
      adding->check.affected = first.front().affected;
      if (adding->check.affected == 0) {
        if (adding->refused) adding->refused();
        return Outcome::Failed(QString());
      }
    }
    if (ok && (anyStored || !named.isEmpty())) takeTiming(first.back().rows, timing, held);
    // Lines of a goods re-coded (重编, 修改货品) while the window was open
    // would stand under a code no goods has.
    if (const QString gone = goods::mdlMtl::FirstNotHeld(asked, held); ok && !gone.isEmpty()) {
      tx.Rollback();
      return Outcome::Failed(goods::mdlMtl::GoneGoodsMessage(gone));
    }
    int added = 0, fresh = 0;
    for (const goods::MtlPtr& l : lines) {
      if (l && !(l->ID != 0 && timing.contains(l->ID))) ++added;
      if (l && l->ID == 0) ++fresh;
    }
    int nextID = 1;
    if (ok && added > 0) {
      // The numbers drawn before are the lines' without an ID; a line whose
      // stored row went meanwhile is new as well, and all are drawn here.
      const std::optional<qint64> first =
          newIds && added == fresh
              ? newIds->First()
              : std::optional<qint64>(dictionaries::mdlIndex::GetNextIDs(db, kLineTable, {}, added));
      ok = first && *first > 0 && *first <= std::numeric_limits<qint32>::max() - added;
      if (ok) nextID = int(*first);
    }
    // Lines of the bill the window does not list (another desk's, saved
    // meanwhile) stay as they are.
    LineWrites writes;
    writes.together = adding != nullptr;
    // Stored lines change through the line writer; the recharge below
    // writes the bill's totals.
    LineWriter writer(session, LineRoad::OpenBill);
    for (size_t i = 0; ok && i < lines.size(); ++i) {
      if (!lines[i]) continue;
      before.emplace_back(lines[i]);
      ok = writeLine(session, writer, *lines[i], int(before.size()), billCode, timing, nextID, writes);
    }
    bool charged = true;
    ok = ok && (adding ? finishTogether(session, billCode, writes, charged, checkWithLines ? &adding->check : nullptr)
                       : finishLines(session, billCode, writes));
    ok = ok && writer.Finish(false);
    if (checkWithLines && adding->check.affected == 0) {
      if (adding->refused) adding->refused();
      for (const LineState& s : before) s.restore();
      return Outcome::Failed(QString());
    }
    error = charged ? db->LastError() : QStringLiteral("计费失败");
    // The bill's totals belong to the same unit: a recharge that failed (and
    // rolled back its own part) fails the save.
    if (ok && !adding && !CalcHotel(session, billCode, nullptr)) {
      ok = false;
      error = QStringLiteral("计费失败");
    }
    if (ok && tx.Commit()) {
      for (const LineState& s : before) s.line->IsSaved = true;
      return Outcome::Done();
    }
    if (error.isEmpty()) error = db->LastError();
  }
  for (const LineState& s : before) s.restore();
  kHotelLog.Error(QStringLiteral("SaveXFMX"), billCode, error);
  return Outcome::Failed(error);
}

bool DeleteBillLines(params::AccountSession& session, const QStringList& billCodes) {
  if (billCodes.isEmpty()) return true;
  const goods::SessionScope inSession(session);
  core::DbTool& db = session.db();
  QStringList marks;
  QVariantList codes;
  for (const QString& c : billCodes) {
    marks << QStringLiteral("?");
    codes << c;
  }
  const QString in = marks.join(QLatin1Char(','));
  // The goods whose stock the lines moved, by warehouse.
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select Distinct CKName, CLCode, MtlType From Hotel_XFMX Where BillCode In (%1)").arg(in), codes);
  if (!rs) return false;
  std::map<QString, std::vector<goods::clsMtl>> moved;
  for (; !rs->Eof(); rs->MoveNext()) {
    goods::clsMtl line;
    line.Code = rs->Text(QStringLiteral("CLCode"));
    line.MtlType = int(rs->Int(QStringLiteral("MtlType")));
    if (!isTimed(line)) moved[rs->Text(QStringLiteral("CKName"))].push_back(line);
  }
  if (!db.Execute(QStringLiteral("Delete From Hotel_XFMX Where BillCode In (%1)").arg(in), codes)) return false;
  for (auto& [warehouse, lines] : moved) {
    std::vector<goods::clsMtl*> refs;
    for (goods::clsMtl& l : lines) refs.push_back(&l);
    if (!goods::mdlMtl::RefreshStockCaches(warehouse, refs, {})) return false;
  }
  return true;
}

QString TakenRoomsFreeStatement(const QStringList& billCodes, int state, QVariantList& values) {
  values.clear();
  if (billCodes.isEmpty()) return {};
  QStringList marks;
  values << state << Code(TileState::Open);
  for (const QString& c : billCodes) {
    marks << QStringLiteral("?");
    values << c;
  }
  return QStringLiteral("Update YL_Hotel Set State=?, BillCode='', ParentID=0, ParentCode='' Where State=? And BillCode In (%1)")
      .arg(marks.join(QLatin1Char(',')));
}

bool FreeTakenRooms(core::DbTool& db, const QStringList& billCodes, int state) {
  QVariantList values;
  const QString sql = TakenRoomsFreeStatement(billCodes, state, values);
  return sql.isEmpty() || db.Execute(sql, values);
}

bool AddMinConsumeLine(params::AccountSession& session, const clsHotel& hotel) {
  core::DbTool* db = &session.db();
  core::RecordsetPtr rs = db->OpenRecordset(
      QStringLiteral("Select * From Hotel_XFMX Where CLCode=? And BillCode=? And CLName=?"),
      {hotel.Code, hotel.BillCode, kTopUpName});
  if (!rs) return false;
  if (rs->Eof() && !rs->AddNew()) return false;
  goods::clsMtl line;
  line.ID = dictionaries::mdlIndex::GetNextID(db, kLineTable);
  if (line.ID == 0) return false;
  line.Code = hotel.Code;
  line.name = kTopUpName;
  line.BillCode = hotel.BillCode;
  line.BillMan = session.user().name;
  line.SetOriginPrice(hotel.MinConsume - hotel.TotalPrice);
  line.SetAmount(core::Decimal(1));
  line.Serial(false, *rs);
  return rs->Update();
}

bool DelMinConsumeLine(params::AccountSession& session, const clsHotel& hotel) {
  return session.db().Execute(QStringLiteral("Delete From Hotel_XFMX Where CLCode=? And BillCode=? And IsRoom=0 "
                                          "And CLName=?"),
                           {hotel.Code, hotel.BillCode, kTopUpName});
}

namespace {

// Writes the new timing state of one stored line; false when it failed.
// Restarting moves XFDate (and a service's planned end) on by the time the
// line stood still.
bool writeStop(core::DbTool& db, goods::clsMtl& line, bool stop) {
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select StopJS, StopDate, XFDate, XQDate From Hotel_XFMX Where ID=?"), {line.ID});
  if (!rs || rs->Eof()) return false;
  const QDateTime now = platform::Now();
  const bool wasStopped = rs->Int(QStringLiteral("StopJS")) == 1;
  const QDateTime stoppedAt = rs->Date(QStringLiteral("StopDate"));
  if (stop) {
    const QDateTime since = wasStopped && stoppedAt.isValid() ? stoppedAt : now;
    return db.Execute(QStringLiteral("Update Hotel_XFMX Set StopJS=1, StopDate=? Where ID=?"), {since, line.ID});
  }
  QDateTime start = rs->Date(QStringLiteral("XFDate"));
  QDateTime plannedEnd = rs->Date(QStringLiteral("XQDate"));
  const qint64 pause = wasStopped && stoppedAt.isValid() ? std::max<qint64>(stoppedAt.secsTo(now), 0) : 0;
  if (start.isValid()) start = start.addSecs(pause);
  if (plannedEnd.isValid() && line.IsKind(LineKind::Service)) plannedEnd = plannedEnd.addSecs(pause);
  QString sql = QStringLiteral("Update Hotel_XFMX Set StopJS=0, StopDate=Null");
  QVariantList values;
  if (start.isValid()) {
    sql += QStringLiteral(", XFDate=?");
    values << start;
  }
  if (plannedEnd.isValid()) {
    sql += QStringLiteral(", XQDate=?");
    values << plannedEnd;
  }
  values << line.ID;
  if (!db.Execute(sql + QStringLiteral(" Where ID=?"), values)) return false;
  if (start.isValid()) line.XFDate = start;
  if (plannedEnd.isValid()) line.XQDate = plannedEnd;
  return true;
}

}  // namespace

Outcome ProcEditStopJS(params::AccountSession& session, goods::clsMtl& line, bool stop, bool confirmed) {
  if (!line.IsSaved) return Outcome::Failed(QStringLiteral("还未保存，不能停止计费！"));
  if (!confirmed)
    return Outcome::Ask(stop ? QStringLiteral("停止计时后，将不再自动计算消费时间，确定要停止吗？")
                             : QStringLiteral("重新计时后，30秒后将会计算消费时间，确定要重新计时吗？"));
  if (!isTimed(line)) return Outcome::Done();
  const goods::SessionScope inSession(session);
  core::DbTool* db = &session.db();
  const QDateTime startBefore = line.XFDate;
  const QDateTime endBefore = line.XQDate;
  bool ok = false;
  {
    // The line and its technician change together: a stopped service frees
    // him (unless he serves another running line), one that runs again keeps
    // him busy, so the rotation gives him no other guest meanwhile.
    core::ScopedTransaction tx(*db);
    const auto technician = [&line, stop] {
      if (!line.IsKind(LineKind::Service)) return true;
      return stop ? SetJSIdle(line.CodeEx) : SetJSServing(line.CodeEx);
    };
    // The line as the window shows it, on a bill still being consumed: one
    // another desk checked out (its lines stopped, its technicians freed)
    // or whose timing another desk changed meanwhile is left alone. The
    // bill is held first, as a checkout holds it before its lines.
    const auto asShown = [&]() -> std::optional<QString> {
      core::RowRead bill = core::RowRead::Of(QStringLiteral("Hotel_BKKD"), QStringLiteral("BillCode"), line.BillCode,
                                             QStringLiteral("账单[") + line.BillCode + QStringLiteral("]"));
      bill.Saw(QStringLiteral("RZState"), params::Word(params::StayWord::Staying));
      core::RowRead row = core::RowRead::Of(kLineTable, QStringLiteral("ID"), line.ID,
                                            QStringLiteral("消费[") + line.name + QStringLiteral("]"));
      row.Saw(QStringLiteral("StopJS"), line.StopJS);
      const core::AsRead now = core::CheckAsRead(*db, {bill, row});
      if (now.state == core::RowState::Failed) return std::nullopt;
      // A line of no guest bill has no checkout to race.
      if (now.ok() || (now.index == 0 && now.state == core::RowState::Gone)) return QString();
      return now.message;
    };
    ok = tx.ok();
    if (ok) {
      const std::optional<QString> refused = asShown();
      ok = refused.has_value();
      if (ok && !refused->isEmpty()) return Outcome::Failed(*refused);
    }
    ok = ok && writeStop(*db, line, stop) && technician() && tx.Commit();
  }
  if (!ok) {
    line.XFDate = startBefore;
    line.XQDate = endBefore;
    const QString error = db->LastError();
    kHotelLog.Error(QStringLiteral("ProcEditStopJS"), QString(), error);
    return Outcome::Failed(error);
  }
  line.StopJS = stop ? 1 : 0;
  Outcome done;
  done.notes << QStringLiteral("信息修改成功!");
  return done;
}

}  // namespace rooms::mdlHotel
