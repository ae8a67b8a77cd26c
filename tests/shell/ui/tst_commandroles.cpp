// Every command of the edition's main window (menus after the start-up
// adjustments, the rebuilt standard toolbar, the function keys, the five
// outside-program entries) has a node in the function tree, so no command is
// open to everybody by accident, and a row in the configuration catalogue.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>
#include <QDir>
#include <QtTest>

#include "core/Globals.h"
#include "core/db/CsvReader.h"
#include "shell/CommandTable.h"
#include "shell/ui/frmMain.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

class TestCommandRoles : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void everyCommandHasAFunctionNode();
};

namespace {
// The ids of the catalogue's command table; "(1651–1655)" in a row stands for each id of the range.
QSet<int> catalogueCommandIds() {
  QFile f(QStringLiteral(TV_SOURCE_DIR "/docs/configuration.md"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  QSet<int> ids;
  bool inSection = false;
  static const QRegularExpression row(QStringLiteral("^\\|\\s*(\\d+)\\s*\\|"));
  static const QRegularExpression range(QStringLiteral("\\((\\d+)[–-](\\d+)\\)"));
  for (const QString& line : lines) {
    if (line.startsWith(QStringLiteral("## "))) inSection = line.trimmed() == QStringLiteral("## Command ids");
    if (line.startsWith(QStringLiteral("### "))) inSection = false;
    if (!inSection) continue;
    const auto m = row.match(line);
    if (!m.hasMatch()) continue;
    ids << m.captured(1).toInt();
    if (const auto r = range.match(line); r.hasMatch())
      for (int id = r.captured(1).toInt(); id <= r.captured(2).toInt(); ++id) ids << id;
  }
  return ids;
}

void collect(QWidget* bar, QSet<int>& ids) {
  for (QAction* a : bar->actions()) {
    const QVariant id = a->property("cmdId");
    if (id.isValid() && id.toInt() > 0) ids << id.toInt();
    if (a->menu()) collect(a->menu(), ids);
  }
}
}  // namespace

void TestCommandRoles::everyCommandHasAFunctionNode() {
  testsupport::TempProgramFolder folder;
  for (int i = 0; i < 5; ++i) core::gExternExe[size_t(i)] = QStringLiteral("/usr/bin/true|外部程序%1").arg(i + 1);
  shell::frmMain* w = shell::frmMain::Load();
  QSet<int> ids;
  collect(w->menuBar(), ids);
  collect(w->StandardToolBar(), ids);
  for (const auto& k : shell::CommandTable::KeyBindings()) ids << k.id;
  shell::frmMain::Unload();
  QVERIFY(ids.contains(1655));
  QVERIFY(ids.contains(1176));
  QVERIFY(ids.size() > 60);

  // The table's rows: its own file and the topic files that load into it.
  QSet<int> nodes;
  const QDir rows(QStringLiteral(TV_SOURCE_DIR "/data/tmptv/rows"));
  for (const QString& file : rows.entryList({QStringLiteral("Sys_Roles.csv"), QStringLiteral("Sys_Roles.*.csv")})) {
    QString error;
    const auto roles = core::ReadCsv(rows.filePath(file), &error);
    QVERIFY2(roles, qPrintable(error));
    const int code = int(roles->header.indexOf(QStringLiteral("Code")));
    QVERIFY(code >= 0);
    for (const QVariantList& r : roles->rows) nodes.insert(r.value(code).toString().toInt());
  }
  const QSet<int> catalogue = catalogueCommandIds();

  QStringList noNode, notCatalogued;
  for (int id : ids) {
    if (!nodes.contains(id)) noNode << QString::number(id);
    if (!catalogue.contains(id)) notCatalogued << QString::number(id);
  }
  QVERIFY2(noNode.isEmpty(), qPrintable(QStringLiteral("no Sys_Roles node for ") + noNode.join(',')));
  QVERIFY2(notCatalogued.isEmpty(),
           qPrintable(QStringLiteral("not in docs/configuration.md: ") + notCatalogued.join(',')));
}

TV_TEST_MAIN(TestCommandRoles)
#include "tst_commandroles.moc"
