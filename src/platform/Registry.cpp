/*
 * Stores a tree of keys and named values as one flat JSON object: each top-level member is a full
 * backslash path, and its content is an object of named values. The operations load the whole file
 * afresh and, when they change something, write the whole file back, so nothing is cached between
 * calls. A path passes through norm() first and is then matched to its stored spelling, because
 * QJsonObject's own lookup is case-sensitive. A parent need not be stored itself; the keys below
 * it imply it.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "platform/Paths.h"

namespace platform::Registry {

namespace {

// "/SOFTWARE/App/" becomes "SOFTWARE\App". A path of nothing but slashes becomes empty, which the
// creating and writing calls refuse.
QString norm(QString p) {
  p.replace('/', '\\');
  while (p.endsWith('\\')) p.chop(1);
  while (p.startsWith('\\')) p.remove(0, 1);
  return p;
}

// A file that is missing or does not parse gives an empty object, so the first write needs no
// setup.
QJsonObject load() {
  QFile f(FilePath());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

// QSaveFile writes to a temporary file and replaces the real one only in commit(), so a failed
// write leaves the previous contents in place.
bool save(const QJsonObject& keys) {
  QDir().mkpath(UserConfigFolder());
  QSaveFile f(FilePath());
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QJsonDocument(keys).toJson());
  return f.commit();
}

// The stored spelling of a key path, matched without regard to case.
QString findKey(const QJsonObject& keys, const QString& path) {
  for (auto it = keys.begin(); it != keys.end(); ++it)
    if (it.key().compare(path, Qt::CaseInsensitive) == 0) return it.key();
  // Empty means no match. That stays unambiguous because no key is written under an empty path.
  return {};
}

// The size test demands at least one character after the separator and keeps at() in range. For
// the path "A\B", "a\b\C" is below it, but "A\BCD" is not, as its character at index 3 is no
// backslash.
bool isBelow(const QString& key, const QString& path) {
  return key.size() > path.size() + 1 && key.at(path.size()) == '\\' &&
         key.left(path.size()).compare(path, Qt::CaseInsensitive) == 0;
}

bool writeValue(const QString& keyPath, const QString& name, const QJsonObject& v) {
  const QString path = norm(keyPath);
  if (path.isEmpty()) return false;
  QJsonObject keys = load();
  QString stored = findKey(keys, path);
  // A new key takes the caller's spelling; an existing one keeps its own.
  if (stored.isEmpty()) stored = path;
  QJsonObject values = keys.value(stored).toObject();
  // Removes an entry that differs only in case, so writing "Left" over "left" leaves one value.
  // The loop must end after erase(), which invalidates the iterator.
  for (auto it = values.begin(); it != values.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
      values.erase(it);
      break;
    }
  values.insert(name, v);
  keys.insert(stored, values);
  return save(keys);
}

}  // namespace

QString FilePath() { return UserConfigFolder() + '/' + ExeName() + QStringLiteral("-registry.json"); }

bool KeyExists(const QString& keyPath) {
  const QString path = norm(keyPath);
  const QJsonObject keys = load();
  if (!findKey(keys, path).isEmpty()) return true;
  // With only "A\B\C" stored, "A\B" exists too, through its sub-key.
  for (auto it = keys.begin(); it != keys.end(); ++it)
    if (isBelow(it.key(), path)) return true;
  return false;
}

bool CreateKey(const QString& keyPath) {
  const QString path = norm(keyPath);
  if (path.isEmpty()) return false;
  QJsonObject keys = load();
  // An existing key counts as success and keeps its values.
  if (!findKey(keys, path).isEmpty()) return true;
  keys.insert(path, QJsonObject());
  return save(keys);
}

std::optional<Value> ReadValue(const QString& keyPath, const QString& name) {
  const QJsonObject keys = load();
  const QString stored = findKey(keys, norm(keyPath));
  if (stored.isEmpty()) return std::nullopt;
  const QJsonObject values = keys.value(stored).toObject();
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (it.key().compare(name, Qt::CaseInsensitive) != 0) continue;
    const QJsonObject v = it.value().toObject();
    Value out;
    // A value with any other tag, or none, is read as text.
    if (v.value(QStringLiteral("t")).toString() == QLatin1String("dword")) {
      out.type = Type::Dword;
      // JSON numbers are doubles, which hold every 32-bit integer exactly.
      out.dword = static_cast<qint32>(v.value(QStringLiteral("v")).toDouble());
    } else {
      out.type = Type::String;
      out.text = v.value(QStringLiteral("v")).toString();
    }
    return out;
  }
  return std::nullopt;
}

bool WriteDword(const QString& keyPath, const QString& name, qint32 value) {
  return writeValue(keyPath, name, QJsonObject{{QStringLiteral("t"), QStringLiteral("dword")}, {QStringLiteral("v"), value}});
}

bool WriteString(const QString& keyPath, const QString& name, const QString& value) {
  return writeValue(keyPath, name, QJsonObject{{QStringLiteral("t"), QStringLiteral("sz")}, {QStringLiteral("v"), value}});
}

bool DeleteKey(const QString& keyPath) {
  const QString path = norm(keyPath);
  QJsonObject keys = load();
  // Checked before the key itself, so a parent with sub-keys is refused whether or not it is
  // stored.
  for (auto it = keys.begin(); it != keys.end(); ++it)
    if (isBelow(it.key(), path)) return false;
  const QString stored = findKey(keys, path);
  if (stored.isEmpty()) return false;
  keys.remove(stored);
  return save(keys);
}

QStringList SubKeys(const QString& keyPath) {
  const QString path = norm(keyPath);
  QStringList out;
  const QJsonObject keys = load();
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    if (!isBelow(it.key(), path)) continue;
    // For the path "A" and the stored key "A\B\C", mid() leaves "B\C" and section() takes "B".
    const QString child = it.key().mid(path.size() + 1).section('\\', 0, 0);
    bool seen = false;
    // Several stored keys can share a child: "A\B\C" and "A\b\D" give one name, in the spelling
    // met first.
    for (const QString& c : out) seen = seen || c.compare(child, Qt::CaseInsensitive) == 0;
    if (!seen) out << child;
  }
  return out;
}

}  // namespace platform::Registry
