// Two workstations top up the same member at once, on both engines: both
// forms drew the same code when they opened; the second save finds it taken
// and saves under the next code, and the member's totals count both.

#include <QtTest>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;
using recordeditor::RecordEditor;

// One thread plays both workstations by interleaving two editors, each on its own session and
// connection, over one member row. Both forms load before either saves, which is what makes their
// codes collide. The stored rows and the code left in the losing form then show how the collision
// was settled.
class TestConcurrentTopUp : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void secondTopUpWithTakenCodeSavesUnderNext_data() { testsupport::AddEngineRows(); }
  void secondTopUpWithTakenCodeSavesUnderNext();
};

void TestConcurrentTopUp::secondTopUpWithTakenCodeSavesUnderNext() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Member", {{"ID", 5}, {"Code", "880017"}, {"Name", "王五"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 3002);
  QVERIFY(type);

  // The second workstation's connection to the same account set.
  const auto otherConnection = std::make_shared<core::DbTool>();
  core::DbTool& other = *otherConnection;
  // The connection settings are copied before Open, so both sessions reach the same database on
  // either engine.
  other.SetDbType(b.db().DbType());
  other.SetFileName(b.db().FileName());
  other.SetDBName(b.db().DBName());
  other.SetUserName(b.db().UserName());
  other.SetPassword(b.db().Password());
  QVERIFY2(other.Open(), qPrintable(other.LastError()));
  params::AccountSession::Parts parts;
  parts.user.name = QStringLiteral("李四");
  params::AccountSession otherSession(otherConnection, parts);

  const QStringList fields{"BillCode", "BillDate", "JFValue", "JF", "SKMode"};
  RecordEditor mine(b.session(), *type, recordeditor::kModeAdd, 5, 0, editortest::AllRights());
  RecordEditor theirs(otherSession, *type, recordeditor::kModeAdd, 5, 0, editortest::AllRights());
  MapForm myForm(fields), theirForm(fields);
  // Neither load may move below a save: the equal codes checked next depend on no top-up being
  // stored yet.
  QVERIFY(mine.Load(myForm));
  QVERIFY(theirs.Load(theirForm));
  const QString drawn = myForm.Text("BillCode");
  QVERIFY(drawn.startsWith("CZ"));
  QCOMPARE(theirForm.Text("BillCode"), drawn);
  for (MapForm* f : {&myForm, &theirForm}) {
    f->SetText("JFValue", "100");
    f->SetText("SKMode", "现金");
  }
  // The other session saves first, so `mine` is the one that meets the taken code, and `myForm` is
  // read again below.
  QVERIFY(theirs.SaveData(theirForm, true));
  QVERIFY(mine.SaveData(myForm, true));

  QCOMPARE(b.count("Select Count(*) From Mem_Pay Where ObjID=5"), 2);
  QCOMPARE(b.count("Select Count(*) From Mem_Pay Where BillCode=?", {drawn}), 1);
  // Read after the save, because SaveData puts the replacement code into the form; `drawn` still
  // holds the old one.
  const QString next = myForm.Text("BillCode");
  QVERIFY(next != drawn && next.startsWith("CZ"));
  QCOMPARE(b.count("Select Count(*) From Mem_Pay Where BillCode=?", {next}), 1);
  // 100 + 100 = 200; a total that lost one of the top-ups would stay at 100.
  QCOMPARE(b.db().OpenRecordset("Select TotalJE From Member Where ID=5")->Dec("TotalJE"), testsupport::D("200"));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
}

TV_TEST_GUILESS_MAIN(TestConcurrentTopUp)
#include "tst_concurrenttopup.moc"
