/*
 * Passes changes on through Qt signals, with each listener's connection tied to its receiver.
 * ChangeBatch holds changes back and sends them through the hub in one go.
 */
#include "core/ChangeHub.h"

namespace core {

ChangeHub::ChangeHub(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("ChangeHub"));
  qRegisterMetaType<core::Change>();
}

void ChangeHub::Publish(const Change& change) { Q_EMIT changed(change); }

QMetaObject::Connection ChangeHub::Listen(QObject* receiver, ChangeKind kind,
                                          std::function<void(const Change&)> onChange) {
  // The hub has one signal for all kinds, so the filter sits in the connected function.
  return connect(this, &ChangeHub::changed, receiver, [kind, onChange = std::move(onChange)](const Change& c) {
    if (c.kind == kind) onChange(c);
  });
}

QMetaObject::Connection ChangeHub::Listen(QObject* receiver, std::function<void(const Change&)> onChange) {
  return connect(this, &ChangeHub::changed, receiver, std::move(onChange));
}

QMetaObject::Connection ChangeHub::OnEnd(QObject* receiver, std::function<void()> onEnd) {
  return connect(this, &ChangeHub::ending, receiver, std::move(onEnd), Qt::SingleShotConnection);
}

void ChangeHub::End() {
  // The flag is set before the signal, so a listener that calls End again does not start a second
  // round.
  if (ended_) return;
  ended_ = true;
  Q_EMIT ending();
}

void ChangeBatch::Add(ChangeKind kind, const QString& key) {
  const Change c{kind, key};
  // A repeat keeps its first position: Bill 7, Tile 3, Bill 7 leaves two entries, Bill 7 first.
  if (!pending_.contains(c)) pending_.append(c);
}

void ChangeBatch::Publish() {
  // Taken first: a listener may start another unit of work on this batch.
  const QList<Change> changes = std::exchange(pending_, {});
  for (const Change& c : changes) hub_.Publish(c);
}

}  // namespace core
