#pragma once
// The change hub of an account set: code that changed a front-desk tile, a
// bill or a member says so here, and the windows that show them (the board,
// the bill lists, the member list) reload what they show. A change carries
// its kind and the key of the row (the tile's code, the bill's code, the
// member's code), so a listener reloads one row rather than everything.
//
// Writes inside a transaction collect their changes in a ChangeBatch and
// publish them after the commit: a rolled-back save never makes a listener
// reload rows that did not change.

#include <functional>

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

namespace core {

enum class ChangeKind {
  Tile,    // a tile of the front-desk board (hand card, room, table): its state or its bill
  Bill,    // a bill header or its lines
  Member,  // a member (card, balance, points)
};

struct Change {
  ChangeKind kind = ChangeKind::Tile;
  QString key;
  bool operator==(const Change& other) const { return kind == other.kind && key == other.key; }
};

class ChangeHub : public QObject {
  Q_OBJECT
 public:
  explicit ChangeHub(QObject* parent = nullptr);

  // Tells every listener now.
  void Publish(const Change& change);
  void Publish(ChangeKind kind, const QString& key) { Publish(Change{kind, key}); }

  // Calls `onChange` for each change of `kind` while `receiver` lives (the
  // connection ends with it). The answer can end it earlier (disconnect).
  QMetaObject::Connection Listen(QObject* receiver, ChangeKind kind, std::function<void(const Change&)> onChange);
  // Every kind.
  QMetaObject::Connection Listen(QObject* receiver, std::function<void(const Change&)> onChange);

  // The account set closes (another set opened, the set compacted, cleared
  // or restored): every window and timer built on it must go now, while its
  // connection is still there. Calls `onEnd` once while `receiver` lives.
  QMetaObject::Connection OnEnd(QObject* receiver, std::function<void()> onEnd);
  void End();
  bool Ended() const { return ended_; }

 Q_SIGNALS:
  void changed(const core::Change& change);
  void ending();

 private:
  bool ended_ = false;
};

// The changes of one unit of work: Add() while writing, Publish() after the
// commit. A batch destroyed unpublished drops its changes (the work was
// rolled back). A change added twice is published once.
class ChangeBatch {
 public:
  explicit ChangeBatch(ChangeHub& hub) : hub_(hub) {}
  ~ChangeBatch() = default;
  ChangeBatch(const ChangeBatch&) = delete;
  ChangeBatch& operator=(const ChangeBatch&) = delete;

  void Add(ChangeKind kind, const QString& key);
  const QList<Change>& Pending() const { return pending_; }
  // Publishes in the order added and empties the batch.
  void Publish();

 private:
  ChangeHub& hub_;
  QList<Change> pending_;
};

}  // namespace core

Q_DECLARE_METATYPE(core::Change)
