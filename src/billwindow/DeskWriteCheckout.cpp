// The checkout (宾客结账): the group's bills settled in one settlement row,
// the deposits handed back where the amount received leaves them out, the
// tiles freed, the lines stopped, the technicians idle, the members' totals
// moved.

#include "billwindow/DeskWrite.h"

#include <algorithm>

#include "core/db/Recordset.h"
#include "core/db/RowAsRead.h"
#include "params/AccountSession.h"
#include "rooms/DepositRows.h"
#include "rooms/RoomCodes.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/LineWriter.h"
#include "rooms/mdlHotelXF.h"

namespace billwindow::desk::write {

namespace {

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

}  // namespace

bool writeCheckout(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  const bool onServer = s.db.engine() == core::Engine::Postgres;
  const bool onAccountBefore = params::SettleWordOf(bill.tile.JSState) == params::SettleWord::OnAccount;
  // A re-settlement or the settling of an on-account bill reopens a
  // settlement: its row is replaced and the tiles are left alone.
  const bool reopened = bill.operType == 3 || onAccountBefore;
  const QString header = bill.kind.headerTable;
  // A settlement reopened is replaced by this save: it must still be the
  // row the window read. Another desk that settled the on-account bill, or
  // settled it again, or deleted it meanwhile, replaced or removed that row
  // (a replacement takes a new number): settled once more here, its
  // first takings were booked twice and its bills named a settlement that
  // no longer held them. Held to the end of the save.
  if (reopened) {
    const QString what = QStringLiteral("结账单[") + bill.tile.BillCode + QStringLiteral("]");
    core::RowRead read = bill.tile.ID > 0 ? core::RowRead::Of(header, QStringLiteral("ID"), bill.tile.ID, what)
                                          : core::RowRead::Of(header, QStringLiteral("BillCode"), bill.tile.BillCode, what);
    read.Saw(QStringLiteral("BillCode"), bill.tile.BillCode).Saw(QStringLiteral("JSState"), bill.tile.JSState);
    const core::AsRead now = core::CheckAsRead(s.db, {read});
    if (now.state == core::RowState::Failed) return s.fail();
    if (now.state == core::RowState::Gone && bill.tile.ID > 0) {
      // Settled again elsewhere: the code stands under another number.
      core::RecordsetPtr rs =
          s.db.OpenRecordset(QStringLiteral("Select Count(*) From %1 Where BillCode=?").arg(header), {bill.tile.BillCode});
      if (!rs || rs->Eof()) return s.fail();
      return s.refuse(rs->Field(0).toInt() > 0 ? core::ChangedMessage(what) : now.message);
    }
    if (!now.ok()) return s.refuse(now.message);
  }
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
  // The group's bills as the window read them: their versions, which the
  // database moves at every change of a bill, of its lines and of its
  // deposit, are compared in the mark itself (one comparison, where the
  // lines were summed again). A window that read none sums them below.
  bool byVersion = !reopened && !bill.versions.isEmpty();
  for (const QVariant& b : groupBills) byVersion = byVersion && bill.versions.contains(b.toString());
  const auto markValues = [&](QVariantList& values, const QVariantList& code) {
    values << word(params::StayWord::Left) << work.CustomerCode << work.Customer << code << s.now << groupBills;
    if (!reopened) values << word(params::StayWord::Staying);
    if (byVersion)
      for (const QVariant& b : groupBills) values << b << bill.versions.value(b.toString());
  };
  QString staying = reopened ? QString() : QStringLiteral(" And RZState=?");
  if (byVersion)
    staying += QStringLiteral(" And %1=Case BillCode%2 Else -1 End")
                   .arg(core::kRowVersion, QStringLiteral(" When ? Then ?").repeated(int(groupBills.size())));
  // A mark that took fewer bills than the group: settled at another desk,
  // or changed there since the window read them (its lines, its deposit).
  const auto refuseMark = [&](int marked) {
    if (!byVersion) return s.refuse(alreadySettled);
    core::RecordsetPtr now = s.db.OpenRecordset(
        QStringLiteral("Select (Select Count(*) From Hotel_BKKD Where BillCode In (%1) And RZState=?), "
                       "(Select Sum(SumP) From Hotel_XFMX Where BillCode In (%1)), "
                       "(Select Sum(YJMoney) From Hotel_BKKD Where BillCode In (%1))")
            .arg(inGroup),
        QVariantList(groupBills) << word(params::StayWord::Staying) << groupBills << groupBills);
    if (!now || now->Eof()) return s.fail();
    if (now->Field(0).toInt() + marked < int(groupBills.size())) return s.refuse(alreadySettled);
    const Decimal lines = Decimal::FromVariant(now->Field(1)), deposits = Decimal::FromVariant(now->Field(2));
    if (lines != bill.preparedLines)
      return s.refuse(QStringLiteral("账单消费已经变动，当前消费金额为[") + lines.toString() +
                      QStringLiteral("]，请重新结账！"));
    if (deposits != bill.preparedDeposits)
      return s.refuse(QStringLiteral("账单押金已经变动，当前押金为[") + deposits.toString() +
                      QStringLiteral("]，请重新结账！"));
    return s.refuse(core::ChangedMessage(bill.word + QStringLiteral("[") + bill.tile.Code + QStringLiteral("]的账单")));
  };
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
  const int sumAt = reopened || byVersion ? -1 : int(checks.size());
  if (sumAt >= 0) {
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
        if (rs->Field(1).toInt() < int(groupBills.size())) return refuseMark(rs->Field(1).toInt());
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
    if (batch.front().affected < int(groupBills.size())) return refuseMark(batch.front().affected);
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
    // The lines the window changed go through the line writer: a line it
    // added (typed in, or the copy of a refund) is written now, under its
    // own bill or else the group's main bill, so that the stored lines of a
    // settled group add up to its settlement; a stored line refunded here
    // carries the refund's mark, as its copy does (both leave the stock and
    // the sales); a stored line typed over takes what the window shows.
    rooms::mdlHotel::LineWriter writer(s.session, rooms::mdlHotel::LineRoad::Checkout);
    const auto written = [&](bool ok) {
      if (ok) return true;
      if (!writer.Refusal().isEmpty()) return s.refuse(writer.Refusal());
      if (s.result.error.isEmpty()) s.result.error = writer.Error();
      return s.fail();
    };
    for (size_t i = 0; i < bill.lines.size(); ++i) {
      const goods::MtlPtr& line = bill.lines[i];
      if (!line || line->IsSaved || line->ID > 0) continue;
      const QString to = groupBills.contains(line->BillCode) ? line->BillCode : groupBills.first().toString();
      if (!written(writer.Append(*line, int(i) + 1, to))) return false;
    }
    for (const goods::MtlPtr& line : bill.lines)
      if (line && line->IsSaved && !written(writer.MarkRefund(*line))) return false;
    for (const goods::MtlPtr& line : bill.lines)
      if (line && !line->IsSaved && line->ID > 0 && !written(writer.Reprice(*line))) return false;
    if (!written(writer.Finish())) return false;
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

}  // namespace billwindow::desk::write
