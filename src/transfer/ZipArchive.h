#pragma once
// Reads the members of a zip file (stored or deflated), as an .xlsx is
// one. The whole file is checked on opening: a truncated or damaged
// archive, or one in a form this reader does not take (zip64, encryption),
// is refused with a reason instead of giving part of its content. Sizes
// are bounded: a file past kMaxZipFile, or a member that says it inflates
// past kMaxZipMember, is refused before any memory is set aside for it.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace transfer {

inline constexpr qint64 kMaxZipFile = 256ll << 20;
inline constexpr quint32 kMaxZipMember = 64u << 20;

class ZipArchive {
 public:
  bool Open(const QString& path, QString* error = nullptr);
  bool OpenData(QByteArray data, QString* error = nullptr);
  bool Has(const QString& name) const { return entries_.contains(name); }
  QStringList Names() const { return entries_.keys(); }
  // The member's bytes; false (with a reason) when it is missing or damaged.
  bool Read(const QString& name, QByteArray* out, QString* error = nullptr) const;

 private:
  struct Entry {
    quint16 method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    quint32 localOffset = 0;
  };
  QByteArray data_;
  QHash<QString, Entry> entries_;
};

}  // namespace transfer
