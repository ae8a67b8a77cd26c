/*
 * Describes the input box for each mode number and supplies its lists and choice rules.
 * InputLayoutOf builds on small helpers that start from the defaults, where both combos and the
 * text box show, and switch off what a mode does not use. The loaders turn rows into entries of
 * text, ID and tick; a failed query answers nullopt, while one without rows answers an empty list.
 * Nothing is kept in memory between calls: the remembered field lives in the application settings,
 * and the ticked order kinds go back to the database through SaveHiddenKinds.
 */
#include "finder/InputModes.h"

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlReg.h"
#include "records/NameList.h"

namespace finder {

namespace {

const core::ModuleLog kInputModesLog(QStringLiteral("dlgInput"));

using Src = InputListSource;

// Both combos and the text box are still on in this result, so the caller must switch off what its
// mode does not show.
InputLayout Prompting(const QString& caption, const QString& prompt) {
  InputLayout l;
  l.caption = caption;
  l.prompt = prompt;
  return l;
}

// Only the value combo, its list from a value list or a query.
InputLayout ValueChoice(const QString& caption, Src list, const QString& code = {}) {
  // The caption doubles as the prompt. The code is needed only with the ValueList source; the
  // other sources leave it empty.
  InputLayout l = Prompting(caption, caption);
  l.fieldCombo = false;
  l.textBox = false;
  l.list = list;
  l.valueListCode = code;
  return l;
}

// Only the text box.
InputLayout TextEntry(const QString& caption, const QString& prompt) {
  InputLayout l = Prompting(caption, prompt);
  l.fieldCombo = false;
  l.valueCombo = false;
  return l;
}

// A user and a password.
InputLayout UserPassword(const QString& caption, const QString& prompt) {
  InputLayout l = Prompting(caption, prompt);
  l.valueCombo = false;
  l.masked = true;
  // A password box starts empty every time: an earlier password is never
  // offered again.
  l.emptyText = true;
  // The value combo is off here, so the users have to be sent to the field combo; without
  // fieldComboList they would go to the hidden one.
  l.list = Src::Users;
  l.fieldComboList = true;
  l.textFromMessage = false;
  return l;
}

// The tall check-list of grid fields or order kinds.
InputLayout Ticks(const QString& caption, const QString& prompt, Src list) {
  InputLayout l = Prompting(caption, prompt);
  l.tall = true;
  // With all three input controls off, the ticks are the only answer the box can give.
  l.fieldCombo = false;
  l.valueCombo = false;
  l.textBox = false;
  l.checkList = true;
  l.list = list;
  return l;
}

QList<InputItem> Items(core::Recordset& rs, const QString& textField) {
  QList<InputItem> out;
  // Reads from the current row to the end, so the recordset must not have been moved before. Every
  // query that ends here needs an ID column beside the text field, because ID becomes the stored
  // number.
  for (; !rs.Eof(); rs.MoveNext()) out.append({rs.Text(textField), rs.Int(QStringLiteral("ID")), false});
  return out;
}

std::optional<QList<InputItem>> Query(core::DbTool& db, const QString& proc, const QString& sql,
                                      const QString& textField, const QVariantList& params = {}) {
  const core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) {
    kInputModesLog.Error(proc, db.LastError());
    return std::nullopt;
  }
  return Items(*rs, textField);
}

}  // namespace

QString DesignedPrompt() { return QStringLiteral("请选择相应字段"); }

// Only modes 2 and 7 copy the message into the layout. For a starting text (5, 6, 13), a grid type
// (3, 7, 9) or a preselected entry (16) just a flag is set, and the window must apply the message
// itself.
InputLayout InputLayoutOf(int mode, const QString& message) {
  switch (mode) {
    case 0: {
      InputLayout l = Prompting(QStringLiteral("输入框"), QStringLiteral("请输入相应的信息"));
      l.fieldCombo = false;
      return l;
    }
    case 2: {
      InputLayout l = TextEntry(QStringLiteral("请输入密码"), message);
      l.masked = true;
      l.emptyText = true;
      return l;
    }
    case 3: {
      InputLayout l = Prompting(QStringLiteral("输入框"), QStringLiteral("请选择对应的字段信息进行批量修改"));
      l.textBox = false;
      l.gridTypeFromMessage = true;
      return l;
    }
    case 4:
      return ValueChoice(QStringLiteral("请选择计费方法"), Src::ValueList, QStringLiteral("ratetype"));
    case 5: {
      InputLayout l = TextEntry(QStringLiteral("请输入数量"), QStringLiteral("请选择消费数量"));
      l.textFromMessage = true;
      return l;
    }
    case 6: {
      InputLayout l = TextEntry(QStringLiteral("设置当班时间段"),
                                QStringLiteral("请输入班次时间段 类似 02:00:00 这样！当班时间会自动 从当天的 02:00:00 "
                                               "到 第二天的  01:59:59"));
      l.textFromMessage = true;
      return l;
    }
    case 7: {
      // The message serves as caption and prompt and, through the flag, as the source of the grid
      // type. Unlike the check-lists made by Ticks, this one is not tall.
      InputLayout l = Prompting(message, message);
      l.fieldCombo = false;
      l.valueCombo = false;
      l.textBox = false;
      l.checkList = true;
      l.gridTypeFromMessage = true;
      return l;
    }
    case 9: {
      InputLayout l = Prompting(QStringLiteral("输入框"), QStringLiteral("请选择要导出的字段,在下面输入每行的列数"));
      // The field combo and the text box both stay, since the prompt asks for a field and for the
      // number of columns per row.
      l.valueCombo = false;
      l.gridTypeFromMessage = true;
      return l;
    }
    case 10:
      return UserPassword(QStringLiteral("删除单据"),
                          QStringLiteral("请选择用户，并在下面输入密码！需要有管理员权限才能删除单据！"));
    case 11:
      return UserPassword(QStringLiteral("赠单消费"), QStringLiteral("请选择用户，并在下面输入密码！需要有管理员权限才能赠单！"));
    case 12: {
      InputLayout l = Prompting(QStringLiteral("输入框"), QStringLiteral("请选择字体"));
      l.textBox = false;
      l.list = Src::FontSizes;
      return l;
    }
    case 13: {
      InputLayout l = TextEntry(QStringLiteral("输入框"), QStringLiteral("请输入数据"));
      l.textFromMessage = true;
      return l;
    }
    case 14:
      return Ticks(QStringLiteral("隐藏下拉订单列表"), QStringLiteral("选择不想显示的订单形式"), Src::HideableKinds);
    case 15:
      return Ticks(QStringLiteral("设置校验字段"), QStringLiteral("请设置需要校验的字段"), Src::GridFields);
    case 16: {
      InputLayout l = ValueChoice(QStringLiteral("请输入评审意见"), Src::ValueList, QStringLiteral("AuthCont"));
      // OpinionIndex holds the rule that turns the message into the entry to select.
      l.preselectMessage = true;
      return l;
    }
    case 17:
      return ValueChoice(QStringLiteral("请选择供应商"), Src::Vendors);
    case 18:
      return ValueChoice(QStringLiteral("请选择领料人"), Src::ValueList, QStringLiteral("empman"));
    case 19:
      return Ticks(QStringLiteral("设置保密字段"),
                   QStringLiteral("管理员将不受此保密字段限制，一般操作员只能查看自己录入资料的详细信息，而不能查看他人录"
                                  "入资料的保密字段信息"),
                   Src::GridFields);
    case 20:
      return Ticks(QStringLiteral("设置严管字段"),
                   QStringLiteral("管理员将不受此严管字段限制，一般操作员只能在新增的时候录入严管字段的信息，无法修改严管"
                                  "字段信息"),
                   Src::GridFields);
    case 21:
      return ValueChoice(QStringLiteral("请选择审核流程"), Src::Flows);
    case 22:
      return ValueChoice(QStringLiteral("请选择权限模板"), Src::PermTemplates);
    default:
      return InputLayout{};  // 1, 8 and any other number: as designed
  }
}

qint64 LeadingWhole(const QString& text) {
  return core::Decimal::LeadingNumber(text).toInt64();
}

// The key ends at the first "|", so a caption may contain the separator but a key may not:
// "Code|Bill|No" gives "Code".
QString FieldKeyOf(const QString& entry) { return entry.section(QLatin1Char('|'), 0, 0); }

// The grid type is part of the name, so each grid keeps its own choice; type 204 uses
// "dlgInputcmbField204".
QString FieldChoiceSetting(int gridType) { return QStringLiteral("dlgInputcmbField") + QString::number(gridType); }

std::optional<int> RememberedField(int gridType, int count) {
  const QVariant v = core::mdlReg::ReadAppSetting(FieldChoiceSetting(gridType), 0);
  bool ok = false;
  const int index = v.toInt(&ok);
  // The list may have become shorter since the index was stored: 7 kept for a list of 5 gives
  // nullopt. So does an empty list, as even the default 0 lies outside it.
  if (!ok || index < 0 || index >= count) return std::nullopt;
  return index;
}

void RememberField(int gridType, int index) { core::mdlReg::WriteAppSetting(FieldChoiceSetting(gridType), index); }

int OpinionIndex(const QList<InputItem>& items, const QString& message) {
  if (items.isEmpty()) return -1;
  // The search goes on after a match, so the last one wins: entries A, B, A with message A give 2.
  // Starting at 0 makes the first entry the answer when nothing matches.
  int found = 0;
  if (!message.isEmpty())
    for (int i = 0; i < items.size(); ++i)
      if (items[i].text == message) found = i;
  return found;
}

bool KeyListed(const QString& keys, const QString& key) {
  // Both sides are wrapped in separators so that only whole keys match: "|Code|" does not occur in
  // "|BillCode|Name|". The comparison is case-sensitive.
  return (QLatin1Char('|') + keys + QLatin1Char('|')).contains(QLatin1Char('|') + key + QLatin1Char('|'));
}

std::optional<QList<InputItem>> LoadUsers(core::DbTool& db) {
  // Rows with ParentID 0 are left out. LoadPermTemplates reads the same table but goes by IsTemp
  // alone.
  return Query(db, QStringLiteral("LoadUsers"),
               QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"), QStringLiteral("Name"));
}

std::optional<QList<InputItem>> LoadHideableKinds(core::DbTool& sysDb) {
  const core::RecordsetPtr rs = sysDb.OpenRecordset(QStringLiteral("Select * From OrderList  Order By SoftID,ID"));
  if (!rs) {
    kInputModesLog.Error(QStringLiteral("LoadHideableKinds"), sysDb.LastError());
    return std::nullopt;
  }
  // Query would leave every entry unticked, so the rows are read here. Any IsHide other than 0
  // counts as hidden, and the ID stored with the entry is what SaveHiddenKinds updates by.
  QList<InputItem> out;
  for (; !rs->Eof(); rs->MoveNext())
    out.append({rs->Text(QStringLiteral("Name")), rs->Int(QStringLiteral("ID")), rs->Int(QStringLiteral("IsHide")) != 0});
  return out;
}

std::optional<QList<InputItem>> LoadGridFields(core::DbTool& sysDb, int gridType, const QString& keys, bool inOrder) {
  QString sql = QStringLiteral("Select * From GridDisp  Where GridType=?");
  // Without inOrder the rows come in whatever order the database returns them.
  if (inOrder) sql += QStringLiteral(" Order By OrderNo");
  const core::RecordsetPtr rs = sysDb.OpenRecordset(sql, {gridType});
  if (!rs) {
    kInputModesLog.Error(QStringLiteral("LoadGridFields"), sysDb.LastError());
    return std::nullopt;
  }
  QList<InputItem> out;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString key = rs->Text(QStringLiteral("Key"));
    // Key and caption share one text, from which FieldKeyOf gets the key back. The test for empty
    // keys matters for a row whose key is empty: KeyListed would find "||" in "||" and tick it.
    out.append({key + QLatin1Char('|') + rs->Text(QStringLiteral("Caption")), rs->Int(QStringLiteral("ID")),
                !keys.isEmpty() && KeyListed(keys, key)});
  }
  return out;
}

std::optional<QList<InputItem>> LoadVendors(core::DbTool& db) {
  return Query(db, QStringLiteral("LoadVendors"), QStringLiteral("Select ID, Code,Name From Pub_Vender   Order By OrderNo"),
               QStringLiteral("Name"));
}

std::optional<QList<InputItem>> LoadStartableFlows(core::DbTool& db, int kind, const QString& userName) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From v_OA_FlowList Where DBID=? Order By StepS, ID"), {kind});
  if (!rs) {
    kInputModesLog.Error(QStringLiteral("LoadStartableFlows"), db.LastError());
    return std::nullopt;
  }
  // The permission is tested row by row, since UserListPerm holds a whole list in one text. A user
  // admitted to no flow gets an empty list, not nullopt.
  QList<InputItem> out;
  for (; !rs->Eof(); rs->MoveNext())
    if (records::NameListAdmits(rs->Text(QStringLiteral("UserListPerm")), userName))
      out.append({rs->Text(QStringLiteral("Name")), rs->Int(QStringLiteral("ID")), false});
  return out;
}

std::optional<QList<InputItem>> LoadPermTemplates(core::DbTool& db) {
  return Query(db, QStringLiteral("LoadPermTemplates"), QStringLiteral("Select * From Sys_Users Where IsTemp=1"),
               QStringLiteral("Name"));
}

std::optional<QList<InputItem>> LoadGroupRows(core::DbTool& db, const QString& table) {
  // A table name cannot be bound and is joined to the statement, so only a plain identifier gets
  // through. The table also needs the ID and Name columns that Items reads.
  if (!core::DbTool::IsValidIdentifier(table)) {
    kInputModesLog.Error(QStringLiteral("LoadGroupRows"), table, QStringLiteral("无效的表名"));
    return std::nullopt;
  }
  return Query(db, QStringLiteral("LoadGroupRows"), QStringLiteral("Select * From ") + table, QStringLiteral("Name"));
}

bool SaveHiddenKinds(core::DbTool& sysDb, const QList<InputItem>& kinds) {
  core::ScopedTransaction tx(sysDb);
  // The flag carries the first failure on: if the transaction did not start no update runs, and a
  // failed update ends the loop before the commit. An empty list still commits and answers true.
  bool ok = tx.ok();
  for (const InputItem& k : kinds) {
    if (!ok) break;
    ok = sysDb.Execute(QStringLiteral("Update OrderList Set IsHide=? Where ID=?"), {k.ticked ? 1 : 0, k.data});
  }
  if (ok) ok = tx.Commit();
  if (!ok) kInputModesLog.Error(QStringLiteral("SetOrderList"), sysDb.LastError());
  return ok;
}

}  // namespace finder
