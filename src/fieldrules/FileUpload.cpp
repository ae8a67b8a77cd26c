#include "fieldrules/FileUpload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/ModuleLog.h"

namespace fieldrules {

namespace {

const core::ModuleLog kFileUploadLog(QStringLiteral("mdlControl"));

}  // namespace

QString UploadDialogTitle() { return QStringLiteral("打开"); }

QString UploadDialogFilter() {
  return QStringLiteral("Word 文档(*.doc)|*.doc|RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt|所有文件(*.*)|*.*");
}

FileUpload UploadChosenFile(const records::FileFolders& folders, const QString& chosen, const QString& relPath) {
  FileUpload up;
  const QFileInfo source(chosen);
  up.fileExt = source.suffix();
  up.fileName = source.completeBaseName();
  up.relPath = relPath;
  if (!folders.useShare) {
    up.fieldText = chosen;
    up.ok = true;
    return up;
  }
  if (!relPath.isEmpty() && !records::IsSafeRelPath(relPath)) {
    up.error = QStringLiteral("文件夹[") + relPath + QStringLiteral("]无效！");
    return up;
  }
  const QString folder = relPath.isEmpty() ? folders.shared
                                           : folders.shared + QLatin1Char('/') + QString(relPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
  QDir().mkpath(folder);
  if (folders.shared.isEmpty() || !QFileInfo(folder).isDir()) {
    up.error = QStringLiteral("创建文件失败，请确定服务器是否开放了文件上传权限，正确设置服务器共享问题！");
    return up;
  }
  // The record's own folder keeps one file of a name: a new upload replaces
  // it. The share's own folder is common to all records, so there a taken
  // name gets a free one.
  const bool shared = relPath.isEmpty();
  const QString target = shared ? records::CreateFreeFile(folder, source.fileName())
                                : folder + QLatin1Char('/') + source.fileName();
  QFile in(chosen);
  // Written to a temporary file beside the target, which replaces it only
  // when the copy is whole: a failed upload leaves the old file.
  QSaveFile out(target);
  if (target.isEmpty() || !in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
      out.write(in.readAll()) < 0 || !out.commit()) {
    up.error = QStringLiteral("文件上传失败：") + (target.isEmpty() ? source.fileName() : out.errorString());
    kFileUploadLog.Error(QStringLiteral("CtrlItems_Click"), chosen, up.error);
    out.cancelWriting();
    if (shared && !target.isEmpty()) QFile::remove(target);
    return up;
  }
  up.fieldText = QFileInfo(target).fileName();
  up.ok = true;
  return up;
}

}  // namespace fieldrules
