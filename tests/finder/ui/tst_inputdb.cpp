// The code-and-name prompt: a name is required, both texts come back
// trimmed, and cancelling or closing returns nothing.

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

#include "core/mdlReg.h"
#include "finder/ui/dlgInputDB.h"
#include "support/ui/DialogDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using testsupport::ScriptedPrompter;

// Checks finder::dlgInputDB by both of its entrances: the static Ask, which returns a result that
// can be empty, and Init followed by core::Modal::Exec, after which Modal, mstrCode and mstrName
// are read. In each case a DialogScript fills txtCode and txtName while the dialog is open, and
// ScriptedPrompter records the messages.
class TestInputDB : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { core::mdlReg::UseIniSettings(tmp_.path() + "/Config.ini"); }
  void blankNameKeepsThePromptOpen_data();
  void blankNameKeepsThePromptOpen();
  void answers_data();
  void answers();

 private:
  // Holds the Config.ini chosen in initTestCase, so it has to live as long as the test object.
  testsupport::TempProgramFolder tmp_;
};

void TestInputDB::blankNameKeepsThePromptOpen_data() {
  QTest::addColumn<QString>("blank");
  QTest::newRow("empty") << "";
  // A name of blanks used to pass (it was tested before the trim) and came
  // back as an empty name.
  QTest::newRow("blanks only") << "   ";
}

// Both kinds of blank must lead to one message, an open dialog and the focus on the name. The same
// showing then goes on with padded texts, and the second OK closes it: " 总店 " returns as 总店 and "
// shop1 " as shop1.
void TestInputDB::blankNameKeepsThePromptOpen() {
  QFETCH(QString, blank);
  ScriptedPrompter prompter;
  testsupport::DialogScript script;
  script.on("dlgInputDB", [&](QDialog& d) {
    QCOMPARE(d.windowTitle(), QStringLiteral("新建帐套"));
    QCOMPARE(testsupport::Text(d, "txtCode"), QStringLiteral("tvbath1"));
    testsupport::SetText(d, "txtName", blank);
    testsupport::Click(d, "cmdOK");
    QVERIFY(d.isVisible());
    QVERIFY(d.focusWidget());
    QCOMPARE(d.focusWidget()->objectName(), QStringLiteral("txtName"));
    testsupport::SetText(d, "txtName", QStringLiteral(" 总店 "));
    testsupport::SetText(d, "txtCode", QStringLiteral(" shop1 "));
    testsupport::Click(d, "cmdOK");
  });
  const auto r = finder::dlgInputDB::Ask(nullptr, QStringLiteral("新建帐套"), QStringLiteral("tvbath1"), QString());
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("名称不能为空!")});
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  // Checked before r is dereferenced; a failure leaves the test here.
  QVERIFY(r);
  QCOMPARE(r->code, QStringLiteral("shop1"));
  QCOMPARE(r->name, QStringLiteral("总店"));
}

void TestInputDB::answers_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("name");
  // An empty button name means that the handler presses nothing, which is the close box case.
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("confirmed");
  // Compared in the confirmed rows alone; the "" of the other two is a filler.
  QTest::addColumn<QString>("backName");
  QTest::newRow("blanks around the name are dropped") << " c " << " 名 " << "cmdOK" << true << "名";
  QTest::newRow("empty code is accepted") << "" << "名" << "cmdOK" << true << "名";
  QTest::newRow("cancel") << "c" << "名" << "cmdCancel" << false << "";
  QTest::newRow("close box") << "c" << "名" << "" << false << "";
}

void TestInputDB::answers() {
  QFETCH(QString, code);
  QFETCH(QString, name);
  QFETCH(QString, button);
  QFETCH(bool, confirmed);
  QFETCH(QString, backName);
  ScriptedPrompter prompter;
  testsupport::DialogScript script;
  script.on("dlgInputDB", [&](QDialog& d) {
    testsupport::SetText(d, "txtCode", code);
    testsupport::SetText(d, "txtName", name);
    if (!button.isEmpty()) testsupport::Click(d, button);
  });
  // The dialog is built directly instead of through Ask, because the fields left behind after a
  // cancel are part of the check.
  finder::dlgInputDB dlg;
  dlg.Init(QStringLiteral("分组维护"), QStringLiteral("x"), QString());
  core::Modal::Exec(dlg);
  // Cancel and the close box give the same 2.
  QCOMPARE(dlg.Modal, confirmed ? 1 : 2);
  QVERIFY(prompter.asked().isEmpty());
  if (confirmed) {
    QCOMPARE(dlg.mstrCode, code.trimmed());
    QCOMPARE(dlg.mstrName, backName);
  } else {
    // The handler had typed "c" over it, so finding "x" shows that the typed code reaches the
    // field on OK and not before.
    QCOMPARE(dlg.mstrCode, QStringLiteral("x"));  // Init's values stay
  }
}

TV_TEST_MAIN(TestInputDB)
#include "tst_inputdb.moc"
