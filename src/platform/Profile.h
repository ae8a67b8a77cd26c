#pragma once
// The profile-file service: reads and writes keys of INI files the way the
// classic profile functions do (sections and keys compared without regard to
// case, values trimmed, the file rewritten on each write). Files are UTF-8.
// Nothing is cached: every call goes to the file.

#include <optional>

#include <QString>
#include <QStringList>

namespace platform::Profile {

// The value of a key, or nullopt when the file, the section or the key is missing.
std::optional<QString> Read(const QString& path, const QString& section, const QString& key);
// Writes key=value, creating the file, section and key as needed. False when
// the file cannot be written (missing folder, read-only file).
bool Write(const QString& path, const QString& section, const QString& key, const QString& value);
bool DeleteKey(const QString& path, const QString& section, const QString& key);
bool DeleteSection(const QString& path, const QString& section);
QStringList Sections(const QString& path);
QStringList Keys(const QString& path, const QString& section);

}  // namespace platform::Profile
