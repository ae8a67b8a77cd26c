// The group-tree picker: the group selected on opening, the pick handed to
// the asking window, and the refusal of groups outside the user's scope.

#include <QtTest>

#include <QDir>

#include "dictionaries/IndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "fields/PickerTarget.h"
#include "records/TreePick.h"
#include "records/helpers/RecordsDb.h"
#include "records/ui/dlgTree.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Stands in for the asking window: it keeps each pick as "code|text|id" and accepts it by
// answering Done.
class PickedGroups : public fields::PickerTarget {
 public:
  fields::PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override {
    picks << QStringLiteral("%1|%2|%3").arg(code, text).arg(id);
    return fields::PickAnswer::Done;
  }
  QStringList picks;
};

}  // namespace

class TestTreePicker : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void opensOnTheCurrentGroupAndHandsThePickBack_data() { testsupport::AddEngineRows(); }
  void opensOnTheCurrentGroupAndHandsThePickBack();
  void scopeRefusesOtherGroups_data();
  void scopeRefusesOtherGroups();
};

void TestTreePicker::opensOnTheCurrentGroupAndHandsThePickBack() {
  RECORDS_OPEN(b);
  // Group 3 lies two levels down (1, 2, 3) and group 4 is a second root, so the opening selection
  // has to reach into a nested branch.
  for (const auto& [id, parent, name] :
       QList<std::tuple<int, int, QString>>{{1, 0, "前台"}, {2, 1, "收银"}, {3, 2, "夜班"}, {4, 0, "后勤"}})
    QVERIFY(b.insert("Mem_Group", {{"ID", id}, {"ParentID", parent}, {"Code", QStringLiteral("G%1").arg(id)},
                                   {"Name", name}, {"OrderNo", id}}));
  PickedGroups caller;
  records::ui::dlgTree dlg;
  // The last argument is the current group, 3, which the tree must have selected after loading.
  // Init and SetAllRight come before Load.
  dlg.Init(b.db(), &caller, "Mem_Group", 0, 3);
  dlg.SetAllRight(1);
  dlg.Load();
  dictionaries::Node* selected = dlg.tree()->tree().SelectedItem();
  QVERIFY(selected);
  // A node's key is the group's ID followed by "K".
  QCOMPARE(dictionaries::IndexTree::Key(selected), QStringLiteral("3K"));
  dlg.show();
  dlg.tree()->expandAll();
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  QVERIFY(dlg.grab().save(dir + (engine == 0 ? QStringLiteral("/dlgTree-sqlite.png") : QStringLiteral("/dlgTree-pg.png"))));
  QVERIFY(dlg.Pick());
  // The code part is empty although the row has the code "G3": the picker hands over only the name
  // and the ID.
  QCOMPARE(caller.picks, QStringList{"|夜班|3"});
  QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

// The scope is the text of an SQL condition listing the groups the user may use. An empty scope
// sets no limit, so even the unlisted group 9 passes.
void TestTreePicker::scopeRefusesOtherGroups_data() {
  QTest::addColumn<QString>("scope");
  QTest::addColumn<qint64>("id");
  QTest::addColumn<bool>("refused");
  QTest::newRow("no limit") << "" << qint64(9) << false;
  QTest::newRow("own group") << "ID In (3,7,0)" << qint64(7) << false;
  QTest::newRow("group above") << "ID In (3,7,0)" << qint64(1) << true;
  // The 0 that ends the list does not make ID 0 a permitted group, so a plain search of the list
  // for the ID would be wrong here.
  QTest::newRow("the final 0 is no group") << "ID In (3,7,0)" << qint64(0) << true;
}

void TestTreePicker::scopeRefusesOtherGroups() {
  QFETCH(QString, scope);
  QFETCH(qint64, id);
  QFETCH(bool, refused);
  // A value means refusal and carries the message; no value means the group may be picked. The
  // name serves only the message text.
  const auto refusal = records::TreePickRefusal(scope, id, QStringLiteral("前台"));
  QCOMPARE(refusal.has_value(), refused);
  if (refused) QCOMPARE(*refusal, QStringLiteral("用户无法操作分组[前台],请选择该分组子节点，重试！"));
}

TV_TEST_MAIN(TestTreePicker)
#include "tst_treepicker.moc"
