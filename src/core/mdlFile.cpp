/*
 * Builds error-log lines, writes text files and takes paths apart as plain strings with "/". Both
 * WriteErrorLog forms end in ErrorLogEntry and WriteTextFile, whose result they drop so that a
 * failed log write never reaches the caller. CreateFolderTree climbs with ParentFolderOf until it
 * meets a folder that exists, then creates downwards.
 */
#include "core/mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include "core/Globals.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace core::mdlFile {

QString SourceName(const QObject* source) {
  if (!source) return QStringLiteral("Nothing.");
  QString name = QString::fromLatin1(source->metaObject()->className());
  // "core::Foo" gives "Foo."; without a colon lastIndexOf returns -1, and mid(0) keeps the whole
  // name.
  return name.mid(name.lastIndexOf(':') + 1) + '.';
}

QString ErrorLogPath() { return platform::ProgramFolder() + QStringLiteral("/Log/ErrorOper.log"); }

QString ErrorLogEntry(const QString& source, const QString& procedure, const QString& extra,
                      const QString& errorText, const ErrorInfo& error) {
  const QDateTime now = platform::Now();
  QString entry = gAppTitle + QStringLiteral(".Ver:") + AppVersion() + ' ' +
                  now.date().toString(QStringLiteral("yyyy/M/d")) + ' ' +
                  now.time().toString(QStringLiteral("H:mm:ss")) + ' ' + source + procedure + '(' + extra + ')' +
                  QStringLiteral(" Err(") + QString::number(error.number) + QStringLiteral("):");
  // With number 5, no error text and the description "x", the line ends in "Err(5): : x".
  entry += errorText.isEmpty() ? QStringLiteral(" : ") + error.description : errorText;
  return entry;
}

void WriteErrorLog(const QString& source, const QString& procedure, const QString& extra, const QString& errorText,
                   const ErrorInfo& error) {
  WriteTextFile('"' + ErrorLogEntry(source, procedure, extra, errorText, error) + '"', ErrorLogPath(), true);
}

void WriteErrorLog(const QObject* source, const QString& procedure, const QString& extra, const QString& errorText,
                   const ErrorInfo& error) {
  WriteErrorLog(SourceName(source), procedure, extra, errorText, error);
}

bool WriteTextFile(const QString& text, const QString& path, bool append) {
  QFile f(path);
  // QFile never creates the folder, so a missing folder fails here.
  if (!f.open(append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate)))
    return false;
  const QByteArray data = text.toUtf8() + "\r\n";
  // The size compared is in UTF-8 bytes, not characters. The flush matters because write may only
  // fill the buffer, and a full disk would show up later.
  return f.write(data) == data.size() && f.flush();
}

QString JoinPath(const QString& folder, const QString& name) {
  return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString JoinPathInside(const QString& folder, const QString& name) { return platform::SafeJoin(folder, name); }

QString JoinPathAndCreate(const QString& folder, const QString& name, bool* ok) {
  const QString path = JoinPath(folder, name);
  const bool created = CreateFolderTree(path);
  if (ok) *ok = created;
  return path;
}

bool CreateFolderTree(const QString& path) {
  if (path.isEmpty()) return false;
  const QString parent = ParentFolderOf(path);
  // For "/a/b/c" with only "/a" present, the call for "/a/b" creates that first. The recursive
  // result can be ignored, as the final check fails if an ancestor is missing.
  if (!parent.isEmpty() && parent != path && !QFileInfo(parent).isDir()) CreateFolderTree(parent);
  if (!QFileInfo(path).isDir()) QDir().mkdir(path);
  // Asks for the folder rather than mkdir's result: one that was already there is a success, a
  // plain file of that name is not.
  return QFileInfo(path).isDir();
}

QString ParentFolderOf(const QString& path) {
  QString p = path.isEmpty() ? platform::ProgramFolder() : path;
  // "/a/b/" and "/a/b" both give "/a". The root "/" becomes empty here and so has no parent, which
  // ends the climb in CreateFolderTree.
  if (p.endsWith('/')) p.chop(1);
  const qsizetype slash = p.lastIndexOf('/');
  if (slash < 0) return {};
  // The parent of "/name" is the root itself, the one folder written with its "/".
  if (slash == 0) return p.size() > 1 ? QStringLiteral("/") : QString();
  return p.left(slash);
}

}  // namespace core::mdlFile
