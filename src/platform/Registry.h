#pragma once
// The per-user registry of the classic desktop, kept as a JSON file in the
// user's configuration folder. Key paths keep their backslash form
// ("SOFTWARE\Orvasoft\tvbath\Postion\frmMain") and are compared without
// regard to case; values are 32-bit integers or texts.

#include <optional>

#include <QString>
#include <QStringList>

namespace platform::Registry {

enum class Type { Dword, String };

struct Value {
  Type type = Type::String;
  qint32 dword = 0;
  QString text;
};

QString FilePath();

bool KeyExists(const QString& keyPath);
bool CreateKey(const QString& keyPath);
std::optional<Value> ReadValue(const QString& keyPath, const QString& name);
bool WriteDword(const QString& keyPath, const QString& name, qint32 value);
bool WriteString(const QString& keyPath, const QString& name, const QString& value);
// Deletes a key that has no sub-keys (as the classic call does); false otherwise.
bool DeleteKey(const QString& keyPath);
// Direct sub-key names of a key.
QStringList SubKeys(const QString& keyPath);

}  // namespace platform::Registry
