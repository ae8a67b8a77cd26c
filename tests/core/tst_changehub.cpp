// The change hub: listeners hear the changes of their kind with the row's
// key, a listener that is gone hears nothing, and the changes of a unit of
// work reach the listeners only when the work is published after its commit.

#include <memory>

#include <QtTest>

#include "core/ChangeHub.h"
#include "support/TestRegistry.h"

using core::Change;
using core::ChangeKind;

class TestChangeHub : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void listenersHearTheirKind();
  void listenerGoneHearsNothing();
  void batchPublishesOnceAfterCommit();
  void rolledBackBatchPublishesNothing();
  void listenerMayStartAnotherBatch();
};

void TestChangeHub::listenersHearTheirKind() {
  core::ChangeHub hub;
  QObject board, anyList;
  QStringList tiles;
  QList<Change> all;
  hub.Listen(&board, ChangeKind::Tile, [&](const Change& c) { tiles << c.key; });
  hub.Listen(&anyList, [&](const Change& c) { all << c; });
  hub.Publish(ChangeKind::Tile, QStringLiteral("A08"));
  hub.Publish(ChangeKind::Bill, QStringLiteral("XF0001"));
  hub.Publish(ChangeKind::Member, QStringLiteral("M1"));
  QCOMPARE(tiles, QStringList{QStringLiteral("A08")});
  QCOMPARE(all.size(), 3);
  QVERIFY(all[1] == (Change{ChangeKind::Bill, QStringLiteral("XF0001")}));
}

void TestChangeHub::listenerGoneHearsNothing() {
  core::ChangeHub hub;
  int heard = 0;
  auto window = std::make_unique<QObject>();
  hub.Listen(window.get(), ChangeKind::Bill, [&](const Change&) { ++heard; });
  hub.Publish(ChangeKind::Bill, QStringLiteral("1"));
  window.reset();
  hub.Publish(ChangeKind::Bill, QStringLiteral("2"));
  QCOMPARE(heard, 1);
}

void TestChangeHub::batchPublishesOnceAfterCommit() {
  core::ChangeHub hub;
  QObject listener;
  QList<Change> heard;
  hub.Listen(&listener, [&](const Change& c) { heard << c; });
  core::ChangeBatch batch(hub);
  batch.Add(ChangeKind::Bill, QStringLiteral("XF1"));
  batch.Add(ChangeKind::Tile, QStringLiteral("A01"));
  batch.Add(ChangeKind::Bill, QStringLiteral("XF1"));
  QVERIFY(heard.isEmpty());  // nothing before the commit
  batch.Publish();
  QCOMPARE(heard.size(), 2);
  QCOMPARE(heard[0].key, QStringLiteral("XF1"));
  QCOMPARE(heard[1].kind, ChangeKind::Tile);
  QVERIFY(batch.Pending().isEmpty());
  batch.Publish();
  QCOMPARE(heard.size(), 2);
}

void TestChangeHub::rolledBackBatchPublishesNothing() {
  core::ChangeHub hub;
  QObject listener;
  int heard = 0;
  hub.Listen(&listener, [&](const Change&) { ++heard; });
  {
    core::ChangeBatch batch(hub);
    batch.Add(ChangeKind::Member, QStringLiteral("M9"));
  }
  QCOMPARE(heard, 0);
}

void TestChangeHub::listenerMayStartAnotherBatch() {
  core::ChangeHub hub;
  QObject listener;
  QStringList heard;
  core::ChangeBatch batch(hub);
  hub.Listen(&listener, [&](const Change& c) {
    heard << c.key;
    // A listener that reacts with a write of its own uses the same batch.
    if (c.key == QLatin1String("first")) batch.Add(ChangeKind::Tile, QStringLiteral("second"));
  });
  batch.Add(ChangeKind::Tile, QStringLiteral("first"));
  batch.Publish();
  QCOMPARE(heard, QStringList{QStringLiteral("first")});
  batch.Publish();
  QCOMPARE(heard, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TV_TEST_GUILESS_MAIN(TestChangeHub)
#include "tst_changehub.moc"
