// Every command of the edition has a node in the function tree, so no command
// is open to everybody by accident. The commands are those of the
// configuration catalogue until the main window carries its menu table.

#include <QRegularExpression>
#include <QtTest>

#include "core/db/CsvReader.h"

class TestCommandRoles : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void everyCommandHasAFunctionNode();
};

namespace {
// The ids of the catalogue's command table; "(1651–1655)" in a row stands for each id of the range.
QList<int> catalogueCommandIds() {
  QFile f(QStringLiteral(TV_SOURCE_DIR "/docs/configuration.md"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  QList<int> ids;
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
}  // namespace

void TestCommandRoles::everyCommandHasAFunctionNode() {
  const QList<int> ids = catalogueCommandIds();
  QVERIFY2(ids.size() > 50, "the command table of docs/configuration.md was not found");
  QVERIFY(ids.contains(1655));

  QString error;
  const auto roles = core::ReadCsv(QStringLiteral(TV_SOURCE_DIR "/data/tmptv/rows/Sys_Roles.csv"), &error);
  QVERIFY2(roles, qPrintable(error));
  const int code = int(roles->header.indexOf(QStringLiteral("Code")));
  QVERIFY(code >= 0);
  QSet<int> nodes;
  for (const QVariantList& r : roles->rows) nodes.insert(r.value(code).toString().toInt());

  QStringList missing;
  for (int id : ids)
    if (!nodes.contains(id)) missing << QString::number(id);
  QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no Sys_Roles node for ") + missing.join(',')));
}

QTEST_GUILESS_MAIN(TestCommandRoles)
#include "tst_commandroles.moc"
