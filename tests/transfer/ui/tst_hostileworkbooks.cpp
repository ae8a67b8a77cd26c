// Hostile workbooks through the import dialog of the member list, on both
// engines, under a 2 GB address-space limit: a cell at A2000000000, a member
// that says it inflates to 3 GiB, and two hundred damaged files (cut short,
// junk, addresses past a sheet's limits, zip bombs, shared-string indexes
// out of range, entity declarations, flipped bytes) are each refused with a message; the grid
// takes nothing of them and no record is stored.
// Guards hostileWorkbookCannotExhaustMemory: the reader used to grow a sheet
// to any address a file named and set aside a member's stated size whole,
// so such a file took all the memory there was and the program died.

#include <QtTest>

#include <sys/resource.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolBar>

#include "doclist/ui/frmDocument.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "transfer/Workbook.h"
#include "transfer/helpers/TestFiles.h"
#include "transfer/helpers/ZipBytes.h"
#include "transfer/ui/dlgImpData.h"

struct HostileFile {
  QString label;
  QByteArray bytes;
};

namespace {

using transfertest::SheetXml;
using transfertest::WorkbookMembers;
using transfertest::ZipMember;
using transfertest::ZipOf;

constexpr rlim_t kHostileAddressSpace = rlim_t(2) << 30;


QByteArray CellRow(const QByteArray& ref, const QByteArray& rowAttr = {}) {
  return "<row" + rowAttr + "><c r=\"" + ref + "\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
}

QByteArray GoodSheet() {
  QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>";
  for (int r = 2; r <= 40; ++r)
    rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" +
            QByteArray::number(1000 + r) + "</v></c><c r=\"B" + QByteArray::number(r) +
            "\" t=\"inlineStr\"><is><t>会员" + QByteArray::number(r) + "</t></is></c></row>";
  return SheetXml(rows);
}

QByteArray GoodShared() {
  return "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"2\">"
         "<si><t>CODE</t></si><si><t>NAME</t></si></sst>";
}

QByteArray WithSheet(const QByteArray& sheet) { return ZipOf(WorkbookMembers(sheet, GoodShared())); }

QByteArray SharedIndexFile(const QByteArray& index) {
  return WithSheet(SheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>" + index + "</v></c></row>"));
}

// The good workbook with one member changed.
QByteArray WithMember(const QString& name, const std::function<void(ZipMember&)>& change) {
  QList<ZipMember> members = WorkbookMembers(GoodSheet(), GoodShared());
  for (ZipMember& m : members)
    if (m.name == name) change(m);
  return ZipOf(members);
}

QList<HostileFile> HostileFiles() {
  QList<HostileFile> files;
  const auto add = [&](const QString& label, const QByteArray& bytes) { files << HostileFile{label, bytes}; };
  const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");

  add(QStringLiteral("cell at A2000000000"), WithSheet(SheetXml(CellRow("A2000000000"))));
  add(QStringLiteral("member of 3 GiB stated"), WithMember(sheet, [](ZipMember& m) { m.statedSize = 3ll << 30; }));

  // Addresses past a sheet's limits, and ones that are no address.
  for (const QByteArray& ref :
       QList<QByteArray>{"ZZZZZZZ1", "XFE1", "A1048577", "XFD1048577", "AAAAAAAAAAAAAAAAAAAAAAAA1",
                         "A99999999999999999999", "A0", "A-1", "1A", "", "\xc3\xa9" "1", "AB12CD"})
    add(QStringLiteral("address ") + QString::fromUtf8(ref), WithSheet(SheetXml(CellRow(ref))));
  add(QStringLiteral("row r 2000000000"),
      WithSheet(SheetXml("<row r=\"2000000000\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>")));
  add(QStringLiteral("row r negative"), WithSheet(SheetXml("<row r=\"-5\"><c><v>1</v></c></row>")));
  {
    // Far-apart cells: each row held whole up to its last column.
    QByteArray rows;
    for (int r = 1; r <= 300; ++r) rows += CellRow("XFD" + QByteArray::number(r));
    add(QStringLiteral("sparse cells"), WithSheet(SheetXml(rows)));
  }

  // Members whose stated sizes lie, and a real bomb.
  for (qint64 stated : {qint64(0xFFFFFFFFu), qint64(1) << 30, qint64(65) << 20})
    add(QStringLiteral("stated size %1").arg(stated), WithMember(sheet, [stated](ZipMember& m) { m.statedSize = stated; }));
  add(QStringLiteral("shared strings stated 3 GiB"),
      WithMember(QStringLiteral("xl/sharedStrings.xml"), [](ZipMember& m) { m.statedSize = 3ll << 30; }));
  add(QStringLiteral("workbook stated 3 GiB"),
      WithMember(QStringLiteral("xl/workbook.xml"), [](ZipMember& m) { m.statedSize = 3ll << 30; }));
  add(QStringLiteral("bomb stated small"), WithMember(sheet, [](ZipMember& m) {
        m.data = QByteArray(80 << 20, ' ');
        m.statedSize = 1024;
      }));
  add(QStringLiteral("stored size lie"), WithMember(QStringLiteral("xl/workbook.xml"), [](ZipMember& m) {
        m.statedSize = m.data.size() + 100;
      }));
  add(QStringLiteral("crc lie"), WithMember(sheet, [](ZipMember& m) { m.statedCrc = 12345; }));
  add(QStringLiteral("encrypted"), WithMember(sheet, [](ZipMember& m) { m.flags = 1; }));

  // Shared-string indexes that name no string.
  for (const QByteArray& index : QList<QByteArray>{"2", "5", "99999999", "-1", "x", "100000000000000000000", ""})
    add(QStringLiteral("shared index ") + QString::fromLatin1(index), SharedIndexFile(index));

  // Entities: a workbook part declares none, and nested ones expand past
  // any memory.
  {
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i)
      laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    laughs += "]><sst><si><t>&l9;</t></si><si><t>NAME</t></si></sst>";
    add(QStringLiteral("nested entities"),
        WithMember(QStringLiteral("xl/sharedStrings.xml"), [laughs](ZipMember& m) { m.data = laughs; }));
    add(QStringLiteral("entity in the sheet"),
        WithSheet("<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY x \"x\">]><worksheet><sheetData>"
                  "<row><c t=\"inlineStr\"><is><t>&x;</t></is></c></row></sheetData></worksheet>"));
  }

  // Parts missing or broken.
  add(QStringLiteral("no workbook"), [] {
    QList<ZipMember> m = WorkbookMembers(GoodSheet(), GoodShared());
    m.removeAt(1);
    return ZipOf(m);
  }());
  add(QStringLiteral("no relations"), [] {
    QList<ZipMember> m = WorkbookMembers(GoodSheet(), GoodShared());
    m.removeAt(2);
    return ZipOf(m);
  }());
  add(QStringLiteral("sheet member missing"), [] {
    QList<ZipMember> m = WorkbookMembers(GoodSheet(), GoodShared());
    m.removeLast();
    return ZipOf(m);
  }());
  add(QStringLiteral("sheet xml broken"), WithSheet("<worksheet><sheetData><row><c r=\"A1\"><v>1</v></c>"));
  add(QStringLiteral("shared xml broken"),
      WithMember(QStringLiteral("xl/sharedStrings.xml"), [](ZipMember& m) { m.data = "<sst><si><t>CODE</t>"; }));
  add(QStringLiteral("workbook xml broken"),
      WithMember(QStringLiteral("xl/workbook.xml"), [](ZipMember& m) { m.data.chop(20); }));
  {
    QByteArray zip64 = WithSheet(GoodSheet());
    const qsizetype eocd = zip64.lastIndexOf("PK\x05\x06");
    zip64[eocd + 10] = char(0xff);
    zip64[eocd + 11] = char(0xff);
    add(QStringLiteral("zip64 marker"), zip64);
  }
  {
    QByteArray method = WithSheet(GoodSheet());
    const qsizetype dir = method.lastIndexOf("PK\x01\x02");
    method[dir + 10] = char(12);  // bzip2
    add(QStringLiteral("unknown method"), method);
  }

  const QByteArray good = WithSheet(GoodSheet());
  QRandomGenerator random(20251130);
  // Cut short anywhere.
  for (int i = 0; i < 40; ++i) {
    const qsizetype keep = qsizetype(random.bounded(quint32(good.size() - 1)));
    add(QStringLiteral("cut at %1").arg(keep), good.left(keep));
  }
  // Junk, some behind a zip header.
  for (int i = 0; i < 30; ++i) {
    QByteArray junk(int(random.bounded(1, 5000)), Qt::Uninitialized);
    for (char& c : junk) c = char(random.bounded(256));
    if (i % 2 == 0) junk.prepend("PK\x03\x04");
    add(QStringLiteral("junk %1").arg(i), junk);
  }
  // Bytes flipped inside the sheet's compressed data.
  const QByteArray name = sheet.toUtf8();
  const qsizetype dataStart = good.indexOf(name) + name.size();
  // The last byte may end in padding bits that change nothing.
  const qsizetype dataSize = transfertest::RawDeflate(GoodSheet()).size() - 1;
  for (int i = 0; i < 92; ++i) {
    QByteArray flipped = good;
    const int flips = 1 + i % 3;
    for (int k = 0; k < flips; ++k) {
      const qsizetype at = dataStart + qsizetype(random.bounded(quint32(dataSize)));
      flipped[at] = char(flipped[at] ^ char(1 + random.bounded(255)));
    }
    add(QStringLiteral("flipped %1").arg(i), flipped);
  }
  return files;
}

doclist::frmDocument* OpenMemberListForHostile() {
  testsupport::ScriptedPrompter opening;
  shell::mdlNav::WinCmdMsg(1704, QString(), QString());
  shell::frmMain* main = shell::frmMain::Instance();
  if (!main) return nullptr;
  for (QMdiSubWindow* sub : main->Workspace()->subWindowList())
    if (auto* d = qobject_cast<doclist::frmDocument*>(sub->widget())) {
      main->Workspace()->setActiveSubWindow(sub);
      return d;
    }
  return nullptr;
}

transfer::ui::dlgImpData* ShownHostileDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<transfer::ui::dlgImpData*>(w); d && d->isVisible()) return d;
  return nullptr;
}

}  // namespace

class TestHostileWorkbooks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();
  void hostileWorkbookCannotExhaustMemory_data();
  void hostileWorkbookCannotExhaustMemory();

 private:
  rlimit before_{};
  QTemporaryDir dir_;
  QList<HostileFile> files_;
};

void TestHostileWorkbooks::initTestCase() {
  QVERIFY(dir_.isValid());
  files_ = HostileFiles();
  QVERIFY(files_.size() >= 202);
  QCOMPARE(getrlimit(RLIMIT_AS, &before_), 0);
  rlimit limited = before_;
  if (limited.rlim_cur == RLIM_INFINITY || limited.rlim_cur > kHostileAddressSpace)
    limited.rlim_cur = kHostileAddressSpace;
  QCOMPARE(setrlimit(RLIMIT_AS, &limited), 0);
}

void TestHostileWorkbooks::cleanupTestCase() { setrlimit(RLIMIT_AS, &before_); }

void TestHostileWorkbooks::hostileWorkbookCannotExhaustMemory_data() {
  QTest::addColumn<int>("engine");
  QTest::newRow("sqlite") << 0;
  QTest::newRow("postgresql") << 1;
}

void TestHostileWorkbooks::hostileWorkbookCannotExhaustMemory() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2025, 11, 30), QTime(10, 0)));
  shelltest::ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(OpenMemberListForHostile());
  {
    testsupport::ScriptedPrompter quiet;
    shell::frmMain::Instance()->Execute(1076, QStringLiteral("导入数据"));
  }
  transfer::ui::dlgImpData* d = ShownHostileDialog();
  QVERIFY(d);
  const int members = shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt();
  QAction* import = d->findChild<QToolBar*>(QStringLiteral("tbrTop"))->findChild<QAction*>(QStringLiteral("Import"));
  QVERIFY(import);
  for (int i = 0; i < files_.size(); ++i) {
    const QString path = dir_.filePath(QStringLiteral("hostile%1.xlsx").arg(i));
    QVERIFY(transfertest::WriteBytes(path, files_[i].bytes));
    testsupport::ScriptedPrompter prompter;
    QVERIFY2(!d->OpenSource(path), qPrintable(files_[i].label));
    QVERIFY2(prompter.asked().size() == 1 && !prompter.lastMessage().isEmpty(), qPrintable(files_[i].label));
    QVERIFY2(d->grdTbl()->model()->Rows() <= 2, qPrintable(files_[i].label));
    QVERIFY2(!import->isEnabled(), qPrintable(files_[i].label));
    QFile::remove(path);
  }
  QCOMPARE(transfer::DamagedWorkbookText(),
           QStringLiteral("当前导入Excel文件不是预期格式，请用Excel程序打开文件，重新保存一下再导入！"));
  {
    testsupport::ScriptedPrompter prompter;
    d->DoImport();
    QCOMPARE(prompter.lastMessage(), QStringLiteral("无数据内容可导入！      "));
  }
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt(), members);
  // The same road takes the undamaged book: the files differ from it only
  // where they were made hostile.
  const QString good = dir_.filePath(QStringLiteral("good.xlsx"));
  QVERIFY(transfertest::WriteBytes(good, WithSheet(GoodSheet())));
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(d->OpenSource(good), qPrintable(prompter.lastMessage()));
  QCOMPARE(d->grdTbl()->model()->Rows(), 41);
  QCOMPARE(d->grdTbl()->model()->TextMatrix(40, 2), QStringLiteral("会员40"));
  d->close();
  shell::frmMain::Instance()->Workspace()->closeAllSubWindows();
}

TV_TEST_MAIN(TestHostileWorkbooks)
#include "tst_hostileworkbooks.moc"
