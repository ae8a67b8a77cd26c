#pragma once
// A throwaway program folder (and user configuration folder) for one test:
// the program's files, logs and settings land here and vanish afterwards.

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();

  bool isValid() const { return dir_.isValid(); }
  QString path() const { return dir_.path(); }
  // A sub-folder, created on demand.
  QString sub(const QString& name) const;
  // Writes a text file (UTF-8) inside the folder, creating folders on the way.
  bool writeFile(const QString& relativePath, const QByteArray& content) const;
  QByteArray readFile(const QString& relativePath) const;

 private:
  QTemporaryDir dir_;
};

// Forgets the setting keys a test's start-up named (and the INI file it
// chose): a later test of the same process then reads and writes no
// settings in the user's own registry file.
void ForgetSettingKeys();

}  // namespace testsupport
