/*
 * Keeps finished translations in a process-wide cache, one map per engine behind a single mutex,
 * and holds the naming helpers. A look-up that misses runs the translator and stores its result, a
 * failed translation included. The shared pointer keeps a result alive for its holder after the
 * cache is emptied.
 */
#include "core/db/Dialect.h"

#include <mutex>

#include "core/db/DialectTranslator.h"

namespace core {

namespace {

struct Cache {
  std::mutex mutex;
  QHash<QString, std::shared_ptr<const Translation>> map[2];
};

Cache& cache() {
  static Cache c;
  return c;
}

constexpr int kCacheLimit = 4096;

}  // namespace

std::shared_ptr<const Translation> Dialect::Translate(const QString& sql, Engine engine) {
  Cache& c = cache();
  const int e = engine == Engine::Postgres ? 1 : 0;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.map[e].constFind(sql);
    if (it != c.map[e].constEnd()) return it.value();
  }
  // Runs without the lock, so a long translation holds nobody up; two threads may translate the
  // same text, and the later insert replaces an equal entry.
  auto t = std::make_shared<const Translation>(sql::Translator(engine).Run(sql));
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.map[e].size() >= kCacheLimit) c.map[e].clear();
  c.map[e].insert(sql, t);
  return t;
}

void Dialect::ClearCache() {
  std::lock_guard<std::mutex> lock(cache().mutex);
  cache().map[0].clear();
  cache().map[1].clear();
}

QString Dialect::QuoteIdentifier(const QString& name) {
  QString n = name;
  n.replace('"', QLatin1String("\"\""));
  return '"' + n + '"';
}

bool Dialect::IsValidIdentifier(const QString& name) {
  if (name.isEmpty() || name.toUtf8().size() > 63) return false;
  if (!(name[0].isLetter() || name[0] == '_')) return false;
  for (QChar c : name)
    if (!(c.isLetterOrNumber() || c == '_')) return false;
  return true;
}

QString Dialect::FoldName(const QString& name) {
  QString r = name;
  for (QChar& c : r)
    if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + 32);
  return r;
}
}  // namespace core
