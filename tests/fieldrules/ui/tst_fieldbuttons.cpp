// The "..." buttons of form fields: each list button asks for its own list
// and hands the pick to the window owning the form; the dictionary buttons
// write the chosen value themselves (a department its code too, a seal that
// is lent out is refused with its message), a subject its name after the
// code, and a department opens the user-group tree when departments are
// user groups. A cancelled picker changes nothing.

#include <QComboBox>
#include <QtTest>

#include <QApplication>

#include "catalogue/ui/frmGoods.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fieldrules/ui/FieldButtonRules.h"
#include "fields/CtrlType.h"
#include "fields/PickerTarget.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "goods/clsMtl.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "records/ListPickers.h"
#include "records/ui/dlgTree.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

namespace {

// Presses the command buttons of a hand-built form and follows each pick to where it lands. A
// press goes through CtrlItems_Click to the field's rule, which asks the list opener, opens a
// dialog that a script answers, or shows the goods window. The pick then ends either in the form's
// own fields or in OwnerForm, which just records it. Dialog scripts have to be set before the
// press that opens the dialog. The list opener and the department switch are global, so cleanup
// resets them after each test.
struct Pick {
  QString code, text;
  qint64 id = 0;
};

// A window owning a form, taking picks as the record editor does.
class OwnerForm : public QWidget, public fields::PickerTarget {
 public:
  // Records the pick and writes no field, so text that a test finds in a field was put there by
  // the button's rule and not by the owner.
  fields::PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override {
    picks.push_back({code, text, id});
    return fields::PickAnswer::Done;
  }
  // Copies the code out and keeps no reference to line, which belongs to the caller.
  fields::PickAnswer SetMtl(goods::clsMtl& line) override {
    goodsCodes << line.Code;
    return fields::PickAnswer::Done;
  }
  std::vector<Pick> picks;
  QStringList goodsCodes;
};

struct ButtonForm {
  // Declared first because frame is created as its child; Qt deletes frame along with it.
  OwnerForm owner;
  QWidget* frame = new QWidget(&owner);
  fields::ControlItems items;
  ButtonForm() {
    // The owner is passed as the form itself. That is how a rule reaches the PickerTarget: the
    // list test expects caller and owner to be this very object.
    items.SetForm(&owner, frame);
    // Two fields get a label, whose caption the list request should carry. Y_CorpName and
    // J_CorpName have none of their own, which the expected rows rely on.
    add(fields::ctLabel, "Customer", "往来客户");
    add(fields::ctLabel, "Vender", "供货单位");
    // YZCode and DeptCode get a box but no button below: they are filled as a side effect of
    // picking a seal or a department.
    for (const char* f : {"Customer", "Vender", "Y_CorpName", "J_CorpName", "XMName", "ZLName", "WXMan", "UserListSee",
                          "HTCode", "SubName", "YZName", "YZCode", "DeptCode", "CLCode"})
      add(fields::ctTextBox, f);
    qobject_cast<QComboBox*>(add(fields::ctComboBox, "Department"))->setEditable(true);
    for (const char* f : {"Customer", "Vender", "Y_CorpName", "J_CorpName", "XMName", "ZLName", "WXMan", "UserListSee",
                          "HTCode", "SubName", "YZName", "Department", "CLCode"})
      add(fields::ctCommandButton, f, "...");
  }
  // Without a caption the field name is shown. Captions go through fromUtf8 because they hold
  // Chinese text, which QLatin1String would split into one character per byte.
  QWidget* add(int type, const char* field, const char* caption = nullptr) {
    return items.AddCtrl(type, QLatin1String(field), caption ? QString::fromUtf8(caption) : QLatin1String(field), 0, 0,
                         1200, 300, 0, 0, 0, 0);
  }
  fields::ControlItem* item(const char* f) { return items.GetItem(QLatin1String(f)); }
  QString text(const char* f) { return item(f)->Text(); }
  // A field's label, input and button share one FieldName, so the control type is compared as
  // well. If no button matches, QFAIL marks the test failed but leaves just this helper, and the
  // calling test goes on.
  void press(const char* f) {
    for (const auto& it : items)
      if (it->ControlType == fields::ctCommandButton && it->FieldName == QLatin1String(f)) {
        fieldrules::ui::CtrlItems_Click(items, *it);
        return;
      }
    QFAIL(f);
  }
};

struct ListRequest {
  QWidget* owner = nullptr;
  fields::PickerTarget* caller = nullptr;
  records::ListPick pick;
};

// The dictionary's row of that name chosen and taken.
void ChooseInDictionary(QDialog& d, const QString& name) {
  // static_cast does no check at run time, so d has to be a dlgTypeSet; the scripts that call this
  // are set under that dialog name.
  auto& set = static_cast<dictionaries::ui::dlgTypeSet&>(d);
  grid::FlexGrid& g = *set.grdPage();
  const int row = g.FindRow(name, g.ColIndex(QStringLiteral("Name")));
  // A name that is not listed ends the helper here, before a wrong row could be taken, and the
  // failure shows the name.
  QVERIFY2(row > 0, qPrintable(name));
  // The row is made current first, because Select takes the current row.
  g.setRow(row);
  set.ToolCommand(QStringLiteral("Select"));
}

}  // namespace

// QtTest keeps table values in a QVariant-like store, so the type has to be declared before
// addColumn and QFETCH use it, and outside any namespace.
Q_DECLARE_METATYPE(records::ListPick)

class TestFieldButtons : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { fieldrules::ui::RegisterFieldButtonRules(); }
  // Runs after each data row, also when a check failed. The opener captures locals of the list
  // test by reference and must not be called once they are gone; a department switch left at 1
  // would send the next Department press to the tree instead of the dictionary.
  void cleanup() {
    records::SetListPickerOpener(nullptr);
    params::gUseSysUGruopDept = 0;
  }
  void listButtonsAskForTheirList_data();
  void listButtonsAskForTheirList();
  void subjectNodeName_data();
  void subjectNodeName();
  void dictionaryButtonsWriteTheChosenValue_data() { testsupport::AddEngineRows(); }
  void dictionaryButtonsWriteTheChosenValue();
  void departmentButtonOpensTheGroupTree_data() { testsupport::AddEngineRows(); }
  void departmentButtonOpensTheGroupTree();
  void goodsButtonOpensTheCatalogueAsPicker_data() { testsupport::AddEngineRows(); }
  void goodsButtonOpensTheCatalogueAsPicker();
};

void TestFieldButtons::listButtonsAskForTheirList_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<records::ListPick>("expected");
  QTest::newRow("customer, captioned by its label") << "Customer" << records::PickCustomer(false, 0, QStringLiteral("往来客户"));
  QTest::newRow("vender") << "Vender" << records::PickVender(0, QStringLiteral("供货单位"));
  // Y_CorpName has no label, yet the request is expected to carry the caption of the Vender label.
  QTest::newRow("vendor-like, captioned as vender") << "Y_CorpName" << records::PickVender(0, QStringLiteral("供货单位"));
  // The form does have a Customer label, but its caption must not be borrowed here: the expected
  // caption is empty.
  QTest::newRow("customer without caption") << "J_CorpName" << records::PickCustomer(false, 0, {});
  QTest::newRow("project") << "XMName" << records::PickFromList4139();
  QTest::newRow("archive") << "ZLName" << records::PickFromList4018();
  QTest::newRow("any person field") << "WXMan" << records::PickEmployee(0);
  QTest::newRow("viewers") << "UserListSee" << records::PickEmployee(0);
}

void TestFieldButtons::listButtonsAskForTheirList() {
  QFETCH(QString, field);
  QFETCH(records::ListPick, expected);
  std::vector<ListRequest> asked;
  // The opener notes the request and returns without picking, so this test covers what is asked
  // for and of whom, not what happens to a pick.
  records::SetListPickerOpener([&](QWidget* owner, fields::PickerTarget& caller, const records::ListPick& pick) {
    asked.push_back({owner, &caller, pick});
  });
  ButtonForm f;
  // The temporary byte array lives until the end of the full expression, so the pointer stays
  // valid throughout press.
  f.press(field.toLatin1().constData());
  QCOMPARE(asked.size(), size_t(1));
  QVERIFY(asked[0].pick == expected);
  // OwnerForm has two bases at different addresses; each cast selects the base that the recorded
  // pointer refers to.
  QCOMPARE(asked[0].caller, static_cast<fields::PickerTarget*>(&f.owner));
  QCOMPARE(asked[0].owner, static_cast<QWidget*>(&f.owner));
}

void TestFieldButtons::subjectNodeName_data() {
  QTest::addColumn<QString>("node");
  QTest::addColumn<QString>("name");
  QTest::newRow("code and name") << "1001|现金" << "现金";
  // A cut at the last bar would give 工行, so this row fixes the cut at the first one.
  QTest::newRow("only the first bar cuts") << "1002|银行|工行" << "银行|工行";
  QTest::newRow("no bar") << "现金" << "现金";
}

void TestFieldButtons::subjectNodeName() {
  QFETCH(QString, node);
  QFETCH(QString, name);
  QCOMPARE(fieldrules::ui::SubjectNodeName(node), name);
}

void TestFieldButtons::dictionaryButtonsWriteTheChosenValue() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Pub_TypeList", {{"ID", 900}, {"GridType", 12}, {"Code", "yzname"}, {"Name", "印章"}}));
  QVERIFY(b.insert("Pub_TypeDetail", {{"ID", 901}, {"ObjID", 900}, {"Code", "1"}, {"Name", "公章"}}));
  QVERIFY(b.insert("Pub_TypeDetail", {{"ID", 902}, {"ObjID", 900}, {"Code", "2"}, {"Name", "财务章"}}));
  // The seals carry the IDs of the dictionary entries 901 and 902, since a chosen entry leads to
  // its seal by ID: 公章 gives YZ1, which is lent out, and 财务章 gives YZ2, which is in place.
  QVERIFY(b.insert("HT_YZB", {{"ID", 901}, {"Code", "YZ1"}, {"YZState", "借出"}}));
  QVERIFY(b.insert("HT_YZB", {{"ID", 902}, {"Code", "YZ2"}, {"YZState", "正常"}}));
  ButtonForm f;
  testsupport::DialogScript script;

  // Departments from their dictionary: the name, and the code beside it.
  script.on(QStringLiteral("dlgTypeSet"), [](QDialog& d) {
    QCOMPARE(static_cast<dictionaries::ui::dlgTypeSet&>(d).Key(), QStringLiteral("51K"));
    ChooseInDictionary(d, QStringLiteral("洗浴部"));
  });
  f.press("Department");
  QCOMPARE(f.text("Department"), QStringLiteral("洗浴部"));
  QCOMPARE(f.text("DeptCode"), QStringLiteral("02"));
  // The box was built without entries, so finding several shows that the press loaded the
  // department list as well.
  QVERIFY(f.item("Department")->cmbBox->count() > 1);

  // A seal lent out: its message, and the field keeps its value.
  f.item("YZName")->SetText(QStringLiteral("原章"));
  script.on(QStringLiteral("dlgTypeSet"), [](QDialog& d) {
    // Key is the dictionary's ID followed by K. Nothing has set the field's tag yet, so 900 is
    // found through the Pub_TypeList row whose Code is the field name in lower case.
    QCOMPARE(static_cast<dictionaries::ui::dlgTypeSet&>(d).Key(), QStringLiteral("900K"));
    ChooseInDictionary(d, QStringLiteral("公章"));
  });
  f.press("YZName");
  QCOMPARE(prompter.lastMessage(), QStringLiteral("印章【YZ1】不是正常状态,请选择正常状态印章！"));
  QCOMPARE(f.text("YZName"), QStringLiteral("原章"));
  QCOMPARE(f.text("YZCode"), QString());
  // The refused press still leaves the dictionary's ID in the field's tag.
  QCOMPARE(f.item("YZName")->Tag().toInt(), 900);
  script.on(QStringLiteral("dlgTypeSet"), [](QDialog& d) { ChooseInDictionary(d, QStringLiteral("财务章")); });
  f.press("YZName");
  QCOMPARE(f.text("YZName"), QStringLiteral("财务章"));
  QCOMPARE(f.text("YZCode"), QStringLiteral("YZ2"));

  // A contract code from the value list its field keeps.
  f.item("HTCode")->SetTag(900);
  script.on(QStringLiteral("dlgTypeSet"), [](QDialog& d) {
    QCOMPARE(static_cast<dictionaries::ui::dlgTypeSet&>(d).Key(), QStringLiteral("900K"));
    ChooseInDictionary(d, QStringLiteral("公章"));
  });
  f.press("HTCode");
  // 公章 is the entry refused for YZName above; HTCode takes it, because the seal check does not
  // apply to this field.
  QCOMPARE(f.text("HTCode"), QStringLiteral("公章"));

  // Closed without a choice: nothing changes.
  script.on(QStringLiteral("dlgTypeSet"), [](QDialog&) {});
  f.press("YZName");
  QCOMPARE(f.text("YZName"), QStringLiteral("财务章"));

  // A subject: the accounting subjects as a tree, the name after the code.
  script.on(QStringLiteral("dlgTypeSet"), [](QDialog& d) {
    auto& set = static_cast<dictionaries::ui::dlgTypeSet&>(d);
    QCOMPARE(set.Key(), QStringLiteral("191K"));
    QCOMPARE(set.Table(), QStringLiteral("CW_SubjectNew"));
    QCOMPARE(set.GetGridShowTree(), 1);
    dictionaries::IndexTree& tree = set.treeRight()->tree();
    // The test adds the node itself, so no subject has to be in the table. Its text has the form
    // code, bar, name, of which the field gets the part after the bar.
    tree.SetSelectedItem(tree.Add(nullptr, QStringLiteral("1001C"), QStringLiteral("1001|库存现金")));
    set.WinCmdMsg(7);
  });
  f.press("SubName");
  QCOMPARE(f.text("SubName"), QStringLiteral("库存现金"));
  // One dialog for each press: Department, YZName three times, HTCode and SubName make six. A
  // second dialog after the refused seal would change the count.
  QCOMPARE(script.met().size(), 6);
}

void TestFieldButtons::departmentButtonOpensTheGroupTree() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  params::gUseSysUGruopDept = 1;
  ButtonForm f;
  QComboBox* dept = f.item("Department")->cmbBox;
  dept->addItem(QStringLiteral("洗浴部"), 2);
  // With no current index, the typed text is all that links the box to its entry with data 2. The
  // tree still has to open on node 2.
  dept->setCurrentIndex(-1);
  dept->setEditText(QStringLiteral("洗浴部"));
  testsupport::DialogScript script;
  qint64 current = -1;
  script.on(QStringLiteral("dlgTree"), [&](QDialog& d) {
    auto& tree = static_cast<records::ui::dlgTree&>(d);
    // Read before Pick, while the selection is still the one the dialog opened with.
    current = dictionaries::IndexTree::NodeID(tree.tree()->tree().SelectedItem());
    tree.Pick();
  });
  f.press("Department");
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgTree")});
  QCOMPARE(current, qint64(2));
  // Unlike a dictionary choice, a pick in the tree goes to the owner window, with the group's ID.
  QCOMPARE(f.owner.picks.size(), size_t(1));
  QCOMPARE(f.owner.picks[0].id, qint64(2));
  QCOMPARE(f.owner.picks[0].text, QStringLiteral("洗浴部"));
}

void TestFieldButtons::goodsButtonOpensTheCatalogueAsPicker() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Pub_CJGroup", {{"ID", 93}, {"ParentID", 0}, {"Code", "93"}, {"Name", "饮料"}, {"OrderNo", 93}}));
  // The apostrophe in the code checks that it gets through the group's list and the pick
  // unchanged.
  QVERIFY(b.insert("Pub_CJB", {{"ID", 931}, {"Code", "B'01"}, {"Name", "可乐"}, {"GroupID", 93}, {"SalePrice", 6}}));
  ButtonForm f;
  f.press("CLCode");
  catalogue::ui::frmGoods* picker = nullptr;
  // press returns while the goods window is still open, so it has to be looked up among the
  // application's top-level windows. The visibility test skips hidden ones.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* goods = qobject_cast<catalogue::ui::frmGoods*>(w); goods && goods->isVisible()) picker = goods;
  QVERIFY(picker);
  QVERIFY(picker->PickerMode());
  // The group's key is its ID followed by K; its goods have to be listed before the row can be
  // found.
  picker->ClickGroup(QStringLiteral("93K"));
  grid::FlexGrid* g = picker->List();
  const int row = g->FindRow(QStringLiteral("B'01"), g->ColIndex(QStringLiteral("Code")));
  // Rows below FixedRows are headings, so this rules out a match there as well as a miss.
  QVERIFY(row >= g->FixedRows());
  g->setRow(row);
  picker->PickCurrent();
  QCOMPARE(f.owner.goodsCodes, QStringList{QStringLiteral("B'01")});
  // Closed while f still exists, because this window hands its picks to f.owner.
  picker->close();
}

TV_TEST_MAIN(TestFieldButtons)
#include "tst_fieldbuttons.moc"
