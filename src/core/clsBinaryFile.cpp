/*
 * Reads and writes a binary file made of a 1024-byte header, the values and an index of named
 * sections. For writing, OpenFileForWrite reserves a blank header, AddSect notes where sections
 * begin, and CloseFile appends the index and fills in the header. For reading, OpenFileForRead
 * checks the signature and loads header and index, after which GotoSect or IndexBlock moves to a
 * section. Values carry no type mark, so they must be read in the order and with the types they
 * were written.
 */
#include "core/clsBinaryFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtEndian>

#include "core/clsIniFile.h"

namespace core {

namespace {
constexpr qint64 kHeaderSize = 1024;
// These offsets count from 0 while seekPos counts from 1, hence the + 1 wherever they are used.
constexpr qint64 kFileTypeAt = 16;
constexpr qint64 kVerMajorAt = 32;
constexpr qint64 kVerMinorAt = 36;
constexpr qint64 kSectCountAt = 64;
constexpr qint64 kIndexAt = 68;
constexpr qint64 kPasswordsAt = 192;
constexpr int kIndexEntry = 16;
// A length byte and 11 name bytes fill the first 12 bytes of an index entry; the four-byte
// position takes the rest.
constexpr int kSectNameBytes = 11;
constexpr int kFileTypeBytes = 15;
const QByteArray kSignature("Qulmor DATA");
// The scrambling key of the passwords.
const QByteArray kKey("T7q#Lm2$Vx");

// Error numbers of the classic file functions.
constexpr int kFileNotFound = 53;
constexpr int kPastEnd = 62;
constexpr int kAccessError = 75;
}  // namespace

// Closes without writing the index or header. A new file that never went through CloseFile keeps a
// zeroed signature, and OpenFileForRead answers kWrongFileType.
clsBinaryFile::~clsBinaryFile() { closeHandle(); }

QByteArray clsBinaryFile::EncodeString(const QByteArray& text) {
  QByteArray out = text;
  // XOR with a repeating key is its own inverse, so the same call encodes and decodes. The key has
  // ten bytes; byte 10 of the text starts it over.
  for (int i = 0; i < out.size(); ++i) out[i] = char(out[i] ^ kKey[i % kKey.size()]);
  return out;
}

// ---- Raw access --------------------------------------------------------------------

bool clsBinaryFile::seekPos(qint64 position1) { return position1 >= 1 && file_.seek(position1 - 1); }

bool clsBinaryFile::readRaw(char* data, qint64 size) { return file_.isOpen() && file_.read(data, size) == size; }

void clsBinaryFile::writeRaw(const char* data, qint64 size) {
  if (file_.isOpen()) file_.write(data, size);
}

void clsBinaryFile::WriteShortBytes(const QByteArray& bytes, int maxBytes) {
  // The length is stored in one byte, so maxBytes must not exceed 255.
  const QByteArray b = bytes.left(maxBytes);
  const char n = char(quint8(b.size()));
  writeRaw(&n, 1);
  writeRaw(b.constData(), b.size());
}

QByteArray clsBinaryFile::ReadShortBytes() {
  char n = 0;
  if (!readRaw(&n, 1)) return {};
  // The cast keeps lengths above 127 positive: a stored 200 would be -56 as a signed char.
  QByteArray b(int(quint8(n)), '\0');
  if (!b.isEmpty() && !readRaw(b.data(), b.size())) return {};
  return b;
}

void clsBinaryFile::WriteShortString(const QString& text, int maxBytes) {
  WriteShortBytes(clsIniFile::CutToBytes(text, maxBytes).toUtf8(), maxBytes);
}

QString clsBinaryFile::ReadShortString() { return QString::fromUtf8(ReadShortBytes()); }

// ---- Sections ------------------------------------------------------------------------

QString clsBinaryFile::SectName(qint32 iBlock) const {
  // Section numbers start at 1; a number outside the list gives an empty name.
  return iBlock >= 1 && iBlock <= sections_.size() ? sections_[iBlock - 1].name : QString();
}

bool clsBinaryFile::IndexBlock(qint32 iBlock) {
  if (iBlock < 1 || iBlock > sections_.size()) return false;
  return seekPos(sections_[iBlock - 1].position);
}

bool clsBinaryFile::GotoSect(const QString& sSectName) {
  // The comparison is exact, and among equal names the first one added wins.
  for (const Section& s : sections_)
    if (s.name == sSectName) return seekPos(s.position);
  return false;
}

void clsBinaryFile::AddSect(const QString& sSectName, qint32 sSectPosi) {
  Section s;
  s.name = clsIniFile::CutToBytes(sSectName, kSectNameBytes);
  // 0 means "where the file stands now". Any other value also moves the file there, so the next
  // write lands in the section.
  if (sSectPosi != 0) {
    seekPos(sSectPosi);
    s.position = sSectPosi;
  } else {
    // pos() counts from 0: right after opening it is 1024, and the section is stored as 1025.
    s.position = qint32(file_.pos() + 1);
  }
  sections_.append(s);
}

// The index is written at the current position, so the file must stand behind the last value when
// CloseFile is called.
void clsBinaryFile::WriteSectIndex() {
  const QByteArray mark(16, char(0xFF));
  writeRaw(mark.constData(), mark.size());
  const qint32 indexPos = qint32(file_.pos() + 1);
  for (int i = 0; i < sections_.size(); ++i) {
    const qint64 at = indexPos + qint64(kIndexEntry) * i;
    seekPos(at);
    // Blanking first leaves zeros between a short name and its position. "Main" uses bytes 0 to 4
    // of the entry, bytes 5 to 11 stay zero, and the position goes to 12 to 15.
    const QByteArray blank(kIndexEntry, '\0');
    writeRaw(blank.constData(), blank.size());
    seekPos(at);
    WriteShortString(sections_[i].name, kSectNameBytes);
    seekPos(at + 12);
    WriteLong(sections_[i].position);
  }
  seekPos(kSectCountAt + 1);
  WriteLong(qint32(sections_.size()));
  seekPos(kIndexAt + 1);
  WriteLong(indexPos);
}

void clsBinaryFile::ReadSectIndex() {
  sections_.clear();
  seekPos(kSectCountAt + 1);
  bool ok = false;
  const qint32 count = ReadLong(&ok);
  // Follows on from the count without a seek, since offset 68 comes directly after the four bytes
  // at 64.
  const qint32 indexPos = ReadLong();
  if (!ok || count <= 0) return;
  for (qint32 i = 0; i < count; ++i) {
    const qint64 at = indexPos + qint64(kIndexEntry) * i;
    // A count larger than the real index does no harm to the list: reading ends at the first entry
    // that cannot be reached or read.
    if (!seekPos(at)) break;
    Section s;
    s.name = ReadShortString();
    seekPos(at + 12);
    s.position = ReadLong(&ok);
    if (!ok) break;
    sections_.append(s);
  }
}

// ---- Opening and closing ----------------------------------------------------------------

void clsBinaryFile::closeHandle() {
  if (file_.isOpen()) file_.close();
}

int clsBinaryFile::OpenFileForWrite(const QString& sFileName) {
  fileName_ = sFileName;
  // Only the handle is closed, so a file still being written needs CloseFile before this call.
  closeHandle();
  sections_.clear();
  if (QFileInfo::exists(sFileName) && !sFileName.isEmpty()) {
    // The old file is kept under its name with the last character replaced: "stock.dat" becomes
    // "stock.da$". An earlier one is removed first, because QFile::rename does not overwrite.
    const QString previous = sFileName.left(sFileName.size() - 1) + QLatin1Char('$');
    QFile::remove(previous);
    QFile::rename(sFileName, previous);
  }
  file_.setFileName(sFileName);
  if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate)) return kAccessError;
  loading_ = false;
  const QByteArray header(kHeaderSize, '\0');
  if (file_.write(header) != kHeaderSize || !seekPos(kHeaderSize + 1)) {
    closeHandle();
    return kAccessError;
  }
  return 0;
}

void clsBinaryFile::CloseFile() {
  // loading_ is true after a successful OpenFileForRead, and a file opened that way is closed
  // unchanged.
  if (file_.isOpen() && file_.openMode().testFlag(QIODevice::WriteOnly) && !loading_) {
    // Must come before the header fields, whose seeks would lose the position at the end of the
    // data.
    WriteSectIndex();
    seekPos(1);
    writeRaw(kSignature.constData(), kSignature.size());
    seekPos(kFileTypeAt + 1);
    WriteShortString(FileType, kFileTypeBytes);
    seekPos(kVerMajorAt + 1);
    WriteLong(VerMajor);
    seekPos(kVerMinorAt + 1);
    WriteLong(VerMinor);
    seekPos(kPasswordsAt + 1);
    // The second password starts where the first ends, so the reader has to take them in this
    // order. At their longest they need 2 * 256 bytes from offset 192, ending at 704, inside the
    // header.
    WriteShortBytes(EncodeString(clsIniFile::CutToBytes(PwdAccessAll, 255).toUtf8()));
    WriteShortBytes(EncodeString(clsIniFile::CutToBytes(PwdReadOnly, 255).toUtf8()));
    file_.flush();
  }
  fileName_.clear();
  closeHandle();
  sections_.clear();
}

int clsBinaryFile::OpenFileForRead(const QString& sFileName) {
  fileName_ = sFileName;
  closeHandle();
  sections_.clear();
  file_.setFileName(sFileName);
  if (!QFileInfo(sFileName).isFile()) return kFileNotFound;
  if (!file_.open(QIODevice::ReadOnly)) return kAccessError;
  char sig[16];
  if (!readRaw(sig, sizeof sig)) {
    closeHandle();
    return kPastEnd;
  }
  // The signature is shorter than its 16-byte field; the zeros after it end the comparison.
  if (QByteArray(sig, int(qstrnlen(sig, sizeof sig))) != kSignature) {
    closeHandle();
    return kWrongFileType;
  }
  seekPos(kFileTypeAt + 1);
  FileType = ReadShortString();
  seekPos(kVerMajorAt + 1);
  VerMajor = ReadLong();
  seekPos(kVerMinorAt + 1);
  VerMinor = ReadLong();
  seekPos(kPasswordsAt + 1);
  PwdAccessAll = QString::fromUtf8(EncodeString(ReadShortBytes()));
  PwdReadOnly = QString::fromUtf8(EncodeString(ReadShortBytes()));
  // Leaves the file position in the header or index, so go to a section before reading values.
  ReadSectIndex();
  loading_ = true;
  return 0;
}

// ---- Values ----------------------------------------------------------------------------------

bool clsBinaryFile::ReadBool() {
  char b[2];
  if (!readRaw(b, 2)) return false;
  return qFromLittleEndian<qint16>(b) != 0;
}

void clsBinaryFile::WriteBool(bool blnValue) {
  char b[2];
  // True is stored as -1, the bytes FF FF; ReadBool accepts any non-zero value.
  qToLittleEndian<qint16>(blnValue ? -1 : 0, b);
  writeRaw(b, 2);
}

qint32 clsBinaryFile::ReadLong(bool* ok) {
  char b[4];
  const bool read = readRaw(b, 4);
  if (ok) *ok = read;
  // A failed read looks like a stored 0 unless the caller passes ok.
  return read ? qFromLittleEndian<qint32>(b) : 0;
}

void clsBinaryFile::WriteLong(qint32 lngValue) {
  char b[4];
  qToLittleEndian<qint32>(lngValue, b);
  writeRaw(b, 4);
}

double clsBinaryFile::ReadDouble() {
  char b[8];
  if (!readRaw(b, 8)) return 0;
  return qFromLittleEndian<double>(b);
}

void clsBinaryFile::WriteDouble(double dblValue) {
  char b[8];
  qToLittleEndian<double>(dblValue, b);
  writeRaw(b, 8);
}

QByteArray clsBinaryFile::ReadBinary() {
  bool ok = false;
  const qint32 n = ReadLong(&ok);
  // The length is checked against the bytes left before memory is reserved: 11 with 10 bytes
  // remaining gives an empty result.
  if (!ok || n <= 0 || n > file_.size() - file_.pos()) return {};
  QByteArray b(n, '\0');
  if (!readRaw(b.data(), n)) return {};
  return b;
}

void clsBinaryFile::WriteBinary(const QByteArray& binValue) {
  // A four-byte length goes first, so "abc" takes 7 bytes.
  WriteLong(qint32(binValue.size()));
  writeRaw(binValue.constData(), binValue.size());
}

QString clsBinaryFile::ReadString() { return QString::fromUtf8(ReadBinary()); }

void clsBinaryFile::WriteString(const QString& strValue) { WriteBinary(strValue.toUtf8()); }

QImage clsBinaryFile::ReadPicture() {
  const QByteArray bytes = ReadBinary();
  QImage image;
  if (!bytes.isEmpty()) image.loadFromData(bytes);
  return image;
}

void clsBinaryFile::WritePicture(const QImage& Pic) {
  QByteArray bytes;
  // A null image is stored as length 0, which ReadPicture turns back into a null image, keeping
  // the values after it in step.
  if (!Pic.isNull()) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Pic.save(&buffer, "PNG");
  }
  WriteBinary(bytes);
}

}  // namespace core
