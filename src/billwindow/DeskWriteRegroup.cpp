// The writers that regroup bills without settling them: merging tiles into
// one main tile's group (合并账单), splitting them out (拆分账单) and moving a
// bill to another tile (更换房间 / 手牌).

#include "billwindow/DeskWrite.h"

#include "core/db/Recordset.h"
#include "core/db/RowAsRead.h"
#include "rooms/RoomCodes.h"

namespace billwindow::desk::write {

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
  // The tiles as the window listed them: one whose group another desk
  // checked out meanwhile (and perhaps opened again into another group)
  // is not taken out of a group it no longer, or newly, belongs to. Held
  // to the end of the save.
  std::vector<core::RowRead> listed;
  for (const TileLine& t : bill.tiles) {
    core::RowRead r = core::RowRead::Of(bill.kind.headerTable, QStringLiteral("Code"), t.code,
                                        bill.word + QStringLiteral("[") + t.code + QStringLiteral("]"));
    r.Saw(QStringLiteral("State"), Code(rooms::TileState::Open));
    if (!t.billCode.isEmpty()) r.Saw(QStringLiteral("BillCode"), t.billCode);
    if (!t.mainCode.isEmpty()) r.Saw(QStringLiteral("ParentCode"), t.mainCode);
    listed.push_back(r);
  }
  const core::AsRead now = core::CheckAsRead(s.db, listed);
  if (now.state == core::RowState::Failed) return s.fail();
  if (!now.ok()) return s.refuse(core::ChangedMessage(listed[size_t(now.index)].what));
  for (const TileLine& t : bill.tiles)
    if (!s.exec(QStringLiteral("Update %1 Set ParentID=0, ParentCode='' Where Code=?").arg(bill.kind.headerTable),
                {t.code}))
      return false;
  return true;
}

bool writeChange(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  const rooms::clsHotel& old = bill.tile;
  const QString item = bill.itemTable;
  // The bill and its tile as the window read them: a bill another desk
  // checked out, deleted or moved to another tile meanwhile stays where it
  // is (the new tile would stay open without it, or two tiles hold it).
  // Both are held to the end of the save, the bill first, as a checkout
  // holds them.
  const core::AsRead now = core::CheckAsRead(
      s.db, {core::RowRead::Of(QStringLiteral("Hotel_BKKD"), QStringLiteral("BillCode"), old.BillCode)
                 .Saw(QStringLiteral("RZState"), word(params::StayWord::Staying))
                 .Saw(QStringLiteral("Code"), old.Code),
             core::RowRead::Of(item, QStringLiteral("ID"), old.ID)
                 .Saw(QStringLiteral("BillCode"), old.BillCode)
                 .Saw(QStringLiteral("State"), Code(rooms::TileState::Open))});
  if (now.state == core::RowState::Failed) return s.fail();
  if (!now.ok()) return s.refuse(core::ChangedMessage(bill.word + QStringLiteral("[") + old.Code + QStringLiteral("]")));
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

}  // namespace billwindow::desk::write
