// Printing a record through its template, on both engines: a top-up prints
// with its member as the header and itself as the detail; a missing
// template, a missing right and an unfinished flow print nothing.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Globals.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "reports/ShippedTemplates.h"
#include "reports/templates/Report.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;
using recordeditor::RecordEditor;

namespace {

// A record type's template `name` in the folder `sub` of a report folder
// of its own.
bool PutTemplate(editortest::EditorDb& b, const QString& folder, int type, const QString& sub, const QString& name) {
  core::gDftPathRpt = folder;
  const QStringList names = reports::ShippedTemplateNames();
  if (names.isEmpty() || !QDir().mkpath(folder + QLatin1Char('/') + sub)) return false;
  QFile f(folder + QLatin1Char('/') + sub + QLatin1Char('/') + name + QStringLiteral(".tab"));
  if (!f.open(QIODevice::WriteOnly) || f.write(reports::ShippedTemplateText(names.first())) <= 0) return false;
  return b.sysExec(QStringLiteral("Update DBTblList Set RptFileName=?, ParentPath=? Where ID=?"),
                   {name + QStringLiteral(".rpt"), sub, type});
}

bool PutTopUpTemplate(editortest::EditorDb& b, const QString& folder) {
  return PutTemplate(b, folder, 3002, QStringLiteral("会员"), QStringLiteral("会员充值"));
}

}  // namespace

class TestRecordPrint : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void topUpPrintsUnderItsMember_data() { testsupport::AddEngineRows(); }
  void topUpPrintsUnderItsMember();
  void refusedPrintsShowNothing_data() { testsupport::AddEngineRows(); }
  void refusedPrintsShowNothing();
  void repairWithDetailPrintsItsAsset_data() { testsupport::AddEngineRows(); }
  void repairWithDetailPrintsItsAsset();
};

void TestRecordPrint::topUpPrintsUnderItsMember() {
  EDITOR_OPEN(b);
  QTemporaryDir reportsDir;
  QVERIFY(PutTopUpTemplate(b, reportsDir.path()));
  QVERIFY(b.insert("Member", {{"ID", 5}, {"Code", "880017"}, {"Name", "王五"}, {"TotalJE", 500}}));
  QVERIFY(b.insert("Mem_Pay", {{"ID", 1}, {"ObjID", 5}, {"BillCode", "CZ001"}, {"JFValue", 500}, {"BillMan", "张三"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 3002);
  QVERIFY(type);
  QCOMPARE(RecordEditor(b.session(), *type, 3, 5, 1, editortest::AllRights()).TemplatePath(),
           reportsDir.path() + QStringLiteral("/会员/会员充值.tab"));
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  RecordEditor editor(b.session(), *type, recordeditor::kModeModify, 5, 1, editortest::AllRights());
  MapForm form({"BillCode", "JFValue"});
  QVERIFY(editor.Load(form));
  QVERIFY(editor.ProcPrintPreview(0, true));
  QCOMPARE(target.printed().size(), 1);
  const auto& report = target.printed().first().report;
  QVERIFY(report);
  QCOMPARE(report->Header().Value(0, QStringLiteral("Code")).toString(), QStringLiteral("880017"));
  QCOMPARE(report->Detail().Value(0, QStringLiteral("BillCode")).toString(), QStringLiteral("CZ001"));

  // Preview shows the template window instead.
  QVERIFY(editor.ProcPrintPreview(0, false));
  QCOMPARE(target.shown().size(), 1);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
}

void TestRecordPrint::refusedPrintsShowNothing() {
  EDITOR_OPEN(b);
  QTemporaryDir reportsDir;
  core::gDftPathRpt = reportsDir.path();
  QVERIFY(b.insert("Member", {{"ID", 5}, {"Code", "880017"}, {"Name", "王五"}, {"TotalJE", 500}}));
  QVERIFY(b.insert("Mem_Pay", {{"ID", 1}, {"ObjID", 5}, {"BillCode", "CZ001"}, {"JFValue", 500}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 3002);
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  MapForm form({"BillCode"});
  {
    // No template under the report folder: the message names the path.
    QVERIFY(b.sysExec(QStringLiteral("Update DBTblList Set RptFileName='会员充值.rpt', ParentPath='会员' Where ID=3002")));
    const auto withFile = recordeditor::LoadRecordType(b.sys(), 3002);
    RecordEditor editor(b.session(), *withFile, recordeditor::kModeModify, 5, 1, editortest::AllRights());
    QVERIFY(editor.Load(form));
    prompter.answerMessage(platform::Ok);
    QVERIFY(!editor.ProcPrintPreview(0, true));
    QCOMPARE(prompter.messageTexts().last(), QStringLiteral("报表文件[") + editor.TemplatePath() +
                                                 QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
  }
  {
    // Without the print right.
    recordeditor::EditorServices noPrint = editortest::AllRights();
    noPrint.operDenied = [](int, int oper) { return oper == 7; };
    RecordEditor editor(b.session(), *type, recordeditor::kModeModify, 5, 1, noPrint);
    QVERIFY(editor.Load(form));
    prompter.answerMessage(platform::Ok);
    QVERIFY(!editor.ProcPrintPreview(0, true));
    QVERIFY(prompter.messageTexts().last().contains(QStringLiteral("没有对该操作的权限")));
  }
  {
    // A record of a kind in a flow prints only once the flow is finished.
    QVERIFY2(b.addApplyKind(), qPrintable(b.error()));
    QVERIFY(b.insert("OA_Apply", {{"ID", 3}, {"Code", "SQ1"}, {"BillMan", "张三"}, {"AuthStatus", "等待办理"}}));
    const auto apply = recordeditor::LoadRecordType(b.sys(), editortest::kApplyType);
    RecordEditor editor(b.session(), *apply, recordeditor::kModeModify, 0, 3, editortest::AllRights());
    MapForm applyForm({"Code"});
    QVERIFY(editor.Load(applyForm));
    prompter.answerMessage(platform::Ok);
    QVERIFY(!editor.ProcPrintPreview(0, true, QStringLiteral("等待办理")));
    QCOMPARE(prompter.messageTexts().last(), QStringLiteral("还未办理审结，不能打印！"));
  }
  QVERIFY(target.printed().isEmpty());
  QVERIFY(target.shown().isEmpty());
}

// A repair record with a detail page prints its asset's code, name and
// place in the header beside its own columns; its parts are the detail.
void TestRecordPrint::repairWithDetailPrintsItsAsset() {
  EDITOR_OPEN(b);
  QTemporaryDir reportsDir;
  QVERIFY(PutTemplate(b, reportsDir.path(), 6003, QStringLiteral("设备"), QStringLiteral("维修单")));
  QVERIFY(b.exec("CREATE TABLE TR_WXParts (ID INTEGER NOT NULL PRIMARY KEY, PID INTEGER, Name VARCHAR(50))"));
  QVERIFY(b.sysExec(QStringLiteral("Update DBTblList Set GridTypeC=6004, TableSub='TR_WXParts', RelField='PID' "
                                   "Where ID=6003")));
  QVERIFY(b.insert("EquipMent", {{"ID", 7}, {"Code", "SB007"}, {"Name", "水泵"}, {"Address", "泵房"}}));
  QVERIFY(b.insert("Equip_WX", {{"ID", 1}, {"ObjID", 7}, {"BillCode", "WX001"}, {"WXType", "大修"}}));
  QVERIFY(b.insert("TR_WXParts", {{"ID", 1}, {"PID", 1}, {"Name", "密封圈"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 6003);
  QVERIFY(type);
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  RecordEditor editor(b.session(), *type, recordeditor::kModeModify, 0, 1, editortest::AllRights());
  MapForm form({"BillCode"});
  QVERIFY(editor.Load(form));
  QVERIFY2(editor.ProcPrintPreview(0, true), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(target.printed().size(), 1);
  const auto& report = target.printed().first().report;
  QVERIFY(report);
  QCOMPARE(report->Header().Value(0, QStringLiteral("Code")).toString(), QStringLiteral("SB007"));
  QCOMPARE(report->Header().Value(0, QStringLiteral("Address")).toString(), QStringLiteral("泵房"));
  QCOMPARE(report->Header().Value(0, QStringLiteral("BillCode")).toString(), QStringLiteral("WX001"));
  QCOMPARE(report->Detail().Value(0, QStringLiteral("Name")).toString(), QStringLiteral("密封圈"));
}

TV_TEST_GUILESS_MAIN(TestRecordPrint)
#include "tst_recordprint.moc"
