/*
 * Fills combo boxes from queries or dictionaries and answers focus and Enter on the fields of a
 * form. On focus the field's base name selects the source: queries run through LoadComboListBySql
 * and FillComboFromRs, dictionaries through LoadDictionary. The item's IsLoadList flag keeps a
 * list from being loaded twice, which matters because the query fillers append. Area lists come
 * from the system database; people, customers and vendors come from the account database, where
 * Enter also looks up employees and vendors.
 */
#include "fields/ui/mdlControlCombo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "fields/ControlLog.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "fields/ui/ItemComboTarget.h"
#include "grid/ui/mdlGridExPop.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/ScopeFilters.h"
#include "params/ValueLists.h"

namespace fields::mdlControl {

namespace {

// Text that parses as a whole number is taken as a position: "1" reads the second column, "Name"
// the column of that name. A column whose name is itself a number can therefore be reached by
// position only.
QString TextAt(const core::Recordset& rs, const QString& textField) {
  bool isPosition = false;
  const int position = textField.toInt(&isPosition);
  if (isPosition) return rs.Text(rs.FieldName(position));
  return rs.Text(textField);
}

// The data-scope condition of a grouped table, " 1=1" when the user sees all.
QString ScopeOf(const QString& groupTable) {
  // The result is placed directly after "Where" or "And", so it must not be empty or the statement
  // would break.
  const QString where = params::mdlSystem::GetGroupPermWhere(groupTable, QStringLiteral("GroupID"), 0, 0);
  return where.isEmpty() ? QStringLiteral(" 1=1") : where;
}

// The comparison is exact, including case; callers pass a lower-case name.
bool NameIn(const QString& base, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (base == QLatin1String(n)) return true;
  return false;
}

void LoadDictionary(QComboBox* combo, const QString& code, int gridType) {
  ItemComboTarget target(combo);
  params::mdlSystem::LoadCmbList(&target, code, true, gridType);
}

// The pick lists show the first 50 records by code.
const QString kByCode = QStringLiteral(" Order By Code");

// The empty key makes SelectRememberedIndex derive one from the form and combo names; it is
// dropped afterwards. Rows are appended, so a caller that reloads must clear the combo first.
void LoadFromAccountSet(const ControlItems& items, QComboBox* combo, const QString& sql, bool remembered) {
  QString key;
  LoadComboListBySql(combo, items.AccountDb(), sql, QStringLiteral("Name"), key, remembered);
}

void EnableFields(ControlItems& items, bool enabled) {
  // Either field may be absent from the form and is then skipped.
  for (const char* name : {"pwd", "pwdex"})
    if (ControlItem* f = items.GetItem(QString::fromLatin1(name))) f->SetEnabled(enabled);
}

}  // namespace

// The member discount types follow the card type chosen on the form.
void LoadDiscountTypes(ControlItems& items, ControlItem* item) {
  // `item` must have a combo box, which CtrlItems_GotFocus checks before calling. Without a card
  // type combo on the form nothing is changed.
  ControlItem* cardType = items.GetItem(QStringLiteral("memcardtype"));
  if (!cardType || !cardType->cmbBox) return;
  const QString kind = cardType->cmbBox->currentText();
  QString sql;
  if (kind == QStringLiteral("折扣卡")) {
    item->cmbBox->clear();
    item->SetEnabled(false);
    EnableFields(items, false);
    return;
  }
  if (kind == QStringLiteral("储值卡")) sql = QStringLiteral("Select * From Mem_YHType Where YHType<>3 Order By OrderNo");
  else if (kind == QStringLiteral("计次卡")) sql = QStringLiteral("Select * From Mem_YHType Where YHType=3 Order By OrderNo");
  else return;
  // Cleared only once the card kind is known, so an unknown kind keeps its list. Without the
  // clearing, the entries would double, since this runs on each focus.
  item->cmbBox->clear();
  item->SetEnabled(true);
  LoadFromAccountSet(items, item->cmbBox, sql, true);
  EnableFields(items, true);
}

namespace {

// The control the code pop-up opens under: the field's combo, else its text box.
QWidget* Anchor(const ControlItem* item) {
  if (item->cmbBox) return item->cmbBox.data();
  return item->txtBox.data();
}

// The key is posted, not sent, so it is handled after the current key handler has returned. The
// event queue takes ownership of the event, which is why it is created with new.
void SendTab(ControlItem* item) {
  if (QWidget* w = item->mCtrl)
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

}  // namespace

QString GetBaseFieldName(const QString& fieldName) { return params::BaseFieldName(fieldName); }

bool LoadComboListByTable(QComboBox* combo, core::DbTool* db, const QString& table, const QString& textField,
                          QString& key, bool selectRemembered) {
  return LoadComboListBySql(combo, db, QStringLiteral("Select * From ") + table + QStringLiteral(" Order By OrderNo"),
                            textField, key, selectRemembered);
}

bool LoadComboListBySql(QComboBox* combo, core::DbTool* db, const QString& sql, const QString& textField,
                        QString& key, bool selectRemembered, const QVariantList& params) {
  // A missing database takes the same path as a failed query and is logged with its own text.
  const core::RecordsetPtr rs = db ? db->OpenRecordset(sql, params) : nullptr;
  if (!rs) {
    ControlLog().Error(QStringLiteral("LoadComboListBySql"),
                                 textField + QLatin1Char('|') + sql,
                                 db ? db->LastError() : QStringLiteral("no database"));
    return false;
  }
  // Returns before the remembered choice is applied, so an empty `key` also stays empty. No rows
  // is still a success.
  if (rs->RecordCount() == 0) return true;
  if (combo) FillComboFromRs(combo, *rs, textField, key, selectRemembered);
  return true;
}

void FillComboFromRs(QComboBox* combo, core::Recordset& rs, const QString& textField, QString& key,
                     bool selectRemembered) {
  if (!combo) return;
  for (; !rs.Eof(); rs.MoveNext())
    AppendComboItem(combo, TextAt(rs, textField), params::WholeNumber(rs.Field(QStringLiteral("ID"))));
  if (selectRemembered) SelectRememberedIndex(combo, key);
}

void SelectRememberedIndex(QComboBox* combo, QString& key) {
  if (!combo) return;
  if (key.isEmpty()) {
    const QWidget* form = combo->window();
    // The derived key goes back to the caller by reference, so the choice can be saved under the
    // same name. A form "frmA" with a combo "cmbB" gives "frmAcmbB".
    key = (form ? form->objectName() : QString()) + combo->objectName();
  }
  // A missing or negative setting becomes 0, the first entry.
  const qint64 remembered = qMax<qint64>(0, params::WholeNumber(core::mdlReg::ReadAppSetting(key, 0)));
  if (combo->count() == 0) return;
  // With 7 remembered and 5 entries, min(7, 4) chooses index 4.
  combo->setCurrentIndex(int(qMin<qint64>(remembered, combo->count() - 1)));
}

void CtrlItems_GotFocus(ControlItems& items, ControlItem* item, int gridType) {
  if (!item || item->ControlType != ctComboBox || !item->cmbBox) return;
  QComboBox* combo = item->cmbBox;
  const QString oldText = item->Text();
  // Lower-cased again after the mapping, because the comparisons below are case-sensitive.
  const QString base = GetBaseFieldName(item->FieldName.toLower()).toLower();

  // Tested before IsLoadList because these types depend on the card type, which may have changed
  // since the last focus.
  if (base == QLatin1String("yhtype")) {
    LoadDiscountTypes(items, item);
    return;
  }
  // No list is loaded for this field here, and its IsLoadList flag is left alone.
  if (base == QLatin1String("corpcity")) return;
  if (item->IsLoadList) return;

  bool keepText = true;
  if (base == QLatin1String("corpcountry")) {
    QString key;
    LoadComboListBySql(combo, items.SystemDb(), QStringLiteral("Select * From AreaGroup Where ParentID=0 Order By OrderNo"),
                       QStringLiteral("Name"), key, false);
  } else if (NameIn(base, {"corpprovince", "jiguan"})) {
    QString key;
    LoadComboListBySql(combo, items.SystemDb(), QStringLiteral("Select * From AreaGroup Where ParentID=1 Order By OrderNo"),
                       QStringLiteral("Name"), key, false);
  } else if (NameIn(base, {"corptype", "corpkind"})) {
    LoadDictionary(combo, QStringLiteral("CorpKind"), 0);
  } else if (NameIn(base, {"primarybusiness", "trade", "corpindustry"})) {
    LoadDictionary(combo, QStringLiteral("trade"), 0);
  } else if (base == QLatin1String("nation")) {
    LoadDictionary(combo, QStringLiteral("nation"), 0);
  } else if (NameIn(base, {"empman", "reqman", "pzempman", "oldempman", "newempman"})) {
    LoadFromAccountSet(items, combo, QStringLiteral("Select Top 50 * From RS_Employee Where  1=1") + kByCode, true);
  } else if (NameIn(base, {"customer", "j_corpname"})) {
    // The group scope applies to the customer table only; members are listed without it.
    const bool members = params::gMemberAsCustomer == 1;
    LoadFromAccountSet(items, combo,
                       QStringLiteral("Select Top 50 * From ") + (members ? QStringLiteral("Member") : QStringLiteral("Pub_Customer")) +
                           QStringLiteral(" Where ") + (members ? QStringLiteral(" 1=1") : ScopeOf(QStringLiteral("Pub_CusGroup"))) +
                           kByCode,
                       false);
  } else if (NameIn(base, {"vender", "y_corpname"})) {
    LoadFromAccountSet(items, combo,
                       QStringLiteral("Select Top 50 * From Pub_Vender Where ") + ScopeOf(QStringLiteral("Pub_VenGroup")) +
                           kByCode,
                       false);
  } else if (base == QLatin1String("dbid")) {
    // The dictionary is asked for by the field's own name, not its base name, and the old text is
    // not put back, so what loading leaves in the combo stands.
    LoadDictionary(combo, item->FieldName, 0);
    keepText = false;
  } else {
    // The other dictionary calls pass 0; only this fallback uses the window's `gridType`.
    LoadDictionary(combo, base, gridType);
  }
  item->IsLoadList = true;
  // Filling can change the shown text, so the text from before the focus is put back; merely
  // entering the field should not alter its value.
  if (keepText) item->SetText(oldText);
}

// Works in two look-ups: the first matches what was typed, within the user's data scope, and the
// second fetches the row by code. For a vendor `code` first holds the typed name and is replaced
// by the found row's code, so a name whose row has code "V01" is looked up again as "V01".
void CtrlItems_KeyPress(ControlItems& items, ControlItem* item, int keyCode) {
  core::DbTool* const accountDb = items.AccountDb();
  if (keyCode != 13 || !item || !accountDb) return;
  if (item->ControlType != ctTextBox && item->ControlType != ctComboBox && item->ControlType != ctDTPicker) return;
  const QString field = item->FieldName.toLower();
  const bool staff = field == QLatin1String("empman");
  const bool vendor = field == QLatin1String("vender") || field == QLatin1String("skcorp");
  if (!staff && !vendor) return;

  core::DbTool& db = *accountDb;
  const QString table = staff ? QStringLiteral("RS_Employee") : QStringLiteral("Pub_Vender");
  const QString condition = ScopeOf(staff ? QStringLiteral("RS_EmpGroup") : QStringLiteral("Pub_VenGroup"));
  QString code = item->Text();
  // Staff are entered by code, vendors by name.
  const QString first = QStringLiteral("Select * From ") + table +
                        (staff ? QStringLiteral(" Where Code=? And ") : QStringLiteral(" Where Name=? And ")) + condition;
  const core::RecordsetPtr found = db.OpenRecordset(first, {code});
  if (!found) return;
  if (found->Eof()) {
    QString name;
    // Leaving the pop-up without a choice ends here, with text and bank fields unchanged. After a
    // choice, `name` goes into the control and the look-up below uses `code` as the call left it.
    if (!grid::mdlGridEx::ShowPopCodeListByTextBoxEx(Anchor(item), code, table, name, condition)) return;
    item->SetText(name);
  } else if (vendor) {
    // The vendor named: its code finds its bank details below.
    code = found->Text(QStringLiteral("Code"));
  }
  const core::RecordsetPtr byCode = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=?"), {code});
  if (!byCode) return;
  if (byCode->Eof()) SendTab(item);
  // If the code matched no row, the callee sees the end of the row set and leaves the bank fields
  // alone.
  if (vendor) FillVendorBankCtrls(GetBaseFieldName(field).toLower(), items, byCode.get());
}

void FillVendorBankCtrls(const QString& baseFieldName, ControlItems& items, core::Recordset* vendor) {
  if (baseFieldName != QLatin1String("vender") && baseFieldName != QLatin1String("skcorp")) return;
  if (!vendor || vendor->Eof() || vendor->Bof()) return;
  // CorpBankName goes to both SKBankName and CusText1. Fields the form lacks are skipped, so a
  // form may carry either.
  const struct {
    const char* field;
    const char* column;
  } bank[] = {{"SKCode", "CorpBankNumber"}, {"SKBankName", "CorpBankName"}, {"CusText1", "CorpBankName"}};
  for (const auto& b : bank)
    if (ControlItem* f = items.GetItem(QString::fromLatin1(b.field))) f->SetText(vendor->Text(QString::fromLatin1(b.column)));
}

}  // namespace fields::mdlControl
