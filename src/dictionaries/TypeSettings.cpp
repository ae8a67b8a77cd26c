/*
 * Reads type definitions and edits or deletes the rows and groups they describe, with special care
 * for tiles and payroll items. Definitions and layouts come from the system database, the rows
 * from the account database. Refusal functions answer ahead of a delete, and the delete functions
 * test again inside their transaction, since another desk may have changed a row meanwhile. A
 * table counts as holding tiles when it has a State column, and this decides which checks apply.
 * Results carry either success or a text for the user, and a refused batch leaves no row deleted.
 */
#include "dictionaries/TypeSettings.h"

#include <QSet>

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlString.h"
#include "dictionaries/mdlIndex.h"
#include "params/SettleWords.h"

namespace dictionaries {

namespace {

const core::ModuleLog kTypeSettingsLog(QStringLiteral("dlgTypeSetEx"));

QString quotedInTypeSettings(const QString& name) { return core::DbTool::QuoteIdentifier(name); }

// "?,?,?" for a list of IDs, the IDs into `values`.
QString marks(const QList<qint64>& ids, QVariantList& values) {
  // IDs are appended to values, not put in place of what it holds: IDs 4 and 9 give "?,?" and two
  // more values. The values must therefore be gathered in the order in which the marks appear in
  // the SQL.
  QStringList m;
  for (qint64 id : ids) {
    m << QStringLiteral("?");
    values << id;
  }
  return m.join(QLatin1Char(','));
}

// exceptId leaves out the row being edited, which may keep its own code. With a group, only rows
// of that ObjID are compared. A count that cannot be read is reported as taken, so a failed query
// never lets a duplicate through.
bool codeTaken(core::DbTool& db, const QString& table, const QString& code, qint64 exceptId,
               std::optional<qint64> group = std::nullopt) {
  QString sql = QStringLiteral("Select Count(*) From %1 Where Code=? And ID<>?").arg(quotedInTypeSettings(table));
  QVariantList values{code, exceptId};
  if (group) {
    sql += QStringLiteral(" And ObjID=?");
    values << *group;
  }
  const QVariant n = db.Scalar(sql, values);
  return !n.isValid() || n.toLongLong() > 0;
}

// Payroll items that every payroll set needs.
const QSet<QString> kPayrollKept{"id",      "ztid",   "gzdate",       "gzyear",       "gzmonth", "qqdays",
                                 "hstxdays", "gzdays", "cqdays",       "curmonqjdays", "curmontxdays",
                                 "empid",   "empman", "yfgz",         "sum",          "sj"};

// Payroll items that stay text (no money format).
const QSet<QString> kPayrollTextItems{"ID",      "GZDate",   "EmpCode", "EmpMan", "IDCard",      "HeadShip",
                                      "TechPost", "Department", "Func",  "GZBankNumber", "Signer"};

// Tiles (tables with a State) are named by code from the reservations and
// the bills of the front desk.
bool tilesNamedByBookings(core::DbTool& db, const TypeDef& def) {
  // The two booking tables must exist before any query names them, and without a Code column no
  // booking could be matched to a row. freeTileCondition and bookingOfTile depend on this having
  // been true.
  return TableHasColumn(db, def.tableName, QStringLiteral("State")) &&
         TableHasColumn(db, def.tableName, QStringLiteral("Code")) && db.TableExists(QStringLiteral("Hotel_Order")) &&
         db.TableExists(QStringLiteral("Hotel_BKKD"));
}

// The condition a tile row must meet to be deleted: free, and named by no
// reservation and no open bill (one bound value, the stay word).
QString freeTileCondition(bool bookings) {
  // Text to append to a Where clause that already has a condition. The subqueries leave out Null
  // codes because in SQL a single Null in the list makes Not In unknown for the other codes, and
  // no tile could then be deleted. The stay word has to be bound only when bookings is true.
  QString c = QStringLiteral(" And (State Is Null Or State <= 0)");
  if (bookings)
    c += QStringLiteral(
        " And (Code Is Null Or (Code Not In (Select Code From Hotel_Order Where Code Is Not Null)"
        " And Code Not In (Select Code From Hotel_BKKD Where RZState=? And Code Is Not Null)))");
  return c;
}

// Why the tile of that code may not be deleted or re-coded: the booking
// that names it, or the open bill; nothing when neither does.
struct TileBooking {
  QString reservation;  // BillCode of a reservation
  bool openBill = false;
};
// A reservation is looked for first and wins over an open bill; of several, the one with the
// earliest BeginDate is named. A tile without a code cannot be named by anything.
std::optional<TileBooking> bookingOfTile(core::DbTool& db, const QString& code) {
  if (code.isEmpty()) return std::nullopt;
  const auto reservation =
      db.OpenRecordset(QStringLiteral("Select BillCode From Hotel_Order Where Code=? Order By BeginDate"), {code});
  if (reservation && !reservation->Eof()) return TileBooking{reservation->Text(QStringLiteral("BillCode")), false};
  // Only bills in the staying state count here; other bills are left to the ValueInUse check of
  // the delete functions.
  const QVariant open =
      db.Scalar(QStringLiteral("Select Count(*) From Hotel_BKKD Where Code=? And RZState=?"), {code, params::Word(params::StayWord::Staying)});
  if (open.toLongLong() > 0) return TileBooking{QString(), true};
  return std::nullopt;
}

QString bookedText(const QString& subject, const TileBooking& b, const QString& refused) {
  if (b.openBill) return subject + QStringLiteral("已处于占用状态，") + refused;
  return subject + QStringLiteral("已有预订[") + b.reservation + QStringLiteral("]，") + refused;
}

}  // namespace

std::optional<TypeDef> ReadTypeDef(core::DbTool& sysDb, int id) {
  const auto rs = sysDb.OpenRecordset(QStringLiteral("Select * From TypeList Where ID= ?"), {id});
  // A failed query and an unknown ID look the same to the caller.
  if (!rs || rs->RecordCount() <= 0) return std::nullopt;
  rs->MoveFirst();
  TypeDef d;
  d.id = id;
  d.code = rs->Text(QStringLiteral("Code"));
  d.name = rs->Text(QStringLiteral("Name"));
  // Trimmed because callers take an empty name as "no such table"; a name of blanks must count as
  // empty too.
  d.tableName = rs->Text(QStringLiteral("TableName")).trimmed();
  d.tableGroup = rs->Text(QStringLiteral("TableGroup")).trimmed();
  d.gridType = int(rs->Int(QStringLiteral("GridType")));
  d.gridTypeG = int(rs->Int(QStringLiteral("GridTypeG")));
  d.gridTypeCmb = int(rs->Int(QStringLiteral("GridTypeCmb")));
  return d;
}

// Gathers the layout's keys and captions into drop-down lists, and maps each key to its caption so
// that WriteDetailCell can fill in a name for a chosen code.
LayoutFields ReadLayoutFields(core::DbTool& sysDb, int gridType) {
  LayoutFields f;
  f.keyList = f.captionList = QStringLiteral("|");
  const auto rs = sysDb.OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType =? Order By OrderNo"), {gridType});
  if (rs) {
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      const QString key = rs->Text(QStringLiteral("Key"));
      const QString caption = rs->Text(QStringLiteral("Caption"));
      // A bar goes before each entry and the list starts with one already, so keys A and B give
      // "||A|B".
      f.keyList += QLatin1Char('|') + key;
      f.captionList += QLatin1Char('|') + caption;
      // When a key occurs twice, the first row in OrderNo order supplies the caption.
      if (!key.isEmpty() && !caption.isEmpty() && !f.captions.contains(key)) f.captions.insert(key, caption);
    }
  }
  // A lone bar means that no row was read; the empty string then says there is nothing to choose
  // from.
  if (f.keyList == QLatin1String("|")) f.keyList.clear();
  return f;
}

// An entry "#2;text" pairs the number to store with the text to show. The number comes back as
// CellEdit::item, and WriteDetailCell accepts an item for exactly the four columns with numbered
// lists here. An unknown column gets an empty list.
QString DetailComboList(const QString& columnKey, const LayoutFields& fields) {
  const QString k = columnKey.toLower();
  if (k == QLatin1String("code")) return fields.keyList;
  if (k == QLatin1String("name")) return fields.captionList;
  if (k == QLatin1String("typef")) return QStringLiteral("|#2;文本项目|#0;工资项目|#1;计算项目|#-1;所得税项目");
  if (k == QLatin1String("state")) return QStringLiteral("|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用");
  if (k == QLatin1String("datatype")) return QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型");
  if (k == QLatin1String("alignment")) return QStringLiteral("#1;左对齐|#4;居中|#7;右对齐");
  return {};
}

// Tests an edit in steps, then writes it: the new state, the tile's stored state, its bookings,
// the code's uniqueness, and last the record the column names. An unchanged text or the ID column
// returns an empty result with no message. Callers get a message for a refusal and should restore
// the old text whenever written is false.
CellResult WriteDetailCell(core::DbTool& db, const TypeDef& def, const LayoutFields& fields, CellEdit edit,
                           const QString& oldText, const NamedRecordCheck& namesExisting, QString* nameFill) {
  CellResult r;
  if (def.tableName.isEmpty() || edit.text == oldText) return r;
  if (edit.column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) return r;
  edit.table = def.tableName;
  const QString key = edit.column.toLower();
  const bool itemColumn = key == QLatin1String("typef") || key == QLatin1String("state") ||
                          key == QLatin1String("datatype") || key == QLatin1String("alignment");
  // Other columns must store what was typed, and CellValue would prefer an item's number over the
  // text.
  if (!itemColumn) edit.item.reset();
  const bool isCode = key == QLatin1String("code");
  const bool isState = key == QLatin1String("state");
  const bool hasState = TableHasColumn(db, def.tableName, QStringLiteral("State"));
  // The chosen item decides; without one the number at the start of the text does, so typing "2 x"
  // is refused just like picking item 2.
  if (isState && hasState && IsBoardState(edit.item ? *edit.item : core::Decimal::LeadingNumber(edit.text).toInt64())) {
    r.message = BoardStateMessage();
    return r;
  }
  // The state is read from the table, not from the edit, since the front desk may have changed it
  // while the grid was open. A Null state reads as 0 and does not block.
  if ((isCode || isState) && hasState) {
    // Bills and bookings find their tile by its code.
    const QVariant state =
        db.Scalar(QStringLiteral("Select State From %1 Where ID=?").arg(quotedInTypeSettings(def.tableName)), {edit.id});
    const qint64 s = state.toLongLong();
    if (s == 1 || s == 2) {
      r.message = QStringLiteral("该行已开单或预订，不能修改编码和状态！");
      return r;
    }
    // A booking for a later day leaves the tile free until then.
    if (isCode && tilesNamedByBookings(db, def)) {
      // The stored code is looked up, not the typed one, because bookings refer to the code the
      // tile has now.
      const QString code =
          db.Scalar(QStringLiteral("Select Code From %1 Where ID=?").arg(quotedInTypeSettings(def.tableName)), {edit.id})
              .toString();
      if (const auto booking = bookingOfTile(db, code)) {
        r.message = bookedText(QStringLiteral("该行"), *booking, QStringLiteral("不能修改编码！"));
        return r;
      }
    }
  }
  QList<QPair<QString, QVariant>> extra;
  if (isCode) {
    // Trimmed before the emptiness and uniqueness tests, so the value tested is also the value
    // written.
    edit.text = edit.text.trimmed();
    if (edit.text.isEmpty()) {
      r.message = QStringLiteral("编码不能为空，请重新输入!");
      return r;
    }
    // Left empty for tiles and for tables without ObjID, whose codes must be unique in the whole
    // table. Two payroll sets may both hold a code such as "Sum".
    std::optional<qint64> group;
    if (!hasState && TableHasColumn(db, def.tableName, QStringLiteral("ObjID"))) {
      // Items of one set (payroll items) need codes unique within their set only.
      group = db.Scalar(QStringLiteral("Select ObjID From %1 Where ID=?").arg(quotedInTypeSettings(def.tableName)), {edit.id})
                  .toLongLong();
    }
    if (codeTaken(db, def.tableName, edit.text, edit.id, group)) {
      r.message = QStringLiteral("编码") + edit.text + QStringLiteral("已经存在，请重新输入!");
      return r;
    }
    // If the code is a key of the layout, its caption is written as the Name in the same update,
    // and nameFill lets the grid show it. A code that is not in the layout leaves the Name alone.
    if (edit.column == QLatin1String("Code") && fields.captions.contains(edit.text)) {
      extra << qMakePair(QStringLiteral("Name"), QVariant(fields.captions.value(edit.text)));
      if (nameFill) *nameFill = fields.captions.value(edit.text);
    }
  }
  // A tile opened or booked at the desk after the check above keeps its
  // code and state: the write finds it so and changes nothing.
  const QString expected = (isCode || isState) && hasState ? QStringLiteral("State Is Null Or State Not In (1, 2)") : QString();
  // WriteCell returns no message when the expected condition is no longer met; this supplies the
  // reason. A message that WriteCell did give, such as a database error, passes unchanged.
  const auto refusedWrite = [&](CellResult written) {
    if (!written.written && written.message.isEmpty() && !expected.isEmpty())
      written.message = QStringLiteral("该行已开单或预订，不能修改编码和状态！");
    return written;
  };
  // A column that names a record: what the row names once written names a
  // record that exists, or the write goes back.
  const bool named = namesExisting.names && namesExisting.missing && namesExisting.names(def.tableName, edit.column);
  // Without a record to check, a single update is enough and no transaction is opened.
  if (!named) return refusedWrite(WriteCell(db, edit, extra, expected));
  core::ScopedTransaction tx(db);
  if (!tx.ok()) {
    r.message = QStringLiteral("保存失败：") + db.LastError();
    return r;
  }
  // The write comes before the check because missing looks at the row by its ID and so needs the
  // new value in place.
  const CellResult written = WriteCell(db, edit, extra, expected);
  if (!written.written) return refusedWrite(written);
  if (const QString missing = namesExisting.missing(db, def.tableName, edit.column, edit.id); !missing.isEmpty()) {
    // Rolling back also undoes the Name that was filled in along with a code.
    tx.Rollback();
    r.message = missing;
    return r;
  }
  if (!tx.Commit()) {
    r.message = QStringLiteral("保存失败：") + db.LastError();
    return r;
  }
  return written;
}

// These are the numbers that DetailComboList shows as opened and booked. The other states may be
// set by hand.
bool IsBoardState(qint64 state) { return state == 1 || state == 2; }

QString BoardStateMessage() {
  return QStringLiteral("开单、预订状态只能由前台的宾客开单、宾客预订产生，不能在这里设置！");
}

// Group rows have no state or code rules here; apart from the ID column, WriteCell alone decides
// whether the edit can be stored.
CellResult WriteGroupCell(core::DbTool& db, const TypeDef& def, CellEdit edit, const QString& oldText) {
  if (def.tableName.isEmpty() || def.tableGroup.isEmpty() || edit.text == oldText) return {};
  if (edit.column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) return {};
  edit.table = def.tableGroup;
  return WriteCell(db, edit);
}

// Only the first two characters of the caption are used: "房间编号" gives "该房间".
QString OccupiedSubject(const QString& nameCaption) { return QStringLiteral("该") + nameCaption.left(2); }

// Stops at the first row that may not go and describes that one only. An empty result means no
// objection was found at this moment; DeleteDetailRows still tests tiles again as it deletes.
std::optional<QString> DetailDeleteRefusal(core::DbTool& db, const TypeDef& def, const QList<qint64>& ids,
                                           const QString& nameCaption) {
  if (ids.isEmpty() || !core::DbTool::IsValidIdentifier(def.tableName)) return std::nullopt;
  QVariantList values;
  const auto rs = db.OpenRecordset(
      QStringLiteral("Select * From %1 Where ID In (%2)").arg(quotedInTypeSettings(def.tableName), marks(ids, values)), values);
  // A read that fails refuses the delete, as nothing is known about the rows.
  if (!rs) return QStringLiteral("无法读取要删除的行：") + db.LastError();
  const bool bookings = tilesNamedByBookings(db, def);
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    // Any state above 0 blocks, not just opened or booked: a tile under repair, state 4, stays
    // too.
    if (rs->HasField(QStringLiteral("State")) && rs->Int(QStringLiteral("State")) > 0)
      return OccupiedSubject(nameCaption) + QStringLiteral("已处于占用状态，无法删除！");
    const QString code = rs->Text(QStringLiteral("Code"));
    if (bookings)
      if (const auto booking = bookingOfTile(db, code))
        return bookedText(OccupiedSubject(nameCaption), *booking, QStringLiteral("无法删除！"));
    // The set holds lower-case names, so the code is lowered before the lookup.
    if (def.IsPayroll() && kPayrollKept.contains(code.toLower()))
      return QStringLiteral("字段[") + code + QStringLiteral("]") + rs->Text(QStringLiteral("Name")) +
             QStringLiteral("不能删除！\n如果不想显示，可以取消显示钩钩!");
  }
  return std::nullopt;
}

namespace {

// A group of these that has a child group outside them: deleting it would
// leave the child under no group.
std::optional<QString> childGroupRefusal(core::DbTool& db, const TypeDef& def, const QList<qint64>& groupIds) {
  // Tables without a ParentID column have no nested groups, so there is nothing to refuse.
  if (groupIds.isEmpty() || !core::DbTool::IsValidIdentifier(def.tableGroup) ||
      !TableHasColumn(db, def.tableGroup, QStringLiteral("ParentID")))
    return std::nullopt;
  QVariantList values;
  const QString parents = marks(groupIds, values);
  // The same IDs are appended a second time because the statement has two lists. For groups 4 and
  // 9 the values become 4, 9, 4, 9. A child that is itself among the groups to delete is not
  // counted.
  const QString ids = marks(groupIds, values);
  const QVariant n = db.Scalar(QStringLiteral("Select Count(*) From %1 Where ParentID In (%2) And ID Not In (%3)")
                                   .arg(quotedInTypeSettings(def.tableGroup), parents, ids),
                               values);
  if (!n.isValid()) return QStringLiteral("无法读取分组：") + db.LastError();
  if (n.toLongLong() > 0) return QStringLiteral("不能删除此目录,请先删除该目录的子目录!");
  return std::nullopt;
}

}  // namespace

// Looks for child groups first, then for occupied tiles, then for bookings. Details without a
// State column raise no objection here.
std::optional<QString> GroupDeleteRefusal(core::DbTool& db, const TypeDef& def, const QList<qint64>& groupIds,
                                          const QString& nameCaption) {
  if (const auto children = childGroupRefusal(db, def, groupIds)) return children;
  if (groupIds.isEmpty() || !core::DbTool::IsValidIdentifier(def.tableName) ||
      !TableHasColumn(db, def.tableName, QStringLiteral("State")))
    return std::nullopt;
  QVariantList values;
  const QVariant n = db.Scalar(QStringLiteral("Select Count(*) From %1 Where State > 0 And ObjID In (%2)")
                                   .arg(quotedInTypeSettings(def.tableName), marks(groupIds, values)),
                               values);
  if (!n.isValid()) return QStringLiteral("无法读取分组的明细：") + db.LastError();
  if (n.toLongLong() > 0) return OccupiedSubject(nameCaption) + QStringLiteral("已处于占用状态，无法删除！");
  // A tile can be free today and still be reserved for a later day, so a clean state count is not
  // enough and the codes are looked up one by one.
  if (tilesNamedByBookings(db, def)) {
    QVariantList ids;
    const auto rs = db.OpenRecordset(QStringLiteral("Select Code From %1 Where ObjID In (%2) Order By OrderNo")
                                         .arg(quotedInTypeSettings(def.tableName), marks(groupIds, ids)),
                                     ids);
    if (!rs) return QStringLiteral("无法读取分组的明细：") + db.LastError();
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
      if (const auto booking = bookingOfTile(db, rs->Text(QStringLiteral("Code"))))
        return bookedText(OccupiedSubject(nameCaption), *booking, QStringLiteral("无法删除！"));
  }
  return std::nullopt;
}

namespace {

QString occupiedText(const QString& nameCaption) {
  return OccupiedSubject(nameCaption) + QStringLiteral("已处于占用状态，无法删除！");
}

// What a tile that stayed in a delete is held by: its booking, else in use.
QString stayedText(core::DbTool& db, const QString& table, qint64 id, const QString& nameCaption) {
  // Asked after a conditional delete has left the row in place. If no booking names the code, the
  // row's state must have held it, so the general text is used.
  const QString code =
      db.Scalar(QStringLiteral("Select Code From %1 Where ID = ?").arg(quotedInTypeSettings(table)), {id}).toString();
  const auto booking = bookingOfTile(db, code);
  return booking ? bookedText(OccupiedSubject(nameCaption), *booking, QStringLiteral("无法删除！"))
                 : occupiedText(nameCaption);
}

// Why rows that name the tile keep it (its past bills, deposits, lines).
std::optional<QString> namedRefusal(core::DbTool& db, const QString& table, qint64 id, const ValueInUse& inUse) {
  // The empty column name asks about deleting the row, as opposed to changing one of its columns.
  return inUse ? inUse(db, table, id, QString()) : std::nullopt;
}

// Builds a fresh outcome, so IDs gathered before the failure are not reported as deleted. It is
// called while the caller's transaction still exists, so LastError is read before leaving the
// scope can touch the connection.
DeleteOutcome deleteFailed(core::DbTool& db, const QString& procedure) {
  DeleteOutcome o;
  o.refusal = QStringLiteral("删除失败：") + db.LastError();
  kTypeSettingsLog.Error(procedure, db.LastError());
  return o;
}

}  // namespace

// Deletes the given rows together or not at all. For tiles, the test for being free is part of the
// Delete statement itself, so a tile taken at another desk is simply not matched. A refusal
// empties the list of deleted IDs, because the rollback brings those rows back.
DeleteOutcome DeleteDetailRows(core::DbTool& db, const TypeDef& def, const QList<qint64>& ids,
                               const QString& nameCaption, const ValueInUse& inUse) {
  DeleteOutcome o;
  if (!core::DbTool::IsValidIdentifier(def.tableName)) return o;
  // Protected payroll items are told before anything is written.
  if (def.IsPayroll())
    if (const auto refusal = DetailDeleteRefusal(db, def, ids, nameCaption)) {
      o.refusal = *refusal;
      return o;
    }
  const QString t = quotedInTypeSettings(def.tableName);
  const bool hasState = TableHasColumn(db, def.tableName, QStringLiteral("State"));
  const bool bookings = tilesNamedByBookings(db, def);
  // The statement is built once and run for each ID. Tables without a State column get no extra
  // condition.
  const QString sql = QStringLiteral("Delete From %1 Where ID = ?").arg(t) + (hasState ? freeTileCondition(bookings) : QString());
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return deleteFailed(db, QStringLiteral("grdPage_Delete"));
  for (qint64 id : ids) {
    // Asked before the row is deleted, while the records that name it can still be traced to it.
    if (const auto named = namedRefusal(db, def.tableName, id, inUse)) {
      o.refusal = *named;
      tx.Rollback();
      o.deleted.clear();
      return o;
    }
    QVariantList values{id};
    // Bound after the ID, matching the order of the marks: the ID comes first in the statement,
    // the stay word in the appended condition.
    if (bookings) values << params::Word(params::StayWord::Staying);
    if (!db.Execute(sql, values)) return deleteFailed(db, QStringLiteral("grdPage_Delete"));
    // Read straight after the delete, before another statement can change the count.
    if (db.RowsAffected() > 0) {
      o.deleted << id;
      continue;
    }
    // Nothing went: the row is gone already, or it is in use now.
    const QVariant left = db.Scalar(QStringLiteral("Select Count(*) From %1 Where ID = ?").arg(t), {id});
    if (!left.isValid()) return deleteFailed(db, QStringLiteral("grdPage_Delete"));
    // With IDs 3, 4 and 5 and tile 4 occupied, 3 is restored and 5 is never tried. Had row 4 been
    // gone already, the loop would go on and 4 would just be missing from deleted.
    if (left.toLongLong() > 0) {
      o.refusal = stayedText(db, def.tableName, id, nameCaption);
      tx.Rollback();
      o.deleted.clear();
      return o;
    }
  }
  if (!tx.Commit()) return deleteFailed(db, QStringLiteral("grdPage_Delete"));
  o.ok = true;
  return o;
}

// Deletes groups with their detail rows in one transaction. Per group the order is: ask inUse
// about the details, delete them, make sure none stayed, then delete the group. On success,
// deleted holds the group IDs, not those of the details.
DeleteOutcome DeleteGroupRows(core::DbTool& db, const TypeDef& def, const QList<qint64>& groupIds,
                              const QString& nameCaption, const ValueInUse& inUse) {
  DeleteOutcome o;
  if (!core::DbTool::IsValidIdentifier(def.tableGroup)) return o;
  // A definition may have groups without a usable detail table; then only the group rows are
  // deleted.
  const bool withDetails = core::DbTool::IsValidIdentifier(def.tableName);
  const bool hasState = withDetails && TableHasColumn(db, def.tableName, QStringLiteral("State"));
  // Decides both the text of the condition and whether the stay word is bound, so the two always
  // agree.
  const bool bookings = hasState && tilesNamedByBookings(db, def);
  const QString g = quotedInTypeSettings(def.tableGroup);
  const QString d = withDetails ? quotedInTypeSettings(def.tableName) : QString();
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return deleteFailed(db, QStringLiteral("grdLeft_Delete"));
  // A child group added at another desk since the window's check keeps its parent.
  if (const auto children = childGroupRefusal(db, def, groupIds)) {
    o.refusal = *children;
    return o;
  }
  for (qint64 id : groupIds) {
    if (withDetails && inUse) {
      // The detail IDs have to be read before the delete, since inUse is asked about one row at a
      // time.
      const auto rows = db.OpenRecordset(QStringLiteral("Select ID From %1 Where ObjID = ? Order By OrderNo").arg(d), {id});
      if (!rows) return deleteFailed(db, QStringLiteral("grdLeft_Delete"));
      for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
        if (const auto named = namedRefusal(db, def.tableName, rows->Int(QStringLiteral("ID")), inUse)) {
          o.refusal = *named;
          tx.Rollback();
          o.deleted.clear();
          return o;
        }
    }
    if (withDetails) {
      QVariantList values{id};
      if (bookings) values << params::Word(params::StayWord::Staying);
      if (!db.Execute(QStringLiteral("Delete From %1 Where ObjID = ?").arg(d) + (hasState ? freeTileCondition(bookings) : QString()),
                      values))
        return deleteFailed(db, QStringLiteral("grdLeft_Delete"));
      // Without a State column the delete has no condition beyond the group, so there are no rows
      // held back to look for.
      if (hasState) {
        // What stayed is in use: the group and every row stay.
        const auto left = db.OpenRecordset(QStringLiteral("Select ID From %1 Where ObjID = ? Order By OrderNo").arg(d), {id});
        if (!left) return deleteFailed(db, QStringLiteral("grdLeft_Delete"));
        if (!left->Eof()) {
          // The first row left, in OrderNo order, supplies the reason shown for the whole refusal.
          o.refusal = stayedText(db, def.tableName, left->Int(QStringLiteral("ID")), nameCaption);
          tx.Rollback();
          o.deleted.clear();
          return o;
        }
      }
    }
    // The group goes after its details, so at no step do rows point to a group that is missing.
    if (!db.Execute(QStringLiteral("Delete From %1 Where ID = ?").arg(g), {id}))
      return deleteFailed(db, QStringLiteral("grdLeft_Delete"));
    o.deleted << id;
  }
  if (!tx.Commit()) return deleteFailed(db, QStringLiteral("grdLeft_Delete"));
  o.ok = true;
  return o;
}

// The caption matters only for 24, 26, 27 and 29; 21 and 22 have a fixed result, and any other
// number gives 264.
int RoomSettingsType(int softID, const QString& caption) {
  switch (softID) {
    case 21: return 31;
    case 22: return 41;
    case 24:
    case 26:
    case 27:
    case 29: return caption == QStringLiteral("客房设置") ? 31 : 264;
    default: return 264;
  }
}

QString DuplicateRoomCodesMessage(core::DbTool& db) {
  if (!db.TableExists(QStringLiteral("Hotel"))) return {};
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("select code,count(*) as sumcount from hotel group by code  having count(*)>1"));
  // No duplicates and a failed query both give an empty text, which means there is nothing to
  // show.
  if (!rs || rs->Eof()) return {};
  QString codes;
  for (; !rs->Eof(); rs->MoveNext()) codes += QStringLiteral("   ") + rs->Text(QStringLiteral("code"));
  return QStringLiteral("以下房间号出现相同情况，请及时修改，否则无法保证计算结果正确！") + codes;
}

// Finds a code that no row of the table holds. With includeBase the given code is returned if it
// is free; otherwise counting starts at the one after it. The code is not reserved, so another
// user may take it before it is written.
QString FreeCode(core::DbTool& db, const QString& table, const QString& base, bool includeBase) {
  if (!core::DbTool::IsValidIdentifier(table) || !TableHasColumn(db, table, QStringLiteral("Code"))) return {};
  QString code = base.trimmed();
  // No row is being edited, so -1 stands where the ID to leave out would be.
  if (includeBase && !code.isEmpty() && !codeTaken(db, table, code, -1)) return code;
  // The limit is needed because codeTaken also says "taken" when its query fails; on a broken
  // connection the loop would otherwise never end.
  for (int i = 0; i < 100000; ++i) {
    code = core::mdlString::IncrementCodeNumber(code);
    if (!codeTaken(db, table, code, -1)) return code;
  }
  return {};
}

// Replaces a group's payroll items with one row for each entry of the layout. The layout is read
// before anything is deleted, and the delete and inserts share one transaction, so a failure keeps
// the old items. An empty layout leaves the group empty and still succeeds.
bool AutoFillPayroll(core::DbTool& db, core::DbTool& sysDb, const TypeDef& def, qint64 groupId, QString* error) {
  auto fail = [&](const QString& why) {
    kTypeSettingsLog.Error(QStringLiteral("AutoFillGrid"), def.tableName, why);
    if (error) *error = why;
    return false;
  };
  if (!core::DbTool::IsValidIdentifier(def.tableName)) return fail(QStringLiteral("no detail table"));
  const auto layout =
      sysDb.OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType =? Order By OrderNo"), {def.gridTypeCmb});
  if (!layout) return fail(sysDb.LastError());
  const QStringList columns = db.TableColumns(def.tableName);
  // Compares without regard to case, so the insert can leave out columns this account set's table
  // does not have.
  auto has = [&](const char* c) { return columns.contains(QString::fromLatin1(c), Qt::CaseInsensitive); };
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return fail(db.LastError());
  if (!db.Execute(QStringLiteral("Delete From %1 Where ObjID=?").arg(quotedInTypeSettings(def.tableName)), {groupId}))
    return fail(db.LastError());
  const int count = layout->RecordCount();
  // The IDs are fetched as one block and counted up in the loop: a first ID of 100 and three
  // entries use 100, 101 and 102. With no entries none are requested, and the 0 is then not an
  // error.
  qint64 id = count > 0 ? mdlIndex::GetNextIDs(&db, def.tableName, QStringLiteral("ID"), count) : 0;
  if (count > 0 && id <= 0) return fail(db.LastError());
  for (layout->MoveFirst(); !layout->Eof(); layout->MoveNext()) {
    const QString key = layout->Text(QStringLiteral("Key"));
    // The lookup is case-sensitive, so a layout key has to be spelled as in the set to be treated
    // as text.
    const bool text = kPayrollTextItems.contains(key);
    // Text items are left-aligned with no format; the others are right-aligned numbers with two
    // decimals. The codes 1, 7 and 5 are those that DetailComboList offers for alignment and data
    // type.
    const QList<QPair<const char*, QVariant>> fields{
        {"ID", id++},
        {"Code", key},
        {"OrderNo", layout->Int(QStringLiteral("OrderNo"))},
        {"Name", layout->Text(QStringLiteral("Caption"))},
        {"ObjID", groupId},
        {"Width", 1005},
        {"Alignment", text ? 1 : 7},
        {"Format", text ? QString() : QStringLiteral("0.00")},
        {"DataType", text ? QVariant() : QVariant(5)}};
    QStringList names, qs;
    QVariantList values;
    for (const auto& [name, value] : fields) {
      // A text item's DataType is left out of the statement, so the column takes whatever the
      // table gives it by default. Names, marks and values are added together after this test and
      // so stay in step.
      if (!has(name) || (!value.isValid() && QLatin1String(name) == QLatin1String("DataType"))) continue;
      names << quotedInTypeSettings(QString::fromLatin1(name));
      qs << QStringLiteral("?");
      values << value;
    }
    if (!db.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                        .arg(quotedInTypeSettings(def.tableName), names.join(QLatin1Char(',')), qs.join(QLatin1Char(','))),
                    values))
      return fail(db.LastError());
  }
  if (!tx.Commit()) return fail(db.LastError());
  return true;
}

}  // namespace dictionaries
