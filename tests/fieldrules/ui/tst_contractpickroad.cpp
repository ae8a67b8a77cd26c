// The contract fields of a record editor's form: a contract chosen by name
// in its combo fills the contract's fields and makes it the record's master,
// and the project button asks for the project list with the editor as the
// one taking the pick, whose project then fills the project fields. The
// editor used to note the control's object name (frame name + field) as the
// field awaiting a pick, so no pick of a form's field reached its field.

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "fieldrules/ui/ContractFieldRules.h"
#include "fieldrules/ui/FieldButtonRules.h"
#include "fields/CtrlType.h"
#include "fields/PickerTarget.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "recordeditor/RecordType.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/ListPickers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

constexpr int kReceiptType = 4991;

// Record type kReceiptType: a contract's receipts with the contract chosen
// by name and a project picked from its list.
bool AddReceiptKind(editortest::EditorDb& b) {
  if (!b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, ParentPath, "
                                "TableGroup, AutoCode, lblWidth, ColWidth, RowHeight, NeedAuth, MsgID) Values (?, 0, 27, "
                                "?, 'HT_SFJHEx', '合同收款', '合同', 'HTB', 0, 1100, 2700, 300, 0, 0)"),
                 {kReceiptType, kReceiptType}))
    return false;
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) "
      "Values (?, ?, ?, ?, 2, 1, 1, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, '')");
  int row = 0;
  for (const auto& [title, name, style, button] : QList<std::tuple<QString, QString, int, int>>{
           {"合同名称", "ProjName", 1, 0}, {"合同编号", "HTCode", 0, 0}, {"自定义1", "Custom1", 0, 0},
           {"项目", "XMName", 0, 1}, {"甲方", "HTCust1", 0, 0}}) {
    ++row;
    if (!b.sysExec(field, {kReceiptType * 100 + row, kReceiptType, kReceiptType, row, title, name, name, style, button}))
      return false;
  }
  return true;
}

QPushButton* ButtonOf(recordeditor::ui::dlgInputEx& d, const QString& field) {
  for (const auto& item : d.Items())
    if (item->ControlType == fields::ctCommandButton && item->FieldName == field) return item->cmdButton;
  return nullptr;
}

}  // namespace

class TestContractPickRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    fieldrules::ui::RegisterContractFieldRules();
    fieldrules::ui::RegisterFieldButtonRules();
  }
  void cleanup() { records::SetListPickerOpener(nullptr); }
  void picksReachTheFieldTheyWereAskedFor_data() { testsupport::AddEngineRows(); }
  void picksReachTheFieldTheyWereAskedFor();
};

void TestContractPickRoad::picksReachTheFieldTheyWereAskedFor() {
  EDITOR_OPEN(b);
  QVERIFY2(AddReceiptKind(b), qPrintable(b.error()));
  QVERIFY(b.insert("HTB", {{"ID", 7}, {"Code", "HT007"}, {"Name", "O'Brien楼"}, {"Custom1", "甲方'A"}}));
  QVERIFY(b.insert("HT_XMB", {{"ID", 4}, {"Name", "二期工程"}, {"HTCust1", "建设局"}}));
  testsupport::ScriptedPrompter prompter;
  const std::optional<recordeditor::RecordType> type = recordeditor::LoadRecordType(b.sys(), kReceiptType);
  QVERIFY(type);
  recordeditor::ui::dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());

  fields::ControlItem* contract = d.Items().GetItem(QStringLiteral("ProjName"));
  QVERIFY(contract && contract->cmbBox);
  contract->cmbBox->clear();
  contract->cmbBox->addItem(QStringLiteral("O'Brien楼"));
  contract->cmbBox->setCurrentIndex(0);
  Q_EMIT d.Items().Click(contract);
  QCOMPARE(d.Items().GetItem(QStringLiteral("HTCode"))->Text(), QStringLiteral("HT007"));
  QCOMPARE(d.Items().GetItem(QStringLiteral("Custom1"))->Text(), QStringLiteral("甲方'A"));
  QCOMPARE(d.Editor().mlngParentID, qint64(7));

  std::vector<std::pair<fields::PickerTarget*, records::ListPick>> asked;
  records::SetListPickerOpener([&](QWidget*, fields::PickerTarget& caller, const records::ListPick& pick) {
    asked.emplace_back(&caller, pick);
  });
  QPushButton* project = ButtonOf(d, QStringLiteral("XMName"));
  QVERIFY(project);
  project->click();
  QCOMPARE(asked.size(), size_t(1));
  QVERIFY(asked[0].second == records::PickFromList4139());
  QCOMPARE(asked[0].first, static_cast<fields::PickerTarget*>(&d));
  // The list hands its pick back to the editor.
  QCOMPARE(asked[0].first->SetControlText(QString(), QStringLiteral("二期工程"), 4), fields::PickAnswer::Done);
  QCOMPARE(d.Items().GetItem(QStringLiteral("XMName"))->Text(), QStringLiteral("二期工程"));
  QCOMPARE(d.Items().GetItem(QStringLiteral("HTCust1"))->Text(), QStringLiteral("建设局"));
}

TV_TEST_MAIN(TestContractPickRoad)
#include "tst_contractpickroad.moc"
