#pragma once
// A data file of the system's own format: a 1024-byte header (signature
// "Qulmor DATA", file type, version, two scrambled passwords), then values
// grouped into named sections, then the section index. Values carry no type
// tags: reader and writer agree on their order. Numbers are little-endian;
// texts are UTF-8, the system's code page.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>

namespace core {

class clsBinaryFile {
 public:
  QString FileType;  // at most 15 bytes are kept
  qint32 VerMajor = 0;
  qint32 VerMinor = 0;
  QString PwdReadOnly;   // stored scrambled; not checked here
  QString PwdAccessAll;  // stored scrambled; not checked here

  // Error number of a file that is not of this format.
  static constexpr int kWrongFileType = 1101;

  clsBinaryFile() = default;
  ~clsBinaryFile();
  clsBinaryFile(const clsBinaryFile&) = delete;
  clsBinaryFile& operator=(const clsBinaryFile&) = delete;

  qint32 SectCount() const { return qint32(sections_.size()); }
  QString FileName() const { return fileName_; }
  bool IsOpening() const { return file_.isOpen(); }
  bool IsLoading() const { return loading_; }

  // Section iBlock, counting from 1; "" / false outside the table.
  QString SectName(qint32 iBlock) const;
  bool IndexBlock(qint32 iBlock);
  // The first section of that name (case-sensitive); false (position kept) when none.
  bool GotoSect(const QString& sSectName);
  // A new section at 1-based position sSectPosi (the file moves there), or
  // at the current position for 0. Names keep at most 11 bytes.
  void AddSect(const QString& sSectName, qint32 sSectPosi = 0);

  // 0 on success, else an error number (kWrongFileType for another format).
  // Writing keeps the file that was there under its name with the last
  // character replaced by "$".
  int OpenFileForRead(const QString& sFileName);
  int OpenFileForWrite(const QString& sFileName);
  // A file open for writing gets its index and header first.
  void CloseFile();

  bool ReadBool();
  void WriteBool(bool blnValue);
  // `ok` false after a failed read (the only read that reports one).
  qint32 ReadLong(bool* ok = nullptr);
  void WriteLong(qint32 lngValue);
  double ReadDouble();
  void WriteDouble(double dblValue);
  QString ReadString();
  void WriteString(const QString& strValue);
  QByteArray ReadBinary();
  void WriteBinary(const QByteArray& binValue);
  // Pictures travel as PNG bytes; a block that is no picture reads as a null image.
  QImage ReadPicture();
  void WritePicture(const QImage& Pic);

  // The password scrambling: exclusive or with a fixed ten-byte key, its own inverse.
  static QByteArray EncodeString(const QByteArray& text);

 private:
  struct Section {
    QString name;
    qint32 position = 0;  // 1-based
  };

  void closeHandle();
  void WriteSectIndex();
  void ReadSectIndex();
  void WriteShortString(const QString& text, int maxBytes = 255);
  QString ReadShortString();
  void WriteShortBytes(const QByteArray& bytes, int maxBytes = 255);
  QByteArray ReadShortBytes();
  bool readRaw(char* data, qint64 size);
  void writeRaw(const char* data, qint64 size);
  bool seekPos(qint64 position1);  // 1-based

  QFile file_;
  QString fileName_;
  bool loading_ = false;
  QList<Section> sections_;
};

}  // namespace core
