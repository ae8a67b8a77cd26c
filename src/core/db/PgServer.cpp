/*
 * Splits a server text into host and port and folds database names, keeping no state between
 * calls.
 */
#include "core/db/PgServer.h"

#include <algorithm>

#include "core/db/Dialect.h"

namespace core::pgserver {

Address Parse(const QString& fileName) {
  Address s;
  QString t = fileName.trimmed();
  const int sep = std::max(t.lastIndexOf(':'), t.lastIndexOf(','));
  if (sep > 0) {
    bool ok = false;
    const int port = t.mid(sep + 1).toInt(&ok);
    // A tail that is no valid port stays in the host: "db:99999" is kept whole, with the default
    // port.
    if (ok && port > 0 && port < 65536) {
      s.port = port;
      t = t.left(sep);
    }
  }
  s.host = t.isEmpty() ? QStringLiteral("127.0.0.1") : t;
  return s;
}

QString DatabaseName(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty() || n.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0) return QStringLiteral("postgres");
  return Dialect::FoldName(n);
}

}  // namespace core::pgserver
