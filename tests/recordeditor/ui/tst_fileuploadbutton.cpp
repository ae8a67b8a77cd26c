// The "..." button of an attachment's FilePath in the record editor: the
// file chosen in the open dialog is copied into the record's folder (the
// record type's folder and its master's code) under the shared folder, and
// the form's file fields are filled; a cancelled dialog changes nothing.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/CtrlType.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "recordeditor/RecordType.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Serves as the type's ID and its GridType, and as the base of its field IDs: 9102 * 100 + row
// gives 910201 to 910204.
constexpr int kDocType = 9102;

// Record type kDocType: attachments of members, in the folder "会员".
bool AddDocKind(editortest::EditorDb& b) {
  // ParentPath '会员' supplies the first part of the record's folder, and TableGroup 'Member' names
  // the master table whose Code supplies the second.
  if (!b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, ParentPath, "
                                "TableGroup, AutoCode, lblWidth, ColWidth, RowHeight, NeedAuth, MsgID) Values (?, 0, 27, "
                                "?, 'Hotel_OrderFJ', '会员附件', '会员', 'Member', 0, 1100, 2700, 300, 0, 0)"),
                 {kDocType, kDocType}))
    return false;
  // Each field takes its own row in column 2, and its name fills both Field and Code. HasButton is
  // the one setting that varies, being 1 for FilePath alone.
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) "
      "Values (?, ?, ?, ?, 2, 1, 1, ?, ?, ?, 0, 0, ?, 0, 0, 0, 0, 0, '')");
  int row = 0;
  for (const auto& [title, name, button] : QList<std::tuple<QString, QString, int>>{
           {"文件名", "FileName", 0}, {"文件路径", "FilePath", 1}, {"类型", "FileExt", 0}, {"相对路径", "RelPath", 0}}) {
    ++row;
    if (!b.sysExec(field, {kDocType * 100 + row, kDocType, kDocType, row, title, name, name, button})) return false;
  }
  return true;
}

// The text box and its button share the field name FilePath, so the control type has to be checked
// too. Gives nullptr when the form has no such button.
QPushButton* FileButton(recordeditor::ui::dlgInputEx& d) {
  for (const auto& item : d.Items())
    if (item->ControlType == fields::ctCommandButton && item->FieldName == QLatin1String("FilePath")) return item->cmdButton;
  return nullptr;
}

}  // namespace

class TestFileUploadButton : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Registers the rule that answers the button's click, so it must run before any click below.
  void initTestCase() { fieldrules::ui::RegisterFileUploadRules(); }
  void chosenFileGoesIntoTheRecordsFolder();
};

void TestFileUploadButton::chosenFileGoesIntoTheRecordsFolder() {
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY2(AddDocKind(b), qPrintable(b.error()));
  QVERIFY(b.insert("Member", {{"ID", 7}, {"Code", "880017"}, {"Name", "王五"}}));
  QTemporaryDir dir;
  // The share sits one level inside the temporary folder, so a copy that climbed out of it would
  // still land where the last checks can look.
  const QString share = dir.filePath(QStringLiteral("share"));
  QVERIFY(QDir().mkpath(share));
  b.useShare(share);
  // The name has two dots on purpose: the split must come at the last one, giving "入会合同.final" and
  // "doc".
  const QString source = dir.filePath(QStringLiteral("docs/入会合同.final.doc"));
  QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("docs"))));
  {
    // The block closes the file, so its content is on disk before the upload copies it.
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("contract");
  }
  const std::optional<recordeditor::RecordType> type = recordeditor::LoadRecordType(b.sys(), kDocType);
  QVERIFY(type);
  // An add under master 7, with 0 because the attachment has no record yet.
  recordeditor::ui::dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 7, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  QCOMPARE(d.Editor().GetRelPath(), QStringLiteral("会员/880017"));
  QPushButton* button = FileButton(d);
  QVERIFY(button);

  testsupport::ScriptedPrompter prompter;
  // Cancelled: nothing changes.
  prompter.answerFiles({});
  // The empty answer list stands for the cancelled dialog. The click is handled before it returns,
  // so the fields can be read straight away.
  button->click();
  QVERIFY(d.Items().GetItem(QStringLiteral("FilePath"))->Text().isEmpty());
  QVERIFY(d.Editor().mstrFileName.isEmpty());

  prompter.answerFiles({source});
  button->click();
  QCOMPARE(prompter.asked().last().text, QStringLiteral("打开"));
  QCOMPARE(d.Items().GetItem(QStringLiteral("FilePath"))->Text(), QStringLiteral("入会合同.final.doc"));
  QCOMPARE(d.Items().GetItem(QStringLiteral("FileName"))->Text(), QStringLiteral("入会合同.final"));
  QCOMPARE(d.Items().GetItem(QStringLiteral("FileExt"))->Text(), QStringLiteral("doc"));
  QCOMPARE(d.Items().GetItem(QStringLiteral("RelPath"))->Text(), QStringLiteral("会员/880017"));
  // The editor keeps the full path of the chosen file, while the FilePath box shows its bare name.
  QCOMPARE(d.Editor().mstrFileName, source);
  // The test made only the share itself, so the two folders below it were created by the upload.
  QFile copy(share + QStringLiteral("/会员/880017/入会合同.final.doc"));
  QVERIFY(copy.open(QIODevice::ReadOnly));
  QCOMPARE(copy.readAll(), QByteArray("contract"));

  // A master whose code climbs out of the share uploads nothing.
  QVERIFY(b.exec("Update Member Set Code='../x' Where ID=7"));
  prompter.answerFiles({source});
  button->click();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("文件夹[会员/../x]无效！"));
  // 会员/../x resolves to x directly under the share; the next line looks one level higher, beside
  // the share.
  QVERIFY(!QFileInfo::exists(share + QStringLiteral("/x")));
  QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
}

TV_TEST_MAIN(TestFileUploadButton)
#include "tst_fileuploadbutton.moc"
