// The record editor as the program opens it: the list windows' add and
// edit go through the record launcher, whose opener the start-up installs;
// the editor comes up modally and the test answers it like a user.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/InstallServices.h"
#include "core/PasswordHash.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/FlexGridModel.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/RecordEditor.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Fills the shown editor's fields and presses one of its buttons.
core::Modal::Handler AnswerEditor(QMap<QString, QString> texts, QString button, QStringList* shown) {
  return [texts = std::move(texts), button = std::move(button), shown](QDialog& d) {
    auto* editor = qobject_cast<recordeditor::ui::dlgInputEx*>(&d);
    QVERIFY(editor);
    shown->append(editor->windowTitle());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
      fields::ControlItem* item = editor->Items().GetItem(it.key());
      QVERIFY2(item, qPrintable(it.key()));
      item->SetText(it.value());
    }
    auto* press = editor->findChild<QPushButton*>(button);
    QVERIFY(press);
    press->click();
  };
}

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
    core::Modal::ScopedHandler answer(AnswerEditor(
        {{"Code", "880017"}, {"Name", "王五"}, {"MemCardType", "储值卡"}, {"Pwd", "7351"}, {"PwdEx", "7351"}},
        QStringLiteral("OK"), &shown));
    QCOMPARE(records::ObjectAddEdit(b.session(), MemberRequest(records::EditMode::Add, 0)), 1);
  }
  QCOMPARE(shown, QStringList{QStringLiteral("会员资料_增加")});
  const auto m = b.db().OpenRecordset("Select * From Member Where Code='880017'");
  QVERIFY(m && !m->Eof());
  QCOMPARE(m->Text("Name"), QStringLiteral("王五"));
  QCOMPARE(m->Int("GroupID"), 1);  // the group the list window added under
  QCOMPARE(m->Text("UseFlag"), QStringLiteral("可用"));
  QVERIFY(core::PasswordHash::Verify("7351", m->Text("Pwd")));
  const qint64 id = m->Int("ID");

  // The list window's edit opens the same member; the change is saved.
  {
    core::Modal::ScopedHandler answer(AnswerEditor({{"Name", "王五二"}}, QStringLiteral("OK"), &shown));
    // The launcher takes the record id only beside a caller's list.
    const grid::FlexGridModel list;
    records::AddEditRequest edit = MemberRequest(records::EditMode::Modify, id);
    edit.grid = &list;
    QCOMPARE(records::ObjectAddEdit(b.session(), edit), 1);
  }
  QCOMPARE(shown.last(), QStringLiteral("会员资料_修改"));
  QCOMPARE(b.scalar("Select Name From Member Where ID=?", {id}).toString(), QStringLiteral("王五二"));
  QCOMPARE(b.count("Select Count(*) From Member"), 1);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
}

void TestEditorOpener::cancelledEditorWritesNothing() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  QStringList shown;
  core::Modal::ScopedHandler answer(
      AnswerEditor({{"Code", "880018"}, {"Name", "赵六"}}, QStringLiteral("Cancel"), &shown));
  QCOMPARE(records::ObjectAddEdit(b.session(), MemberRequest(records::EditMode::Add, 0)), 2);
  QCOMPARE(shown.size(), 1);
  QCOMPARE(b.count("Select Count(*) From Member"), 0);
}

TV_TEST_MAIN(TestEditorOpener)
#include "tst_editoropener.moc"
