// The front-desk board and the shift handover on the program's road: the
// login opens the real board as the module window, its commands reach it
// through the main window, and the handover command switches the user shown
// in the status bar.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QtTest>

#include "app/InstallServices.h"
#include "core/ui/ModalDialog.h"
#include "frontdesk/ui/dlgHotelJBGL.h"
#include "frontdesk/ui/frmHotel.h"
#include "grid/ui/FlexGrid.h"
#include "helpers/ShellFixture.h"
#include "params/ParamGlobals.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;

class TestFrontDeskRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void boardAndHandoverThroughTheMainWindow();
};

void TestFrontDeskRoad::boardAndHandoverThroughTheMainWindow() {
  ShellFixture f;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f.start());
  // The program's board, which the shell's fixture leaves out: the login
  // opens it, and the module command only brings it forward.
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  QCOMPARE(w->Workspace()->subWindowList().size(), 1);
  w->Execute(1302, QString());
  auto* board = qobject_cast<frontdesk::frmHotel*>(w->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  QCOMPARE(w->Workspace()->subWindowList().size(), 1);
  w->Execute(1302, QString());
  QCOMPARE(w->Workspace()->subWindowList().size(), 1);
  QVERIFY(board->TileGrid(0)->model());

  QVERIFY(ShellFixture::addUser(90, QStringLiteral("B"), QStringLiteral("b-pass")));
  int shown = 0;
  core::Modal::ScopedHandler answer([&](QDialog& dialog) {
    auto* handover = qobject_cast<frontdesk::dlgHotelJBGL*>(&dialog);
    if (!handover) return;
    ++shown;
    handover->cmbUserID()->setEditText(QStringLiteral("B"));
    handover->txtPwd()->setText(QStringLiteral("b-pass"));
    QVERIFY(handover->SaveSetting());
  });
  w->Execute(1172, QStringLiteral("交班管理"));
  QCOMPARE(shown, 1);
  QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusPanel5"))->text(), QStringLiteral("当前用户：B"));
  QCOMPARE(params::gUserName, QStringLiteral("B"));
  QCOMPARE(params::gLoginID, 90);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select JBMan || '>' || BillMan From Hotel_JBGL")).toString(),
           QStringLiteral("Admin>B"));
}

TV_TEST_MAIN(TestFrontDeskRoad)
#include "tst_frontdeskroad.moc"
