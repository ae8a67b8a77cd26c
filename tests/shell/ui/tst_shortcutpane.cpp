// The shortcut pane: its entries, the tree each shows, and the check cascade
// with the progress display.

#include <QToolBox>
#include <QTreeWidget>
#include <QtTest>

#include "core/Progress.h"
#include "shell/ui/paneDoc.h"
#include "support/TestRegistry.h"

namespace {
class RecordingProgress final : public core::Progress::Sink {
 public:
  QStringList seen;
  void SetProgressOn(const QString& caption, const QString&) override { seen << QStringLiteral("on ") + caption; }
  void SetProgressValue(int v) override { seen << QString::number(v); }
  void SetProgressOff() override { seen << QStringLiteral("off"); }
};
}  // namespace

class TestShortcutPane : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void entriesAndTrees();
  void checkingANodeCascadesWithProgress();
};

void TestShortcutPane::entriesAndTrees() {
  shell::paneDoc pane;
  auto* bar = pane.findChild<QToolBox*>(QStringLiteral("wndShortcutBar"));
  QCOMPARE(bar->count(), 7);
  QCOMPARE(bar->itemText(0), QStringLiteral("客户管理"));
  QCOMPARE(pane.SelectedItem(), 3);  // "会员管理" starts selected
  pane.SelectItem(5);  // no main window: nothing opens, the tree still switches
  QCOMPARE(pane.SelectedItem(), 5);
  for (int i = 0; i < 9; ++i) QCOMPARE(pane.Tree(i)->isVisibleTo(&pane), i == 5);
}

void TestShortcutPane::checkingANodeCascadesWithProgress() {
  shell::paneDoc pane;
  RecordingProgress progress;
  core::Progress::SetSink(&progress);
  QTreeWidget* tree = pane.Tree(3);
  auto* quiet = new QSignalBlocker(tree);  // the tree is built without the cascade
  auto* root = new QTreeWidgetItem(tree, {QStringLiteral("根")});
  root->setCheckState(0, Qt::Unchecked);
  auto* node = new QTreeWidgetItem(root, {QStringLiteral("节点")});
  node->setCheckState(0, Qt::Unchecked);
  auto* leaf1 = new QTreeWidgetItem(node, {QStringLiteral("a")});
  auto* branch = new QTreeWidgetItem(node, {QStringLiteral("b")});
  auto* deep = new QTreeWidgetItem(branch, {QStringLiteral("c")});
  leaf1->setCheckState(0, Qt::Unchecked);
  branch->setCheckState(0, Qt::Unchecked);
  deep->setCheckState(0, Qt::Unchecked);
  delete quiet;
  progress.seen.clear();
  node->setCheckState(0, Qt::Checked);
  core::Progress::SetSink(nullptr);
  QCOMPARE(root->checkState(0), Qt::Checked);
  QCOMPARE(leaf1->checkState(0), Qt::Checked);
  QCOMPARE(branch->checkState(0), Qt::Checked);
  QCOMPARE(deep->checkState(0), Qt::Unchecked);  // direct children only
  // A value for the leaf child only (1 of 2 = 50), then off.
  QCOMPARE(progress.seen, (QStringList{"on 正在生成报表", "50", "off"}));
  QCOMPARE(tree->currentItem(), node);
}

TV_TEST_MAIN(TestShortcutPane)
#include "tst_shortcutpane.moc"
