/*
 * Reads a zip archive held whole in memory, in two stages. OpenData finds the directory near the
 * end of the data, walks its entries and checks that each member's bytes lie inside the file; Read
 * then unpacks one member by name from the offsets kept in entries_. Read relies on those bounds
 * checks and does not repeat them, so it is meant for an archive that opened without error.
 */
#include "transfer/ZipArchive.h"

#include <QFile>

#include <zlib.h>

#include "transfer/Workbook.h"

namespace transfer {

namespace {

bool ZipFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// Zip numbers are little-endian: bytes 34 12 give 0x1234. The uchar cast keeps bytes from 0x80 up
// from turning negative. Nothing is checked here, so the caller must know that at + 1 is inside
// the data.
quint16 U16(const QByteArray& d, qsizetype at) {
  return quint16(uchar(d[at])) | quint16(uchar(d[at + 1])) << 8;
}
quint32 U32(const QByteArray& d, qsizetype at) { return quint32(U16(d, at)) | quint32(U16(d, at + 2)) << 16; }

QString DamagedZip() { return DamagedWorkbookText(); }

}  // namespace

bool ZipArchive::Open(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return ZipFailed(error, QStringLiteral("无法打开文件 ") + path);
  if (f.size() > kMaxZipFile) return ZipFailed(error, DamagedZip());
  return OpenData(f.readAll(), error);
}

bool ZipArchive::OpenData(QByteArray data, QString* error) {
  entries_.clear();
  if (data.size() > kMaxZipFile) return ZipFailed(error, DamagedZip());
  data_ = std::move(data);
  // The end-of-directory record: 22 bytes plus a comment of up to 64 KiB.
  const qsizetype n = data_.size();
  qsizetype eocd = -1;
  // Searched from the end, so the record of a file without a comment is found at the first step.
  // With fewer than 22 bytes the loop never runs and the data is refused.
  for (qsizetype at = n - 22; at >= 0 && at >= n - 22 - 65535; --at) {
    if (U32(data_, at) == 0x06054b50u) {
      eocd = at;
      break;
    }
  }
  if (eocd < 0) return ZipFailed(error, DamagedZip());
  const quint16 count = U16(data_, eocd + 10);
  const quint32 dirSize = U32(data_, eocd + 12);
  const quint32 dirOffset = U32(data_, eocd + 16);
  if (count == 0xffff || dirOffset == 0xffffffffu)
    return ZipFailed(error, QStringLiteral("不支持zip64格式的文件"));
  // Added as qsizetype, so on a 64-bit build two large 32-bit values do not wrap round to a small
  // sum.
  if (qsizetype(dirOffset) + qsizetype(dirSize) > eocd) return ZipFailed(error, DamagedZip());
  qsizetype at = dirOffset;
  for (int i = 0; i < count; ++i) {
    if (at + 46 > eocd || U32(data_, at) != 0x02014b50u) return ZipFailed(error, DamagedZip());
    Entry e;
    const quint16 flags = U16(data_, at + 8);
    e.method = U16(data_, at + 10);
    e.crc = U32(data_, at + 16);
    e.packedSize = U32(data_, at + 20);
    e.size = U32(data_, at + 24);
    const quint16 nameLen = U16(data_, at + 28);
    const quint16 extraLen = U16(data_, at + 30);
    const quint16 commentLen = U16(data_, at + 32);
    e.localOffset = U32(data_, at + 42);
    if (at + 46 + nameLen > eocd) return ZipFailed(error, DamagedZip());
    if (flags & 1) return ZipFailed(error, QStringLiteral("不支持加密的文件"));
    const QString name = QString::fromUtf8(data_.constData() + at + 46, nameLen);
    // The member's data must lie wholly inside the file.
    const qsizetype local = e.localOffset;
    if (local + 30 > n || U32(data_, local) != 0x04034b50u) return ZipFailed(error, DamagedZip());
    // The local header has name and extra lengths of its own, which can differ from the
    // directory's, so the start is worked out from these. With a name of 15 bytes and no extra,
    // the data begins 45 bytes after local.
    const qsizetype start = local + 30 + U16(data_, local + 26) + U16(data_, local + 28);
    if (start + qsizetype(e.packedSize) > n) return ZipFailed(error, DamagedZip());
    entries_.insert(name, e);
    at += 46 + nameLen + extraLen + commentLen;
  }
  return true;
}

bool ZipArchive::Read(const QString& name, QByteArray* out, QString* error) const {
  const auto it = entries_.constFind(name);
  if (it == entries_.cend()) return ZipFailed(error, DamagedZip());
  const Entry& e = it.value();
  // What a member says it holds is checked before anything is set aside.
  if (e.size > kMaxZipMember || e.packedSize > kMaxZipMember) return ZipFailed(error, DamagedZip());
  const qsizetype local = e.localOffset;
  const qsizetype start = local + 30 + U16(data_, local + 26) + U16(data_, local + 28);
  const char* packed = data_.constData() + start;
  QByteArray result;
  if (e.method == 0) {
    if (e.packedSize != e.size) return ZipFailed(error, DamagedZip());
    result = QByteArray(packed, e.packedSize);
  } else if (e.method == 8) {
    // The output is sized to the declared length and inflate gets no more room than that, so a
    // member that unpacks to more fails instead of overrunning.
    result.resize(qsizetype(e.size));
    z_stream z{};
    // Negative window bits mean raw deflate: zip members carry no zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return ZipFailed(error, DamagedZip());
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed));
    z.avail_in = e.packedSize;
    z.next_out = reinterpret_cast<Bytef*>(result.data());
    z.avail_out = e.size;
    const int rc = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END || produced != e.size) return ZipFailed(error, DamagedZip());
  } else {
    return ZipFailed(error, QStringLiteral("不支持的压缩方式"));
  }
  // Both methods meet here, and out is written only once the checksum fits.
  if (crc32(0L, reinterpret_cast<const Bytef*>(result.constData()), uInt(result.size())) != e.crc)
    return ZipFailed(error, DamagedZip());
  *out = std::move(result);
  return true;
}

}  // namespace transfer
