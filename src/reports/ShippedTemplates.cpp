/*
 * Lists the ".tab" templates held in the program's Qt resources, reads them and copies the missing
 * ones into a report folder. Names are paths relative to the resource root, and the same relative
 * path is used below the target folder.
 */
#include "reports/ShippedTemplates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace reports {

namespace {
const QString kRoot = QStringLiteral(":/reports");
}  // namespace

QStringList ShippedTemplateNames() {
  QStringList names;
  QDirIterator it(kRoot, {QStringLiteral("*.tab")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) names << QDir(kRoot).relativeFilePath(it.next());
  names.sort();
  return names;
}

QByteArray ShippedTemplateText(const QString& name) {
  // Only a name from the listing is read; anything else gives an empty text.
  if (!ShippedTemplateNames().contains(name)) return {};
  QFile f(kRoot + QLatin1Char('/') + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TemplateInstall InstallShippedTemplates(const QString& reportFolder) {
  TemplateInstall result;
  if (reportFolder.trimmed().isEmpty()) return result;
  const QDir folder(reportFolder);
  for (const QString& name : ShippedTemplateNames()) {
    const QString target = folder.filePath(name);
    // An existing file is skipped and appears in neither result list.
    if (QFileInfo::exists(target)) continue;
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
      result.failed << name + QStringLiteral(": 不能建立文件夹");
      continue;
    }
    // QSaveFile puts the target in place only at commit(). A failed write thus leaves no partial
    // file, which the next run would take for an existing template.
    QSaveFile out(target);
    const QByteArray text = ShippedTemplateText(name);
    if (text.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
      result.failed << name + QStringLiteral(": ") + out.errorString();
      continue;
    }
    result.written << name;
  }
  return result;
}

}  // namespace reports
