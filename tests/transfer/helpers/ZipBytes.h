#pragma once
// Zip files made byte by byte, so a test can build the archives no writer
// would make: members whose stated sizes lie, raw deflate streams, sheets
// with addresses past a workbook's limits.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

namespace transfertest {

inline quint32 Crc32(const QByteArray& data) {
  static quint32 table[256] = {};
  if (table[1] == 0)
    for (quint32 i = 0; i < 256; ++i) {
      quint32 c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
  quint32 crc = 0xFFFFFFFFu;
  for (char ch : data) crc = table[(crc ^ uchar(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Raw deflate (no zlib header or trailer) of the bytes.
inline QByteArray RawDeflate(const QByteArray& data) {
  const QByteArray z = qCompress(data, 9);  // 4-byte size, 2-byte header, stream, 4-byte adler
  return z.mid(6, z.size() - 10);
}

struct ZipMember {
  QString name;
  QByteArray data;        // the bytes the member holds
  bool deflate = false;   // stored otherwise
  // What the headers state (the true values when negative).
  qint64 statedSize = -1;
  qint64 statedCrc = -1;
  quint16 flags = 0;
};

inline ZipMember Member(const QString& name, const QByteArray& data, bool deflate = false) {
  ZipMember m;
  m.name = name;
  m.data = data;
  m.deflate = deflate;
  return m;
}

inline void PutU16(QByteArray& b, quint16 v) {
  char x[2];
  qToLittleEndian(v, x);
  b.append(x, 2);
}
inline void PutU32(QByteArray& b, quint32 v) {
  char x[4];
  qToLittleEndian(v, x);
  b.append(x, 4);
}

inline QByteArray ZipOf(const QList<ZipMember>& members) {
  QByteArray out, dir;
  for (const ZipMember& m : members) {
    const QByteArray packed = m.deflate ? RawDeflate(m.data) : m.data;
    const quint32 crc = m.statedCrc >= 0 ? quint32(m.statedCrc) : Crc32(m.data);
    const quint32 size = m.statedSize >= 0 ? quint32(m.statedSize) : quint32(m.data.size());
    const QByteArray name = m.name.toUtf8();
    const quint32 offset = quint32(out.size());
    PutU32(out, 0x04034b50u);
    PutU16(out, 20);
    PutU16(out, m.flags);
    PutU16(out, m.deflate ? 8 : 0);
    PutU32(out, 0);
    PutU32(out, crc);
    PutU32(out, quint32(packed.size()));
    PutU32(out, size);
    PutU16(out, quint16(name.size()));
    PutU16(out, 0);
    out += name;
    out += packed;
    PutU32(dir, 0x02014b50u);
    PutU16(dir, 20);
    PutU16(dir, 20);
    PutU16(dir, m.flags);
    PutU16(dir, m.deflate ? 8 : 0);
    PutU32(dir, 0);
    PutU32(dir, crc);
    PutU32(dir, quint32(packed.size()));
    PutU32(dir, size);
    PutU16(dir, quint16(name.size()));
    PutU16(dir, 0);
    PutU16(dir, 0);
    PutU16(dir, 0);
    PutU16(dir, 0);
    PutU32(dir, 0);
    PutU32(dir, offset);
    dir += name;
  }
  const quint32 dirOffset = quint32(out.size());
  out += dir;
  PutU32(out, 0x06054b50u);
  PutU16(out, 0);
  PutU16(out, 0);
  PutU16(out, quint16(members.size()));
  PutU16(out, quint16(members.size()));
  PutU32(out, quint32(dir.size()));
  PutU32(out, dirOffset);
  PutU16(out, 0);
  return out;
}

// The members of a one-sheet workbook whose sheet XML and shared strings
// are given; callers change one member to make it hostile.
inline QList<ZipMember> WorkbookMembers(const QByteArray& sheetXml, const QByteArray& sharedXml = {}) {
  QList<ZipMember> m;
  m << Member(QStringLiteral("[Content_Types].xml"),
                 "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
  m << Member(QStringLiteral("xl/workbook.xml"),
                 "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                 "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                 "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  m << Member(QStringLiteral("xl/_rels/workbook.xml.rels"),
                 "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
  if (!sharedXml.isEmpty()) m << Member(QStringLiteral("xl/sharedStrings.xml"), sharedXml, true);
  m << Member(QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml, true);
  return m;
}

// A sheet XML holding the given <row> elements.
inline QByteArray SheetXml(const QByteArray& rows) {
  return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" +
         rows + "</sheetData></worksheet>";
}

}  // namespace transfertest
