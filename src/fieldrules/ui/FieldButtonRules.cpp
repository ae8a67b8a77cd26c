/*
 * Decides what the button beside a field opens: a record list, the goods picker, a group tree or a
 * dictionary dialog. RegisterFieldButtonRules binds handlers to field names and registers
 * GenericRule under the empty name as the fallback. Lists and trees receive the owning window as a
 * PickerTarget to take the pick, whereas the modal dictionaries are read here after they close and
 * their value is written to the field. The owner is found by walking up from the form at each
 * click, so nothing is cached between clicks except the list id in a field's tag.
 */
#include "fieldrules/ui/FieldButtonRules.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include "catalogue/ui/frmGoods.h"
#include "core/db/DbTool.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "fieldrules/ClickRules.h"
#include "fieldrules/LookupFills.h"
#include "fieldrules/ui/ControlFields.h"
#include "fields/PickerTarget.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ItemComboTarget.h"
#include "grid/ui/FlexGrid.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/ValueLists.h"
#include "records/ListPickers.h"
#include "records/ui/dlgTree.h"
#include "shell/WinCmdTarget.h"
#include "shell/ui/frmMain.h"

namespace fieldrules::ui {

namespace {

// The window that owns the form, where pickers hand their pick.
fields::PickerTarget* CallerOf(const fields::ControlItems& items) {
  // Starts at the form itself and takes the nearest ancestor that accepts picks, so a form inside
  // a larger window still finds its owner.
  for (QObject* o = items.mForm.data(); o; o = o->parent())
    if (auto* caller = dynamic_cast<fields::PickerTarget*>(o)) return caller;
  return nullptr;
}

QWidget* OwnerOf(const fields::ControlItems& items) { return items.mForm ? items.mForm->window() : nullptr; }

// Dictionaries open over the main window, like the dictionary command.
QWidget* DialogParentOf(const fields::ControlItems& items) {
  // Before a main window exists, the form's own window serves as parent.
  if (QWidget* main = shell::frmMain::Instance()) return main;
  return OwnerOf(items);
}

// The permission id of a list window owning the form; 0 elsewhere.
int MsgIdOf(const fields::ControlItems& items) {
  for (QObject* o = items.mForm.data(); o; o = o->parent())
    if (auto* list = dynamic_cast<shell::DocumentWindow*>(o)) return list->GetMsgID();
  return 0;
}

// The input control beside the button: the first item of the field.
fields::ControlItem& FieldOf(fields::ControlItems& items, fields::ControlItem& clicked) {
  fields::ControlItem* field = items.GetItem(clicked.FieldName);
  // Falls back to the clicked item itself, so callers get a valid reference and need no null
  // check.
  return field ? *field : clicked;
}

QString LabelCaption(const fields::ControlItems& items, const char* field) {
  const fields::ControlItem* label = items.GetLableItem(QLatin1String(field));
  // The label's control may be missing or not be a QLabel; both cases give an empty caption.
  const auto* caption = label ? qobject_cast<const QLabel*>(label->mCtrl.data()) : nullptr;
  return caption ? caption->text() : QString();
}

void OpenList(fields::ControlItems& items, const records::ListPick& pick) {
  // Without an owner to take the pick, no list is opened.
  if (fields::PickerTarget* caller = CallerOf(items)) records::OpenListPicker(OwnerOf(items), *caller, pick);
}

void ReloadList(core::DbTool* db, fields::ControlItem& field, const QString& fieldName) {
  // Cleared before the early return, so that even without a combo or database the list counts as
  // not loaded.
  field.IsLoadList = false;
  if (!field.cmbBox || !db) return;
  fields::ItemComboTarget target(field.cmbBox);
  params::mdlSystem::LoadCmbList(*db, &target, fieldName, true, 0);
}

// Checked also lets certain lists open read-only or as a tree; Value skips those settings as well
// as the code fields.
enum class DictionaryPick {
  Value,    // the chosen value's name goes into the field
  Checked,  // the same, after the pick's code fields accepted it
};

// The dictionary of the field's value list as a picker.
void PickFromDictionary(fields::ControlItems& items, fields::ControlItem& clicked, DictionaryPick kind) {
  // Finds the field's list id, shows the dictionary modally and writes the pick back. A tree pick
  // and a grid pick end differently: the tree returns the node's name at once, while the grid path
  // first reloads the combo and may update the code fields.
  core::DbTool* const db = items.AccountDb();
  if (!db) return;
  fields::ControlItem& field = FieldOf(items, clicked);
  const QString fieldName = clicked.FieldName;
  // The tag caches the list id. Only at 0 is it looked up by field name and stored, so later
  // clicks skip the search.
  int listId = int(params::WholeNumber(field.Tag()));
  if (listId == 0) {
    listId = params::mdlSystem::GetTypeListID(*db, fieldName);
    field.SetTag(listId);
  }
  // The operator declined to create the field's list: there is nothing to pick from.
  if (listId == 0) return;
  dictionaries::ui::dlgTypeSet d(DialogParentOf(items));
  // The dialog takes its list as a key made of the id and the letter K: list 197 becomes "197K".
  d.Init(QString::number(listId) + QLatin1Char('K'), db, QStringLiteral("Pub_TypeDetail"), false);
  if (kind == DictionaryPick::Checked) {
    if (listId == 197 || listId == 227) d.SetReadMode();
    const QString name = fieldName.toLower();
    if (name == QLatin1String("address") || name == QLatin1String("lbsubject")) d.SetGridShowTree(1);
  }
  d.SetParentInfo(OwnerOf(items));
  core::Modal::Exec(d);
  // Any result other than 1 means nothing was picked, and the field stays unchanged.
  if (d.ModalResult != 1) return;
  // Asks the dialog, not the field name, whether a tree was shown. An empty node text leaves the
  // field alone.
  if (d.GetGridShowTree() == 1) {
    const QString node = d.ChosenText();
    if (!node.isEmpty()) field.SetText(SubjectNodeName(node));
    return;
  }
  // The user may have edited entries in the dialog, so the combo is refilled before the name is
  // set; in the other order the refill could displace the new text.
  ReloadList(db, field, fieldName);
  // The dialog is closed but still alive in this scope, so its grid and current row can be read.
  grid::FlexGrid* grid = d.grdPage();
  const int row = grid->Row();
  const QString name = grid->TextMatrix(row, grid->ColIndex(QStringLiteral("Name")));
  if (kind == DictionaryPick::Checked) {
    const qint64 id = params::WholeNumber(grid->TextMatrix(row, grid->ColIndex(QStringLiteral("ID"))));
    ControlFields form(items);
    // Runs before the name is written: if the code fields refuse the pick, the field keeps its old
    // text.
    if (!UpdateCtrlCodeByName(*db, form, fieldName, id)) return;
  }
  field.SetText(name);
}

void GenericRule(fields::ControlItems& items, fields::ControlItem& clicked) {
  PickFromDictionary(items, clicked, DictionaryPick::Checked);
}

// Opens the subject table directly under the fixed key 191K, always as a tree. There is no list id
// in the tag and no combo to reload, so only the node's name is taken.
void SubjectRule(fields::ControlItems& items, fields::ControlItem& clicked) {
  core::DbTool* const db = items.AccountDb();
  if (!db) return;
  dictionaries::ui::dlgTypeSet d(DialogParentOf(items));
  d.Init(QStringLiteral("191K"), db, QStringLiteral("CW_SubjectNew"), false);
  d.SetGridShowTree(1);
  d.SetParentInfo(OwnerOf(items));
  core::Modal::Exec(d);
  if (d.ModalResult != 1) return;
  const QString node = d.ChosenText();
  if (!node.isEmpty()) FieldOf(items, clicked).SetText(SubjectNodeName(node));
}

void DepartmentRule(fields::ControlItems& items, fields::ControlItem& clicked) {
  core::DbTool* const db = items.AccountDb();
  fields::PickerTarget* caller = CallerOf(items);
  // The group tree needs the setting, an owner for the pick and a database. If one is missing, the
  // ordinary dictionary opens; GenericRule then deals with a missing database itself.
  if (params::gUseSysUGruopDept != 1 || !caller || !db) {
    GenericRule(items, clicked);
    return;
  }
  fields::ControlItem& field = FieldOf(items, clicked);
  qint64 group = 0;
  if (QComboBox* combo = field.cmbBox) {
    const QString text = combo->currentText();
    // An index below 0 may just mean that the list was not loaded yet, so it is loaded before the
    // text is searched. The text was saved beforehand because loading can change it.
    if (combo->currentIndex() < 0) {
      fields::ItemComboTarget target(combo);
      params::mdlSystem::LoadCmbList(*db, &target, QStringLiteral("department"), true, 0);
    }
    // An exact match is selected so that its entry id can preselect the group in the tree. Without
    // a match findText gives -1, and the group becomes 0.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    group = ChosenEntryId(field);
  }
  records::ui::PickTreeNode(OwnerOf(items), *caller, *db, MsgIdOf(items), group,
                            QStringLiteral("Sys_UGroup"), 0);
}

}  // namespace

QString SubjectNodeName(const QString& nodeText) {
  // Only the first bar splits: "1001|Cash" gives "Cash", "1|A|B" gives "A|B", and a text without a
  // bar is returned whole.
  const qsizetype bar = nodeText.indexOf(QLatin1Char('|'));
  return bar < 0 ? nodeText : nodeText.mid(bar + 1);
}

void RegisterFieldButtonRules() {
  // The rule is taken by value, so one handler such as vender can be passed for several keys and
  // each registration owns its copy.
  const auto button = [](const char* key, ClickRule rule) {
    RegisterClickRule(ClickKind::Button, QLatin1String(key), std::move(rule));
  };
  button("customer", [](fields::ControlItems& items, fields::ControlItem&) {
    // The setting and the caption are read when the button is clicked, not at registration, so
    // later changes to them take effect.
    OpenList(items, records::PickCustomer(params::gMemberAsCustomer == 1, 0, LabelCaption(items, "customer")));
  });
  const ClickRule vender = [](fields::ControlItems& items, fields::ControlItem&) {
    OpenList(items, records::PickVender(0, LabelCaption(items, "vender")));
  };
  button("vender", vender);
  button("y_corpname", vender);
  button("j_corpname", [](fields::ControlItems& items, fields::ControlItem&) {
    OpenList(items, records::PickCustomer(params::gMemberAsCustomer == 1, 0, {}));
  });
  button("clcode", [](fields::ControlItems& items, fields::ControlItem&) {
    // The goods picker bypasses OpenList and so makes its own check for an owner.
    if (fields::PickerTarget* caller = CallerOf(items)) catalogue::ui::ShowGoodsPicker(*caller, nullptr, true, true);
  });
  // These two fields take the chosen name as it is, without the code field update that GenericRule
  // makes.
  const ClickRule dictValue = [](fields::ControlItems& items, fields::ControlItem& clicked) {
    PickFromDictionary(items, clicked, DictionaryPick::Value);
  };
  button("htcode", dictValue);
  button("projname", dictValue);
  button("xmname", [](fields::ControlItems& items, fields::ControlItem&) { OpenList(items, records::PickFromList4139()); });
  const ClickRule archive = [](fields::ControlItems& items, fields::ControlItem&) {
    OpenList(items, records::PickFromList4018());
  };
  button("zlcode", archive);
  button("zlname", archive);
  const ClickRule staff = [](fields::ControlItems& items, fields::ControlItem&) {
    OpenList(items, records::PickEmployee(0));
  };
  button("empman", staff);
  button("userlistsee", staff);
  button("subname", SubjectRule);
  button("department", DepartmentRule);
  // Every other button.
  RegisterClickRule(ClickKind::Button, QString(), GenericRule);
}

}  // namespace fieldrules::ui
