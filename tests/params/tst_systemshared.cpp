// SQL Server text, scale barcodes, the record type of a group row, pictures.

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "core/DbGlobals.h"
#include "params/ParamGlobals.h"
#include "params/mdlSystemShared.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using namespace params::mdlSystem;
using core::Decimal;

// Checks four helpers: SQL text rewritten for SQL Server, scale barcodes split by a mask, the
// record type looked up for a group row, and pictures loaded from a path or web address. The first
// two work on text alone and run from data tables. The lookup needs a database and a scripted
// prompter to catch its warning. The picture test writes its own file and answers its own web
// request, so it needs no outside network.
class TestSystemShared : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void convertSqlToServer_data();
  void convertSqlToServer();
  void scaleBarCode_data();
  void scaleBarCode();
  void scaleBarCodeDefaultMask();
  void gridTypeById();
  void picturePath();
};

void TestSystemShared::convertSqlToServer_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("expected");
  QTest::newRow("date marks and now") << "Select * From T Where D >= #2026-01-05# And E < now()"
                                      << "Select * From T Where D >= '2026-01-05' And E < getdate()";
  // time() and date() also become getdate(), which returns date and time together.
  QTest::newRow("time and date") << "Select time(), date()" << "Select getdate(), getdate()";
  // The function names are matched by case, so only the lower-case forms are replaced.
  QTest::newRow("capitals stay") << "Select NOW(), Date()" << "Select NOW(), Date()";
  // Used to turn "Room #1" into broken SQL: a value's "#" is no date mark.
  QTest::newRow("hash inside a text value") << "Update T Set Name = 'Room #1 now()' Where D = #2026-01-05#"
                                            << "Update T Set Name = 'Room #1 now()' Where D = '2026-01-05'";
}

void TestSystemShared::convertSqlToServer() {
  QFETCH(QString, sql);
  QFETCH(QString, expected);
  QCOMPARE(ConvertSqlToServer(sql), expected);
}

void TestSystemShared::scaleBarCode_data() {
  QTest::addColumn<QString>("mask");
  QTest::addColumn<QString>("barcode");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("quantity");
  QTest::addColumn<QString>("money");
  // Mask and barcode are read side by side: F skips 9, WW takes 12, NN takes 34, and C skips 5.
  // The quantity counts hundredths, so 34 becomes 0.34.
  QTest::newRow("quantity") << "FWWNNC" << "912345" << "12" << "0.34" << "0";
  QTest::newRow("money") << "FWWEEC" << "912345" << "12" << "0" << "0.34";
  // WWWWW takes 00123 and keeps its zeros because the code is text; NNNNN takes 01250, which is
  // 12.50.
  QTest::newRow("default mask") << "FFWWWWWNNNNNC" << "2100123012505" << "00123" << "12.5" << "0";
  // Only the first five digits have a mask letter; the rest are ignored.
  QTest::newRow("longer than the mask") << "FWWNN" << "9123456789" << "12" << "0.34" << "0";
  // The barcode ends after the first N, so the quantity is 3 hundredths, not 3 padded to the width
  // of the mask.
  QTest::newRow("shorter than the mask") << "FWWNNNNC" << "9123" << "12" << "0.03" << "0";
  QTest::newRow("lower-case letters ignored") << "fwwnnc" << "912345" << "" << "0" << "0";
  // The x falls under C, which is not read, so both values are still complete.
  QTest::newRow("not digits") << "FWWNNC" << "91234x" << "12" << "0.34" << "0";
  // NNN covers "x45". Reading stops at the x before any digit is taken, which gives 0.
  QTest::newRow("stops at a non-digit") << "FWWNNNC" << "912x456" << "12" << "0" << "0";
}

void TestSystemShared::scaleBarCode() {
  QFETCH(QString, mask);
  QFETCH(QString, barcode);
  QFETCH(QString, code);
  QFETCH(QString, quantity);
  QFETCH(QString, money);
  const ScaleBarCode r = ParseScaleBarCode(barcode, mask);
  QCOMPARE(r.code, code);
  QCOMPARE(r.quantity, Decimal::Parse(quantity).value());
  QCOMPARE(r.money, Decimal::Parse(money).value());
}

void TestSystemShared::scaleBarCodeDefaultMask() {
  // With the global mask empty and no mask passed, the parser has to supply its default.
  params::gStrBarCodeMode.clear();
  const ScaleBarCode r = ParseScaleBarCode(QStringLiteral("2100123012505"));
  // The default is also stored in the global, so the call has a lasting effect beyond its result.
  QCOMPARE(params::gStrBarCodeMode, QStringLiteral("FFWWWWWNNNNNC"));
  QCOMPARE(r.code, QStringLiteral("00123"));
  QCOMPARE(r.quantity, Decimal::Parse("12.5").value());
}

void TestSystemShared::gridTypeById() {
  // Created before the lookups, so that the warning of the failing one is recorded here.
  testsupport::ScriptedPrompter prompter;
  QTemporaryDir dir;
  core::gDbAdo = std::make_shared<core::DbTool>();
  core::gDbAdo->SetFileName(dir.path() + QStringLiteral("/a.sys"));
  QVERIFY(core::gDbAdo->CreateNew());
  QVERIFY(core::gDbAdo->ExecuteScript(QStringLiteral("CREATE TABLE Pub_CJGroup (ID INTEGER, GridType VARCHAR(10));\n"
                                                     "INSERT INTO Pub_CJGroup VALUES (1, '5106');\n"
                                                     "INSERT INTO Pub_CJGroup VALUES (2, NULL);\n")));
  // The column holds text, yet the result must be a number: QVariant(5106), not "5106".
  QCOMPARE(GetGridTypeByID(*core::gDbAdo, QStringLiteral("Pub_CJGroup"), 1), QVariant(5106));
  QCOMPARE(GetGridTypeByID(*core::gDbAdo, QStringLiteral("Pub_CJGroup"), 2), QVariant(0));
  QCOMPARE(GetGridTypeByID(*core::gDbAdo, QStringLiteral("Pub_CJGroup"), 99), QVariant(0));
  QVERIFY(prompter.asked().isEmpty());
  // A failed query gives an invalid value, which callers can tell from the 0 of a null type or a
  // missing row.
  QVERIFY(!GetGridTypeByID(*core::gDbAdo, QStringLiteral("NoSuchTable"), 1).isValid());
  QCOMPARE(prompter.asked().size(), 1);
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  // The global would outlive dir, so the database is let go while its folder still exists.
  core::gDbAdo.reset();
}

void TestSystemShared::picturePath() {
  QTemporaryDir dir;
  // Unequal sides, so that swapped width and height would show in the size checks.
  QImage img(4, 3, QImage::Format_RGB32);
  img.fill(Qt::red);
  // The blank in the name matters: it gives the %20 and file-URL forms below something to decode.
  const QString path = dir.path() + QStringLiteral("/my pic.png");
  QVERIFY(img.save(path));
  QImage out;
  QVERIFY(LoadPicturePath(path, out));
  QCOMPARE(out.size(), QSize(4, 3));
  QVERIFY(LoadPicturePath(QString(path).replace(' ', QStringLiteral("%20")), out));
  QVERIFY(LoadPicturePath(QUrl::fromLocalFile(path).toString(), out));
  QVERIFY(!LoadPicturePath(dir.path() + QStringLiteral("/none.png"), out));
  // The load before this one had filled out, so a failed load must clear it rather than leave the
  // old picture.
  QVERIFY(out.isNull());
  QVERIFY(!LoadPicturePath(QString(), out));

  // From a web address: a one-shot server on the loopback.
  QByteArray png;
  {
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
  }
  QTcpServer server;
  // No port is given, so the system picks a free one; the address below asks the server for it.
  QVERIFY(server.listen(QHostAddress::LocalHost));
  // Server and caller share one thread, so this answer can be sent only if LoadPicturePath lets
  // events run while it waits.
  connect(&server, &QTcpServer::newConnection, &server, [&] {
    QTcpSocket* s = server.nextPendingConnection();
    connect(s, &QTcpSocket::readyRead, s, [s, png] {
      s->readAll();
      // The length must match the bytes sent, as it tells the client where the picture ends.
      s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
               QByteArray::number(png.size()) + "\r\n\r\n" + png);
      s->disconnectFromHost();
    });
  });
  QVERIFY(LoadPicturePath(QStringLiteral("http://127.0.0.1:%1/p.png").arg(server.serverPort()), out));
  // The failed loads above left out empty, so this size can only come from the download.
  QCOMPARE(out.size(), QSize(4, 3));
}

TV_TEST_GUILESS_MAIN(TestSystemShared)
#include "tst_systemshared.moc"
