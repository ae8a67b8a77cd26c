// The tree control: a branch the user opens is loaded through the view's
// signal, expanded and selected nodes follow the model, check boxes tick.

#include <QtTest>

#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "../helpers/TreeDb.h"
#include "support/TestRegistry.h"

// Drives the tree view both ways against its model. One test opens branches in the view, whose
// signal handler loads their children from a temporary database, then clicks and collapses. The
// other changes the model first and reads the result back from the view, then ticks a box through
// the view's item model.
class TestIndexTreeView : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void userOpensABranch();
  void modelStateShowsInTheView();
};

void TestIndexTreeView::userOpensABranch() {
  QTemporaryDir dir;
  core::DbTool db;
  QVERIFY2(treetest::OpenTreeDb(db, 0, dir.path()), qPrintable(db.LastError()));
  QVERIFY(treetest::AddGroups(db, "Grp", {"1,0,,所有,1", "2,1,A,饮料,0", "3,2,B,果汁,0"}));
  dictionaries::ui::IndexTreeView view;
  auto& tree = view.tree();
  tree.SetTag("Grp");
  // Connected before the first load so that each later expand can fetch children: opening 1K
  // brings in 2K, opening 2K brings in 3K.
  QObject::connect(&view, &dictionaries::ui::IndexTreeView::nodeExpanding, &view,
                   [&](dictionaries::Node* node) { dictionaries::mdlIndex::LoadIndex(tree, db, node); });
  dictionaries::mdlIndex::LoadIndex(tree, db, nullptr);
  view.resize(240, 200);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.expand(view.IndexOf(tree.Find("1K")));
  QVERIFY(tree.Contains("2K"));
  QVERIFY(tree.Expanded(tree.Find("1K")));
  view.expand(view.IndexOf(tree.Find("2K")));
  QVERIFY(tree.Contains("3K"));
  // A click selects in the model.
  const QRect r = view.visualRect(view.IndexOf(tree.Find("3K")));
  // visualRect gives viewport coordinates, so the click goes to the viewport; 3K has a rectangle
  // only while 1K and 2K are both open.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
  QCOMPARE(tree.SelectedItem(), tree.Find("3K"));
  QCOMPARE(view.HitTest(r.center()), tree.Find("3K"));
  view.collapse(view.IndexOf(tree.Find("1K")));
  QVERIFY(!tree.Expanded(tree.Find("1K")));
}

void TestIndexTreeView::modelStateShowsInTheView() {
  dictionaries::ui::IndexTreeView view;
  auto& tree = view.tree();
  tree.SetCheckboxes(true);
  auto* a = tree.Add(nullptr, "1K", "a");
  auto* b = tree.Add(a, "2K", "b", 1, 2, 2);
  tree.SetExpanded(a, true);
  QVERIFY(view.isExpanded(view.IndexOf(a)));
  tree.SetSelectedItem(b);
  QCOMPARE(view.currentIndex(), view.IndexOf(b));
  QCOMPARE(view.model()->data(view.IndexOf(b), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  view.model()->setData(view.IndexOf(b), Qt::Checked, Qt::CheckStateRole);
  // The ticked node's key 2K comes back as 2; unticked 1K adds nothing.
  QCOMPARE(dictionaries::mdlIndex::GetSelectNodeIndex(tree), QStringLiteral("2"));
  tree.SetDropHighlight(b);
  QCOMPARE(tree.DropHighlight(), b);
  // Removing the parent takes b with it, so highlight and selection, both on b, must become null.
  tree.Remove(a);
  QCOMPARE(tree.DropHighlight(), nullptr);
  QCOMPARE(tree.SelectedItem(), nullptr);
  QCOMPARE(tree.Count(), 0);
}

TV_TEST_MAIN(TestIndexTreeView)
#include "tst_indextreeview.moc"
