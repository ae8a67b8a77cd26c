/*
 * Holds independent helpers for SQL text, scale barcodes, record types and pictures. The text
 * functions work character by character and touch no database. GetGridTypeByID queries the
 * connection it is given and warns the user on failure, while LoadPicturePath may wait on the
 * network.
 */
#include "params/mdlSystemShared.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

#include "core/DbGlobals.h"
#include "params/ParamGlobals.h"
#include "platform/PromptService.h"

namespace params::mdlSystem {

QString ConvertSqlToServer(const QString& sql) {
  // Replaced piece by piece outside '...' literals: a "#" inside a text value
  // is part of the value, not a date mark.
  QString out;
  out.reserve(sql.size());
  bool inString = false;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (c == '\'') {
      // A doubled quote inside a literal flips the flag twice, so the scan is still inside the
      // literal afterwards.
      inString = !inString;
      out += c;
      continue;
    }
    if (inString) {
      out += c;
      continue;
    }
    if (c == '#') {
      // The flag is left alone here, so text between two date marks is still scanned for
      // replacements.
      out += '\'';
      continue;
    }
    bool replaced = false;
    for (const char* f : {"time()", "now()", "date()"}) {
      const QLatin1String fn(f);
      if (sql.mid(i, fn.size()) == fn) {
        out += QLatin1String("getdate()");
        // The loop adds the last step itself: for "now()" the index moves 4 here and 1 in the
        // loop.
        i += int(fn.size()) - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += c;
  }
  return out;
}

ScaleBarCode ParseScaleBarCode(const QString& barcode, const QString& mask) {
  ScaleBarCode r;
  QString qty, money;
  for (int i = 0; i < barcode.size(); ++i) {
    // Digits beyond the end of the mask get a null character, which matches no letter.
    const QChar m = i < mask.size() ? mask[i] : QChar();
    if (m == 'W') r.code += barcode[i];
    else if (m == 'N') qty += barcode[i];
    else if (m == 'E') money += barcode[i];
  }
  // With the mask FFWWWWWNNNNNC, 2112345001508 gives code 12345 and quantity 00150 / 100 = 1.5;
  // without an E in the mask the money is 0.
  r.quantity = core::Decimal::LeadingNumber(qty) / core::Decimal(100);
  r.money = core::Decimal::LeadingNumber(money) / core::Decimal(100);
  return r;
}

ScaleBarCode ParseScaleBarCode(const QString& barcode) {
  // The default is stored in the global, so later readers see it too.
  if (gStrBarCodeMode.isEmpty()) gStrBarCodeMode = QStringLiteral("FFWWWWWNNNNNC");
  return ParseScaleBarCode(barcode, gStrBarCodeMode);
}

QVariant GetGridTypeByID(core::DbTool& db, const QString& table, qint64 id) {
  QString error;
  if (!core::DbTool::IsValidIdentifier(table)) error = QStringLiteral("invalid table name: ") + table;
  if (error.isEmpty()) {
    auto rs = db.OpenRecordset(
        QStringLiteral("Select GridType From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {id});
    if (rs) return rs->RecordCount() > 0 ? int(core::Decimal::LeadingNumber(rs->Text(QStringLiteral("GridType"))).toInt64()) : 0;
    error = db.LastError();
  }
  // Reached for a bad table name or a failed query; a missing row has already returned 0.
  platform::Warn(error);
  return {};
}

bool LoadPicturePath(const QString& pathOrUrl, QImage& picture) {
  picture = QImage();
  const QString text = pathOrUrl.trimmed();
  if (text.isEmpty()) return false;
  const QUrl url = QUrl::fromUserInput(text);
  if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    // After 10 seconds without data the request is aborted, which also emits finished and so ends
    // the wait below.
    request.setTransferTimeout(10000);
    QNetworkReply* reply = net.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The caller waits here, but other events are still handled, so slots and timers can run
    // before this function returns.
    loop.exec();
    if (reply->error() == QNetworkReply::NoError) picture.loadFromData(reply->readAll());
    reply->deleteLater();
    return !picture.isNull();
  }
  // A local file, as given or percent-encoded.
  QString path = url.isLocalFile() ? url.toLocalFile() : text;
  // The path is tried as given first; only then is "my%20pic.png" read as "my pic.png".
  if (!picture.load(path)) picture.load(QUrl::fromPercentEncoding(text.toUtf8()));
  return !picture.isNull();
}

}  // namespace params::mdlSystem
