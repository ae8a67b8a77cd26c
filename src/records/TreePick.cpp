/*
 * Refuses a tree group whose ID is not among the numbers in the user's scope condition; a blank
 * condition refuses nothing.
 */
#include "records/TreePick.h"

#include <QRegularExpression>

namespace records {

std::optional<QString> TreePickRefusal(const QString& scopeWhere, qint64 id, const QString& text) {
  if (scopeWhere.trimmed().isEmpty()) return std::nullopt;
  QList<qint64> ids;
  static const QRegularExpression number(QStringLiteral("-?\\d+"));
  // Digits before the first bracket are not read as IDs: "ID In (3,7,0)" yields 3 and 7 once the
  // final 0 is dropped.
  const int open = scopeWhere.indexOf(QLatin1Char('('));
  for (auto it = number.globalMatch(scopeWhere.mid(open < 0 ? 0 : open)); it.hasNext();) ids << it.next().captured().toLongLong();
  if (!ids.isEmpty() && ids.last() == 0) ids.removeLast();
  if (ids.contains(id)) return std::nullopt;
  return QStringLiteral("用户无法操作分组[") + text + QStringLiteral("],请选择该分组子节点，重试！");
}

}  // namespace records
