/*
 * Edits INI files as lists of text lines. A call reads the whole file, walks it while tracking
 * whether the current section is the wanted one, and, for a change, writes the lines back. Lines
 * that are not touched, comments included, keep their text, but line endings become CRLF. Two
 * writers of one file are not coordinated here: the later one saves what it read plus its own
 * change.
 */
#include "platform/Profile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::Profile {

namespace {

struct Line {
  QString text;
};

// Sets ok to false if the file cannot be opened, which sets a missing file apart from an empty
// one.
QStringList readLines(const QString& path, bool* ok) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *ok = false;
    return {};
  }
  *ok = true;
  QString all = QString::fromUtf8(f.readAll());
  if (all.startsWith(QChar(0xFEFF))) all.remove(0, 1);
  // CRLF has to go first; otherwise the next step would turn it into two line breaks and add blank
  // lines.
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  all.replace('\r', '\n');
  QStringList lines = all.split('\n');
  // The final newline leaves an empty last piece; kept, it would add a blank line with each
  // rewrite.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool writeLines(const QString& path, const QStringList& lines) {
  QFileInfo fi(path);
  if (fi.exists() && !fi.isWritable()) return false;
  // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
  // leaves the old contents in place.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray data;
  for (const QString& l : lines) {
    data += l.toUtf8();
    data += "\r\n";
  }
  if (f.write(data) != data.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

// Section header "[name]" -> name, or null when the line is no header.
std::optional<QString> sectionOf(const QString& line) {
  const QString t = line.trimmed();
  // Text after the bracket is ignored: "[ a ] x" gives "a". Without a closing bracket the line is
  // no header.
  if (t.startsWith('[')) {
    const int end = t.indexOf(']');
    if (end > 0) return t.mid(1, end - 1).trimmed();
  }
  return std::nullopt;
}

// key=value line -> key, or null.
std::optional<QString> keyOf(const QString& line) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(';')) return std::nullopt;
  const int eq = t.indexOf('=');
  // A line without "=" or with nothing before it has no key.
  if (eq <= 0) return std::nullopt;
  return t.left(eq).trimmed();
}

QString valueOf(const QString& line) {
  // Splits at the first "=", so "a=b=c" has the value "b=c". Callers pass lines that keyOf
  // accepted, so the sign is there.
  QString v = line.mid(line.indexOf('=') + 1).trimmed();
  // The profile functions drop one pair of surrounding quotes.
  if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
    v = v.mid(1, v.size() - 2);
  return v;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

std::optional<QString> Read(const QString& path, const QString& section, const QString& key) {
  bool ok = false;
  const QStringList lines = readLines(path, &ok);
  if (!ok) return std::nullopt;
  bool inSection = false;
  for (const QString& l : lines) {
    if (auto s = sectionOf(l)) {
      // Evaluated at each header, so a section that appears twice is searched in both places, and
      // the first matching key wins.
      inSection = same(*s, section);
      continue;
    }
    if (!inSection) continue;
    if (auto k = keyOf(l); k && same(*k, key)) return valueOf(l);
  }
  return std::nullopt;
}

bool Write(const QString& path, const QString& section, const QString& key, const QString& value) {
  bool ok = false;
  QStringList lines = readLines(path, &ok);
  // A missing file starts as an empty list. One that exists but cannot be read stops here, since
  // writing would replace its contents with the single entry.
  if (!ok && QFileInfo::exists(path)) return false;
  int sectionLine = -1, lastInSection = -1, keyLine = -1;
  bool inSection = false;
  for (int i = 0; i < lines.size(); ++i) {
    if (auto s = sectionOf(lines[i])) {
      inSection = same(*s, section);
      if (inSection && sectionLine < 0) {
        sectionLine = i;
        lastInSection = i;
      }
      continue;
    }
    if (!inSection) continue;
    // Blank lines do not move the insertion point. For "[a]", "x=1", "", "[b]" it stays at 1, so a
    // new key goes in at 2, ahead of the blank line.
    if (!lines[i].trimmed().isEmpty()) lastInSection = i;
    if (auto k = keyOf(lines[i]); k && same(*k, key) && keyLine < 0) keyLine = i;
  }
  QString single = value;
  // A line break in the value would split the entry and could be read back as another key or
  // header.
  single.replace('\r', ' ').replace('\n', ' ');
  const QString entry = key + '=' + single;
  if (keyLine >= 0) {
    // The whole line is replaced, so the key takes the caller's spelling.
    lines[keyLine] = entry;
  } else if (sectionLine >= 0) {
    lines.insert(lastInSection + 1, entry);
  } else {
    lines << ('[' + section + ']') << entry;
  }
  return writeLines(path, lines);
}

bool DeleteKey(const QString& path, const QString& section, const QString& key) {
  bool ok = false;
  QStringList lines = readLines(path, &ok);
  if (!ok) return false;
  bool inSection = false;
  for (int i = 0; i < lines.size(); ++i) {
    if (auto s = sectionOf(lines[i])) {
      inSection = same(*s, section);
      continue;
    }
    if (inSection)
      if (auto k = keyOf(lines[i]); k && same(*k, key)) {
        // Only the first match is removed; returning at once also avoids walking on with shifted
        // indexes.
        lines.removeAt(i);
        return writeLines(path, lines);
      }
  }
  // A key that was not there counts as deleted, and the file is not rewritten.
  return true;
}

bool DeleteSection(const QString& path, const QString& section) {
  bool ok = false;
  QStringList lines = readLines(path, &ok);
  if (!ok) return false;
  QStringList out;
  bool inSection = false;
  for (const QString& l : lines) {
    if (auto s = sectionOf(l)) inSection = same(*s, section);
    // The matching header goes too, as do comments up to the next header and repeated sections of
    // that name. Lines before the first header stay.
    if (!inSection) out << l;
  }
  return writeLines(path, out);
}

// A file that cannot be read gives an empty list; repeated headers are listed repeatedly.
QStringList Sections(const QString& path) {
  bool ok = false;
  QStringList out;
  for (const QString& l : readLines(path, &ok))
    if (auto s = sectionOf(l)) out << *s;
  return out;
}

// Gathers keys from each section of that name, in file order and with duplicates.
QStringList Keys(const QString& path, const QString& section) {
  bool ok = false;
  QStringList out;
  bool inSection = false;
  for (const QString& l : readLines(path, &ok)) {
    if (auto s = sectionOf(l)) {
      inSection = same(*s, section);
      continue;
    }
    if (inSection)
      if (auto k = keyOf(l)) out << *k;
  }
  return out;
}

}  // namespace platform::Profile
