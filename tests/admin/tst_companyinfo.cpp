// The company information on both engines: edits stored by row and read
// by the printouts' parameters, the order the moves write, adding with a
// unique code and deleting only codes the program does not name.

#include <QtTest>

#include "admin/CompanyInfo.h"
#include "bills/mdlJxcPrint.h"
#include "bills/clsOrder.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

int IdOf(const QList<admin::InfoRow>& rows, const QString& code) {
  for (const admin::InfoRow& r : rows)
    if (r.code == code) return r.id;
  return 0;
}

}  // namespace

class TestCompanyInfo : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void editsReachThePrintouts_data() { testsupport::AddEngineRows(); }
  void editsReachThePrintouts();
  void addMoveDelete_data() { testsupport::AddEngineRows(); }
  void addMoveDelete();
};

// Edits used to stay in the grid and were never stored.
void TestCompanyInfo::editsReachThePrintouts() {
  ROOMS_OPEN(d);
  QList<admin::InfoRow> rows;
  QVERIFY(admin::LoadCompanyInfo(d.db(), rows));
  const int fax = IdOf(rows, "CorpFax");
  QVERIFY(fax > 0);
  QString why;
  QVERIFY2(admin::SetInfoCell(d.db(), fax, "Cont", "0571-12345678", &why), qPrintable(why));
  QVERIFY(admin::SetInfoCell(d.db(), fax, "Name", "传真号码"));
  QHash<QString, QString> parms;
  bills::mdlJxc::BuildRptParm(parms, bills::clsOrder{}, 0, QString());
  QCOMPARE(parms.value("l_corpfax"), QStringLiteral("0571-12345678"));
  QCOMPARE(d.scalar("Select Name From Sys_Info Where ID=?", {fax}).toString(), QStringLiteral("传真号码"));
  // Refused cells keep their stored value.
  QVERIFY(!admin::SetInfoCell(d.db(), fax, "IsOrg", "1", &why));
  QVERIFY(!admin::SetInfoCell(d.db(), fax, "Code; Drop Table Sys_Info", "x", &why));
  QVERIFY(d.exec("Insert Into Sys_Info (ID, Code, Name, Cont, OrderNo) Values (900, 'ZYLB', '专业类别', 'A', 99)"));
  QVERIFY(!admin::SetInfoCell(d.db(), 900, "Cont", "B", &why));
  QCOMPARE(d.scalar("Select Cont From Sys_Info Where ID=900").toString(), QStringLiteral("A"));
  QVERIFY(!admin::SetInfoCell(d.db(), 12345, "Cont", "B", &why));
}

void TestCompanyInfo::addMoveDelete() {
  ROOMS_OPEN(d);
  QString why;
  const int added = admin::AddInfo(d.db(), " Wechat ", "微信", &why);
  QVERIFY2(added > 0, qPrintable(why));
  QCOMPARE(admin::AddInfo(d.db(), "wechat", "again", &why), 0);
  QVERIFY(why.contains(QStringLiteral("已经存在")));
  QCOMPARE(admin::AddInfo(d.db(), "  ", "x", &why), 0);
  QList<admin::InfoRow> rows;
  QVERIFY(admin::LoadCompanyInfo(d.db(), rows));
  QCOMPARE(rows.last().id, added);
  QCOMPARE(rows.last().code, QStringLiteral("Wechat"));

  // Moved to the top, it stays there.
  QList<int> ids;
  for (const admin::InfoRow& r : rows) ids << r.id;
  ids.move(ids.size() - 1, 0);
  QVERIFY(admin::SaveInfoOrder(d.db(), ids));
  QVERIFY(admin::LoadCompanyInfo(d.db(), rows));
  QCOMPARE(rows.first().id, added);

  QVERIFY(!admin::DeleteInfo(d.db(), IdOf(rows, "CorpName"), &why));
  QCOMPARE(d.count("Select Count(*) From Sys_Info Where Code='CorpName'"), 1);
  QVERIFY(admin::DeleteInfo(d.db(), added));
  QCOMPARE(d.count("Select Count(*) From Sys_Info Where ID=?", {added}), 0);
}

TV_TEST_GUILESS_MAIN(TestCompanyInfo)
#include "tst_companyinfo.moc"
