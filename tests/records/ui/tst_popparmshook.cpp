// The grid's pop-up on the program's road: the pop-up value editor answers
// it, and a cancel keeps the cell's text.

#include <QtTest>

#include "app/AccountSessions.h"
#include "core/ui/ModalDialog.h"
#include "grid/ui/GridUiHooks.h"
#include "params/AccountSession.h"
#include "records/ui/popParms.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/TestRegistry.h"

class TestPopParmsHook : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void gridPopUpIsTheValueEditor();
};

void TestPopParmsHook::gridPopUpIsTheValueEditor() {
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  // The test sets no hook itself: it takes the one in place after the shell has started.
  const grid::PopParmsHook hook = grid::PopParms();
  QVERIFY(hook);
  grid::PopParmsRequest request;
  request.title = QStringLiteral("请选择商品");
  request.mode = 2;
  // The session exists only after the login, so the request can be filled only from here on.
  request.db = &app::CurrentSession()->db();
  bool placed = false;
  {
    // The handler runs while the hook's dialog is open. Its scope ends before the cancelling
    // handler below is set.
    core::Modal::ScopedHandler answer([](QDialog& d) {
      auto* pop = qobject_cast<records::ui::popParms*>(&d);
      QVERIFY(pop);
      pop->ToolbarClick(QStringLiteral("find"));
    });
    QCOMPARE(hook(request, [&](QWidget*) { placed = true; }), std::optional<QString>(QStringLiteral("Find")));
  }
  QVERIFY(placed);
  core::Modal::ScopedHandler cancel([](QDialog& d) { d.reject(); });
  request.mode = 0;
  request.resultText = QStringLiteral("旧值");
  // A cancel gives no value at all, not an empty string, so the caller can tell it from a cleared
  // cell.
  QCOMPARE(hook(request, {}), std::optional<QString>());
}

TV_TEST_MAIN(TestPopParmsHook)
#include "tst_popparmshook.moc"
