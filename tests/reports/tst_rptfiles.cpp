// The template file tree (from a folder and from RptList) and the template
// list of a bill type for the print boxes.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "reports/clsRpt.h"
#include "reports/helpers/ReportsTestDb.h"
#include "reports/mdlRptPrint.h"
#include "support/TestRegistry.h"

using namespace reports;

namespace {

// Builds an entry that is not yet in a tree; the tests pass it to Add or AddNew, which take key
// and file name from it. It is a plain file unless folder is set.
clsRpt::Ptr Entry(const QString& key, const QString& file, bool folder = false) {
  auto e = clsRpt::Create();
  e->Key = key;
  e->FileName = file;
  e->IsFolder = folder;
  return e;
}

// Checks the byte count as well as the open, so a file that was created but took no text counts as
// a failure. QFile makes the file but not its folder, so the folders must exist beforehand.
bool Touch(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write("tvbath-report 1\n") > 0;
}

// Lists the direct entries in the order Entries() gives them, so a comparison checks the order as
// well as the names. It does not go down into subfolders.
QStringList Names(const clsRpt& r) {
  QStringList out;
  for (const auto& e : r.Entries()) out << e->FileName;
  return out;
}

}  // namespace

class TestRptFiles : public QObject {
  Q_OBJECT

 private slots:
  // Every file of a folder came in under the same key "0", so a folder kept one file.
  void aFolderKeepsEveryFile() {
    QTemporaryDir dir;
    // Makes both levels in one call; without them Touch could not open the files below.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("客房/月报")));
    for (const char* f : {"a.tab", "b.tab", "客房/默认报表.tab", "客房/月报/一月.tab", "客房/月报/二月.tab"})
      QVERIFY(Touch(dir.filePath(QString::fromUtf8(f))));
    // A file that is no ".tab" lies beside the templates, and the list expected from the root
    // leaves it out.
    QVERIFY(Touch(dir.filePath(QStringLiteral("readme.txt"))));
    auto root = clsRpt::Create();
    // The root's own name becomes the start of the path GetFileName joins from the levels, as in
    // "Report/客房/月报/一月.tab".
    root->FileName = QStringLiteral("Report");
    root->Init(dir.path());
    QCOMPARE(Names(*root), (QStringList{"a.tab", "b.tab", "客房"}));
    const auto rooms = root->GetRptByFileName(QStringLiteral("客房"));
    QVERIFY(rooms && rooms->IsFolder);
    const auto month = rooms->GetRptByFileName(QStringLiteral("月报"));
    QCOMPARE(month->Count(), 2);
    const auto jan = month->GetRptByFileName(QStringLiteral("一月.tab"));
    QCOMPARE(jan->GetFileName(), QStringLiteral("Report/客房/月报/一月.tab"));
    // FindItem searches the levels below; GetRptByFileName only the direct entries.
    QCOMPARE(root->FindItem(jan->Key), jan);
    QVERIFY(!root->GetRptByFileName(QStringLiteral("一月.tab")));
    // Called on the root for a file two levels down, so the removal searches the branches too. The
    // month folder held above then counts 1 instead of 2.
    QVERIFY(root->RemoveByFileName(QStringLiteral("二月.tab")));
    QCOMPARE(month->Count(), 1);
  }

  void addAndAddNew() {
    auto root = clsRpt::Create();
    root->Add(Entry(QStringLiteral("1"), QStringLiteral("x.tab")));
    root->Add(Entry(QStringLiteral("2"), QStringLiteral("y.tab")));
    // Same file name: the old entry goes.
    root->Add(Entry(QStringLiteral("3"), QStringLiteral("x.tab")));
    QCOMPARE(Names(*root), (QStringList{"y.tab", "x.tab"}));
    // The parent is held weakly, hence the lock: an entry does not keep its tree alive, and the
    // caller has to hold the root.
    QCOMPARE(root->Item(QStringLiteral("3"))->Parent.lock(), root);
    // AddNew: a key already there adds nothing; positions; "K" after the key.
    QVERIFY(!root->AddNew(Entry(QStringLiteral("2"), QStringLiteral("z.tab")), 1, 0));
    // A 1 in the second argument puts the entry in front of the first one.
    QVERIFY(root->AddNew(Entry(QStringLiteral("9"), QStringLiteral("first.tab")), 1, 0));
    // Position 99 lies far beyond the three entries there are, and the new one simply goes last.
    QVERIFY(root->AddNew(Entry(QStringLiteral("8"), QStringLiteral("last.tab")), 0, 99));
    QCOMPARE(Names(*root), (QStringList{"first.tab", "y.tab", "x.tab", "last.tab"}));
    QVERIFY(root->Item(QStringLiteral("9K")));
    QVERIFY(!root->Item(QStringLiteral("missing")));
    // The int 9 does not reach the entry that was added under the key "9"; with four entries in
    // the list it gives null.
    QVERIFY(!root->Item(9));
    QVERIFY(!root->Remove(QStringLiteral("missing")));
    root->Clear();
    QCOMPARE(root->Count(), 0);
  }

  void pageNumbersAddUp() {
    auto root = clsRpt::Create();
    auto folder = Entry(QStringLiteral("f"), QStringLiteral("月报"), true);
    root->Add(folder);
    auto a = Entry(QStringLiteral("a"), QStringLiteral("a.tab"));
    auto b = Entry(QStringLiteral("b"), QStringLiteral("b.tab"));
    a->SetPageNumber(3);
    b->SetPageNumber(4);
    folder->Add(a);
    folder->Add(b);
    int total = 0;
    // The sum comes back through the argument, 3 + 4 = 7 from the two files in the folder, while
    // the return value for the root is 0.
    QCOMPARE(root->GetTotalPageNumberEx(total), 0);
    QCOMPARE(total, 7);
  }

  void treeFromRptList() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(b.insertSys("RptList", {{"ID", 1}, {"ParentID", 0}, {"FileName", "客房"}, {"OrderNo", 1}}));
    QVERIFY(b.insertSys("RptList", {{"ID", 2}, {"ParentID", 1}, {"FileName", "日报.tab"}, {"OrderNo", 2}, {"RptType", 5}}));
    // This row has the higher ID but the lower OrderNo, so the list expected for the folder, 月报
    // before 日报, shows that OrderNo decides and not ID.
    QVERIFY(b.insertSys("RptList", {{"ID", 3}, {"ParentID", 1}, {"FileName", "月报.tab"}, {"OrderNo", 1}}));
    QVERIFY(b.insertSys("RptList", {{"ID", 4}, {"ParentID", 0}, {"FileName", "其他.tab"}, {"OrderNo", 2}}));
    // Only the top rows are handed over. InitEx also gets the database because it reads the rows
    // below each of them itself.
    auto rows = b.sys().OpenRecordset(QStringLiteral("Select * From RptList Where ParentID=0 Order By OrderNo"));
    QVERIFY(rows);
    auto root = clsRpt::Create();
    root->InitEx(b.sys(), *rows);
    QCOMPARE(Names(*root), (QStringList{"客房", "其他.tab"}));
    // The key is the row's ID followed by "K", so ID 1 is found as "1K".
    const auto rooms = root->Item(QStringLiteral("1K"));
    QVERIFY(rooms->IsFolder);
    QCOMPARE(Names(*rooms), (QStringList{"月报.tab", "日报.tab"}));
    QCOMPARE(rooms->Item(QStringLiteral("2K"))->RptType, 5);
  }

  // Rows whose ParentID led back into their own branch sent the reading round forever.
  void treeFromRptListEndsALoopOfParents() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(b.insertSys("RptList", {{"ID", 1}, {"ParentID", 0}, {"FileName", "客房"}, {"OrderNo", 1}}));
    QVERIFY(b.insertSys("RptList", {{"ID", 2}, {"ParentID", 3}, {"FileName", "甲"}, {"OrderNo", 1}}));
    QVERIFY(b.insertSys("RptList", {{"ID", 3}, {"ParentID", 2}, {"FileName", "乙"}, {"OrderNo", 1}}));
    // Rows 2 and 3 name each other as parent, so a query for ParentID=0 would find neither.
    // Picking row 2 by its ID puts the reading inside the loop.
    auto rows = b.sys().OpenRecordset(QStringLiteral("Select * From RptList Where ID In (1, 2) Order By ID"));
    QVERIFY(rows);
    auto root = clsRpt::Create();
    root->InitEx(b.sys(), *rows);
    QCOMPARE(Names(*root), (QStringList{"客房", "甲"}));
    const auto first = root->Item(QStringLiteral("2K"));
    QCOMPARE(Names(*first), QStringList{QStringLiteral("乙")});
    // 乙 would have 甲 below it again, but 甲 is already on this branch, so the reading stops and the
    // list stays empty.
    QCOMPARE(Names(*first->Item(QStringLiteral("3K"))), QStringList());
  }

  void templateListOfABillType() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(b.sys().Execute(QStringLiteral("Delete From OrderDftRpt Where ObjID=41")));  // the shipped list
    QVERIFY(b.insertSys("OrderDftRpt", {{"ID", 11}, {"ObjID", 41}, {"FileName", "销售单"}, {"OrderNo", 2}}));
    QVERIFY(b.insertSys("OrderDftRpt", {{"ID", 12}, {"ObjID", 41}, {"FileName", "销售单(小票)"}, {"OrderNo", 1}}));
    const QString setting = QStringLiteral("dlgOrdercmbFile41");
    core::mdlReg::WriteAppSetting(setting, 7);  // beyond the list: the last entry
    mdlRpt::TemplateList list;
    // The given name is not in the list, so the stored position decides: 7 is cut down to 1, the
    // last index of two entries.
    mdlRpt::LoadDftRptCombo(b.sys(), 41, QStringLiteral("没有这个"), setting, list);
    QCOMPARE(list.names, (QStringList{"销售单(小票)", "销售单"}));
    // Names and ids run side by side: the same index means the same row in both lists.
    QCOMPARE(list.ids, (QList<int>{12, 11}));
    QCOMPARE(list.selected, 1);
    mdlRpt::TemplateList named;
    // Here the given name is in the list and wins over the stored 7, which would have selected
    // index 1.
    mdlRpt::LoadDftRptCombo(b.sys(), 41, QStringLiteral("销售单(小票)"), setting, named);
    QCOMPARE(named.selected, 0);
    // A bill type without rows on an empty box: the given name alone.
    mdlRpt::TemplateList empty;
    mdlRpt::LoadDftRptCombo(b.sys(), 99, QStringLiteral("默认报表"), setting, empty);
    QCOMPARE(empty.names, QStringList{QStringLiteral("默认报表")});
    QCOMPARE(empty.selected, 0);
  }
};

TV_TEST_GUILESS_MAIN(TestRptFiles)
#include "tst_rptfiles.moc"
