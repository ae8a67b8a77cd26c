// The single-user set an owner works in, through the program's own road: the
// set the first start made stands in the account-set window's list and opens
// from it; a second set opened there is the one the next start opens; and
// after 压缩数据 the road the program names leads back to the set that was
// compacted.

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/mdlWzdFile.h"
#include "core/ui/dlgWzdFile.h"
#include "helpers/RoadFixture.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

namespace {

QString shownCaption(QString caption) {
  static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
  return caption.remove(accessKey).remove(QLatin1Char('&')).trimmed();
}

// The menu entry a message's road names ("【文件】-【用户登录】"), looked up in
// the main window's menus by the captions a user reads; nothing when the
// menus show no such road.
QAction* entryOfRoad(const QString& road) {
  if (!road.startsWith(QStringLiteral("【")) || !road.endsWith(QStringLiteral("】"))) return nullptr;
  const QStringList parts = road.mid(1, road.size() - 2).split(QStringLiteral("】-【"));
  QList<QAction*> level = shell::frmMain::Instance()->menuBar()->actions();
  QAction* found = nullptr;
  for (const QString& part : parts) {
    found = nullptr;
    for (QAction* a : level)
      if (!a->isSeparator() && a->isVisible() && shownCaption(a->text()) == part) found = a;
    if (!found) return nullptr;
    level = found->menu() ? found->menu()->actions() : QList<QAction*>{};
  }
  return found && !found->menu() ? found : nullptr;
}

// The road a message names, 【…】-【…】 up to its last 】.
QString roadIn(const QString& message) {
  const qsizetype from = message.indexOf(QStringLiteral("【"));
  const qsizetype to = message.lastIndexOf(QStringLiteral("】"));
  return from >= 0 && to > from ? message.mid(from, to - from + 1) : QString();
}

// The grid row of the account-set window whose 数据位置 is that file.
int rowOfFile(core::dlgWzdFile& w, const QString& file) {
  QTableWidget* g = w.grid();
  for (int c = 0; c < g->columnCount(); ++c)
    if (g->horizontalHeaderItem(c)->text() == QStringLiteral("数据位置"))
      for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, c) && QFileInfo(g->item(r, c)->text()) == QFileInfo(file)) return r;
  return -1;
}

void press(QDialog& d, const QString& key) {
  QAction* a = d.findChild<QAction*>(key);
  QVERIFY2(a, qPrintable(key));
  a->trigger();
}

}  // namespace

class TestSetInUse : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void setInUseIsListedAndTheSetLastUsedOpensNextStart();
  void roadNamedAfterCompactingOpensTheCompactedSet();
};

// Used to go wrong: 打开 said "系统检测到您还未创建帐套数据！" while the demo set
// was open (the set in use was in no list), and a second set chosen there was
// forgotten at the next start, which opened tvbathData.sys again.
void TestSetInUse::setInUseIsListedAndTheSetLastUsedOpensNextStart() {
  apptest::RoadFixture f;
  QVERIFY(f.install());
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  auto r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  const QString demo = core::gDftPathWork + QStringLiteral("/tvbathData.sys");
  QCOMPARE(core::gDbAdo->FileName(), demo);
  const QString branch = core::mdlWzdFile::SetFilePath(QStringLiteral("tvbath1"));

  // 打开: the set in use is listed (and current); 增加 makes a second one,
  // which is then opened.
  bool listed = false;
  bool current = false;
  f.dialogs().on(QStringLiteral("dlgWzdFile"), [&](QDialog& d) {
    auto& w = static_cast<core::dlgWzdFile&>(d);
    const int row = rowOfFile(w, demo);
    listed = row >= 0;
    current = row >= 0 && w.grid()->currentRow() == row;
    press(d, QStringLiteral("Add"));
    const int made = rowOfFile(w, branch);
    QVERIFY(made >= 0);
    w.grid()->setCurrentCell(made, 0);
    press(d, QStringLiteral("OK"));
  });
  f.dialogs().on(QStringLiteral("dlgInputDB"), [](QDialog& d) {
    testsupport::SetText(d, QStringLiteral("txtCode"), QStringLiteral("tvbath1"));
    testsupport::SetText(d, QStringLiteral("txtName"), QStringLiteral("分店"));
    testsupport::Click(d, QStringLiteral("cmdOK"));
  });
  shell::frmMain::Instance()->Execute(57601, QStringLiteral("打开(&O)"));
  QVERIFY2(listed, qPrintable(prompter.messageTexts().join('|')));
  QVERIFY(current);
  QVERIFY(!prompter.messageTexts().contains(QStringLiteral("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！")));
  QCOMPARE(core::gDbAdo->FileName(), branch);

  // The next start opens the set used last, under its name.
  r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  QCOMPARE(core::gDbAdo->FileName(), branch);
  QVERIFY(shell::frmMain::Instance()->windowTitle().startsWith(QStringLiteral("分店")));
}

// Used to go wrong: after 压缩数据 every command said "请先在【文件】-【打开帐套】
// 打开帐套！", a menu entry that does not exist.
void TestSetInUse::roadNamedAfterCompactingOpensTheCompactedSet() {
  apptest::RoadFixture f;
  QVERIFY(f.install());
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  const auto r = f.run();
  QVERIFY2(!r.ended, qPrintable(prompter.lastMessage()));
  const QString set = core::gDbAdo->FileName();

  // 文件 › 压缩数据, the board closed for it.
  QAction* compact = entryOfRoad(QStringLiteral("【文件】-【压缩数据】"));
  QVERIFY(compact);
  prompter.answerMessage(platform::Yes);  // 压缩数据库必须关闭当前帐套？
  prompter.answerMessage(platform::Ok);   // 已经成功压缩数据库了！
  compact->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功压缩数据库了！"));
  QVERIFY(!core::gDbAdo);

  // A command that needs the set names the road back ...
  prompter.answerMessage(platform::Ok);
  shell::frmMain::Instance()->Execute(1172, QStringLiteral("交班管理"));
  const QString said = prompter.lastMessage();
  QVERIFY2(said.startsWith(QStringLiteral("当前没有打开的帐套")), qPrintable(said));
  QAction* back = entryOfRoad(roadIn(said));
  QVERIFY2(back, qPrintable(said));

  // ... which opens the compacted set again, with its login and its board.
  back->trigger();
  QVERIFY2(core::gDbAdo && core::gDbAdo->IsOpen(), qPrintable(prompter.lastMessage()));
  QCOMPARE(core::gDbAdo->FileName(), set);
  QVERIFY(shell::frmMain::Instance()->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(f.dialogs().met().count(QStringLiteral("frmLogin")) >= 2);
}

TV_TEST_MAIN(TestSetInUse)
#include "tst_setinuse.moc"
