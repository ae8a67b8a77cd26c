// Hostile workbooks through the import dialog of the member list, on both
// engines, under a 2 GB address-space limit: a cell at A2000000000, a member
// that says it inflates to 3 GiB, and two hundred damaged files (cut short,
// junk, addresses past a sheet's limits, zip bombs, shared-string indexes
// out of range, entity declarations, flipped bytes) are each refused with a message; the grid
// takes nothing of them and no record is stored.
// Guards hostileWorkbookCannotExhaustMemory: the reader used to grow a sheet
// to any address a file named and set aside a member's stated size whole,
// so such a file took all the memory there was and the program died.
//
// Small files that name a huge sheet, picked with the dialog's browse
// button in a copy of the program under the same limit: a 1 KB workbook with
// cells at A1, XFD1 and A1048576 comes in as the cells that hold data; a
// 420 KB CSV with a 20,001-field heading and 200,000 short lines, and one
// whose 16,000 named columns over 300 lines would still be more than a
// sheet holds, are refused with the workbook's message. The program
// survives each file, and the grid keeps what it showed before a refused one.
// Guards sparseSourcesCannotExhaustMemory: the source grid was padded into
// a full rectangle of every row to the last column (a million rows of
// 16,385 cells) and the CSV reader read any number of fields, so the
// program died of std::bad_alloc with whatever bill was open.

#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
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
#include "support/TestDatabases.h"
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

// The member list's 导入数据: the import dialog it shows.
transfer::ui::dlgImpData* OpenMemberImport() {
  if (!OpenMemberListForHostile()) return nullptr;
  testsupport::ScriptedPrompter quiet;
  shell::frmMain::Instance()->Execute(1076, QStringLiteral("导入数据"));
  return ShownHostileDialog();
}

QByteArray InlineCell(const QByteArray& ref, const QByteArray& text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

QByteArray FarCellsWorkbook() {
  const QByteArray rows = "<row r=\"1\">" + InlineCell("A1", "卡号") + InlineCell("XFD1", "名字") + "</row>" +
                          "<row r=\"1048576\">" + InlineCell("A1048576", "9001") + "</row>";
  return transfertest::ZipOf(transfertest::WorkbookMembers(transfertest::SheetXml(rows)));
}

// A heading of `fields` named columns and `lines` one-field lines.
QByteArray WideCsv(int fields, int lines) {
  QByteArray text;
  for (int i = 0; i < fields; ++i) text += (i ? "," : "") + QByteArray(1, char('a' + i % 26));
  text += "\n";
  for (int i = 0; i < lines; ++i) text += QByteArray::number(i % 10) + "\n";
  return text;
}

// What the dialog shows after a file was picked: whether the import is
// open, the grid's size, a few cells and the messages, one per line.
QString DialogState(transfer::ui::dlgImpData* d, QAction* import, const testsupport::ScriptedPrompter& prompter) {
  const grid::FlexGridModel& g = *d->grdTbl()->model();
  QStringList rows;
  for (int r = 0; r < std::min(g.Rows(), 3); ++r) {
    QStringList cells;
    for (int c = 0; c < std::min(g.Cols(), 3); ++c) cells << g.TextMatrix(r, c);
    rows << cells.join(QLatin1Char('|'));
  }
  return QStringList{QString::number(import->isEnabled()), QString::number(g.Rows()), QString::number(g.Cols()),
                     rows.join(QStringLiteral(" / ")), prompter.messageTexts().join(QLatin1Char('|'))}
      .join(QLatin1Char('\n'));
}

// Picks the file with the browse button in a copy of this process whose
// address space is limited; the copy reports the dialog's state through a
// pipe. Empty when the copy did not live to report.
QString PickInLimitedCopy(transfer::ui::dlgImpData* d, QAction* import, const QString& path, QString* death) {
  int pipeFds[2];
  // Close-on-exec: nothing the copy starts keeps the pipe open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    // The copy dies of what would kill the program, without the test
    // library's crash report.
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE}) signal(sig, SIG_DFL);
    rlimit limited{};
    getrlimit(RLIMIT_AS, &limited);
    if (limited.rlim_cur == RLIM_INFINITY || limited.rlim_cur > kHostileAddressSpace) limited.rlim_cur = kHostileAddressSpace;
    setrlimit(RLIMIT_AS, &limited);
    // An exception that leaves the click ends the program, as it would
    // outside the test library, which catches it.
    try {
      testsupport::ScriptedPrompter prompter;
      prompter.answerFiles({path});
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBrow")), Qt::LeftButton);
      const QByteArray state = DialogState(d, import, prompter).toUtf8();
      const bool written = write(pipeFds[1], state.constData(), size_t(state.size())) == state.size();
      _exit(written ? 0 : 1);
    } catch (...) {
      std::abort();
    }
  }
  close(pipeFds[1]);
  QByteArray out;
  char buf[4096];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *death = WIFSIGNALED(status) ? QStringLiteral("killed by signal %1").arg(WTERMSIG(status))
                                 : QStringLiteral("exit %1").arg(WEXITSTATUS(status));
    return {};
  }
  return QString::fromUtf8(out);
}

}  // namespace

class TestHostileWorkbooks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();
  void hostileWorkbookCannotExhaustMemory_data() { testsupport::AddEngineRows(); }
  void hostileWorkbookCannotExhaustMemory();
  void sparseSourcesCannotExhaustMemory_data() { testsupport::AddEngineRows(); }
  void sparseSourcesCannotExhaustMemory();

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

void TestHostileWorkbooks::hostileWorkbookCannotExhaustMemory() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2025, 11, 30), QTime(10, 0)));
  shelltest::ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  transfer::ui::dlgImpData* d = OpenMemberImport();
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

void TestHostileWorkbooks::sparseSourcesCannotExhaustMemory() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2025, 11, 30), QTime(10, 0)));
  shelltest::ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  const QByteArray book = FarCellsWorkbook();
  QVERIFY(book.size() < 1500);
  QVERIFY(transfertest::WriteBytes(dir_.filePath(QStringLiteral("far.xlsx")), book));
  const QByteArray wide = WideCsv(20001, 200000);
  QVERIFY(wide.size() > 400 * 1024 && wide.size() < 460 * 1024);
  QVERIFY(transfertest::WriteBytes(dir_.filePath(QStringLiteral("wide.csv")), wide));
  QVERIFY(transfertest::WriteBytes(dir_.filePath(QStringLiteral("named.csv")), WideCsv(16000, 300)));
  transfer::ui::dlgImpData* d = OpenMemberImport();
  QVERIFY(d);
  QAction* import = d->findChild<QToolBar*>(QStringLiteral("tbrTop"))->findChild<QAction*>(QStringLiteral("Import"));
  QVERIFY(import);
  // The grid shows a small CSV first.
  const QString small = dir_.filePath(QStringLiteral("small.csv"));
  QVERIFY(transfertest::WriteBytes(small, QByteArray("卡号,名字\r\n9001,甲\r\n")));
  {
    testsupport::ScriptedPrompter prompter;
    QVERIFY(d->OpenSource(small));
  }
  const QString before = QStringLiteral("3\n3\n|卡号|名字 / |卡号|名字 / 1|9001|甲");
  {
    const testsupport::ScriptedPrompter none;
    QCOMPARE(DialogState(d, import, none), QStringLiteral("1\n") + before + QStringLiteral("\n"));
  }

  struct Case {
    const char* file;
    int kind;       // the import kind the user chooses
    QString state;  // what the dialog shows afterwards
  };
  const QString refused = transfer::DamagedWorkbookText();
  const Case cases[] = {
      // Two columns and one data line, numbered by its line in the sheet.
      {"far.xlsx", 0, QStringLiteral("1\n3\n3\n|卡号|名字 / |卡号|名字 / 1048575|9001|\n")},
      // Refused: the grid as it was.
      {"wide.csv", 2, QStringLiteral("0\n") + before + QStringLiteral("\n") + refused},
      {"named.csv", 2, QStringLiteral("0\n") + before + QStringLiteral("\n") + refused},
  };
  for (const Case& c : cases) {
    QTest::mouseClick(d->findChild<QRadioButton*>(QStringLiteral("optDbType%1").arg(c.kind)), Qt::LeftButton);
    QString death;
    const QString state = PickInLimitedCopy(d, import, dir_.filePath(QString::fromLatin1(c.file)), &death);
    QVERIFY2(!state.isEmpty(), qPrintable(QString::fromLatin1(c.file) + QStringLiteral(": the program died, ") + death));
    QCOMPARE(state, c.state);
  }
  d->close();
  shell::frmMain::Instance()->Workspace()->closeAllSubWindows();
}

TV_TEST_MAIN(TestHostileWorkbooks)
#include "tst_hostileworkbooks.moc"
