// The record editor as the program opens it: the list windows' add and
// edit go through the record launcher, whose opener the start-up installs;
// the editor comes up modally and the test answers it like a user.

#include <QLineEdit>
#include <QAbstractButton>
#include <QPushButton>
#include <QtTest>

#include "app/InstallServices.h"
#include "core/PasswordHash.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/FlexGridModel.h"
#include "recordeditor/helpers/AnswerEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/RecordEditor.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

using editortest::AnswerEditor;

// Describes the list window's call for group 1, which each test inserts into Mem_Group first. A
// record of 0 suits an add; the edit below also passes 0 and names its member through the grid row
// instead.
records::AddEditRequest MemberRequest(records::EditMode mode, qint64 record) {
  records::AddEditRequest r;
  r.mode = mode;
  r.groupID = 1;
  r.gridType = 3001;
  r.table = QStringLiteral("Member");
  r.groupTable = QStringLiteral("Mem_Group");
  r.msgID = 1189;
  r.recordID = record;
  return r;
}

}  // namespace

class TestEditorOpener : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    // QtTest runs this once before the test functions, so every ObjectAddEdit below finds the
    // opener in place.
    app::InstallRecordEditor();
    app::InstallRecords();
  }
  void addAndEditMemberThroughLauncher_data() { testsupport::AddEngineRows(); }
  void addAndEditMemberThroughLauncher();
  void cancelledEditorWritesNothing_data() { testsupport::AddEngineRows(); }
  void cancelledEditorWritesNothing();
};

void TestEditorOpener::addAndEditMemberThroughLauncher() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  QStringList shown;
  {
    // The handler has to be in place before the launcher is called, because that call returns only
    // after the dialog is answered. The braces end its scope, so the edit further down can install
    // its own answers.
    core::Modal::ScopedHandler answer(AnswerEditor(
        {{"Code", "880017"}, {"Name", "王五"}, {"MemCardType", "储值卡"}, {"Pwd", "7351"}, {"PwdEx", "7351"}},
        QStringLiteral("OK"), &shown));
    // The launcher returns 1 for a saved editor and 2 for a cancelled one, as the second test
    // shows.
    QCOMPARE(records::ObjectAddEdit(b.session(), MemberRequest(records::EditMode::Add, 0)), 1);
  }
  QCOMPARE(shown, QStringList{QStringLiteral("会员资料_增加")});
  const auto m = b.db().OpenRecordset("Select * From Member Where Code='880017'");
  QVERIFY(m && !m->Eof());
  QCOMPARE(m->Text("Name"), QStringLiteral("王五"));
  QCOMPARE(m->Int("GroupID"), 1);  // the group the list window added under
  QCOMPARE(m->Text("UseFlag"), QStringLiteral("可用"));
  // The column holds a hash, so the password is verified against it rather than compared as text.
  QVERIFY(core::PasswordHash::Verify("7351", m->Text("Pwd")));
  const qint64 id = m->Int("ID");

  // The list window's edit opens the same member; the change is saved.
  {
    core::Modal::ScopedHandler answer(AnswerEditor({{"Name", "王五二"}}, QStringLiteral("OK"), &shown));
    // The list window's row of the member is rewritten in place.
    grid::FlexGridModel list;
    list.setCols(5);
    // The one row set here is the header. The two appended rows become rows 1 and 2, which is why
    // currentRow is 2 and Rows() stays 3 after the edit.
    list.setRows(1);
    const QStringList keys{"", "ID", "Code", "Name", "GroupName"};
    for (int c = 1; c < keys.size(); ++c) list.setColKey(c, keys[c]);
    // A neighbour whose ID belongs to no member; its name must still be "other" afterwards,
    // proving that the edit touched just the current row.
    list.AppendRow({"1", "999", "X", "other", ""});
    list.AppendRow({"2", QString::number(id), "880017", "王五", ""});
    records::AddEditRequest edit = MemberRequest(records::EditMode::Modify, 0);
    // The request holds a plain pointer, so the list must outlive the call.
    edit.grid = &list;
    edit.currentRow = 2;
    QCOMPARE(records::ObjectAddEdit(b.session(), edit), 1);
    QCOMPARE(list.Rows(), 3);
    QCOMPARE(list.TextMatrix(2, 3), QStringLiteral("王五二"));
    // The row was appended with this cell empty, so the name can only have come from the rewrite
    // after saving.
    QCOMPARE(list.TextMatrix(2, 4), QStringLiteral("普通客户"));  // the group's name, not its ID
    QCOMPARE(list.TextMatrix(1, 3), QStringLiteral("other"));
  }
  QCOMPARE(shown.last(), QStringLiteral("会员资料_修改"));
  QCOMPARE(b.scalar("Select Name From Member Where ID=?", {id}).toString(), QStringLiteral("王五二"));
  // Still one member: the edit updated the row and did not insert a second.
  QCOMPARE(b.count("Select Count(*) From Member"), 1);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
}

void TestEditorOpener::cancelledEditorWritesNothing() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  QStringList shown;
  const core::Modal::Handler cancel =
      AnswerEditor({{"Code", "880018"}, {"Name", "赵六"}}, QStringLiteral("Cancel"), &shown);
  // The editor's keyed buttons show the shared toolbar pictures (they
  // showed captions only).
  QStringList bare;
  // The pictures are examined before the cancel answer is passed on, since that answer ends the
  // dialog. A missing button counts as bare just like one without an icon, and the names are
  // collected so that a failure lists them all.
  core::Modal::ScopedHandler answer([&](QDialog& d) {
    for (const char* key : {"OK", "Cancel", "Audit", "Design"}) {
      auto* button = d.findChild<QAbstractButton*>(QString::fromLatin1(key));
      if (!button || button->icon().isNull()) bare << QString::fromLatin1(key);
    }
    cancel(d);
  });
  QCOMPARE(records::ObjectAddEdit(b.session(), MemberRequest(records::EditMode::Add, 0)), 2);
  QVERIFY2(bare.isEmpty(), qPrintable(bare.join(',')));
  // Proves that the editor really came up once; without it, the empty Member table would also fit
  // an editor that never opened.
  QCOMPARE(shown.size(), 1);
  QCOMPARE(b.count("Select Count(*) From Member"), 0);
}

TV_TEST_MAIN(TestEditorOpener)
#include "tst_editoropener.moc"
