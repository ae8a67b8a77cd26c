// A picture kept on the web server: the form shows the record at once and
// the picture when the server answers, instead of waiting for it.

#include <QBuffer>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "core/db/Recordset.h"
#include "fields/CtrlType.h"
#include "fields/helpers/FieldsFixture.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlSerial.h"
#include "params/ParamGlobals.h"
#include "support/TestRegistry.h"

using namespace fields;

namespace {

// A server on the loopback that answers each request with a picture only
// when told to.
class HeldPictureServer : public QObject {
 public:
  HeldPictureServer() {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QBuffer b(&png_);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* s = server_.nextPendingConnection();
      connect(s, &QTcpSocket::readyRead, s, [this, s] {
        s->readAll();
        waiting_ << s;
      });
    });
  }
  QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  int waiting() const { return int(waiting_.size()); }
  void answer() {
    for (QTcpSocket* s : waiting_) {
      s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
               QByteArray::number(png_.size()) + "\r\n\r\n" + png_);
      s->disconnectFromHost();
    }
    waiting_.clear();
  }

 private:
  QTcpServer server_;
  QByteArray png_;
  QList<QTcpSocket*> waiting_;
};

}  // namespace

class TestWebPicture : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pictureComesWithoutHoldingTheForm();
};

void TestWebPicture::pictureComesWithoutHoldingTheForm() {
  // The picture used to be read on the window's thread, the form waiting up
  // to ten seconds for the server.
  FIELDS_OPEN_DBS(0);
  HeldPictureServer server;
  params::gImgSaveMode = 1;
  params::gServerHTTP = server.address();
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_FormRecord (ID, Code, Photo) Values (1, 'A', 'p.png')")));
  const core::RecordsetPtr rs = dbs.ado().OpenRecordset(QStringLiteral("Select * From T_FormRecord Where ID=1"));
  QVERIFY(rs);
  QWidget form;
  ControlItems items;
  items.SetForm(&form, nullptr);
  QVERIFY(items.AddCtrl(ctPictureBox, QStringLiteral("Photo"), QString(), 120, 120, 1000, 1000, 0, 0, 0, 0));
  QLabel* box = items.GetItem(QStringLiteral("Photo"))->picBox;
  QVERIFY(box);
  QVERIFY(mdlControl::SerialAdoRs(&items, rs.get(), true));
  // The form is filled while the server still holds its answer.
  QTRY_COMPARE(server.waiting(), 1);
  QVERIFY(box->pixmap().isNull());
  server.answer();
  QTRY_VERIFY(!box->pixmap().isNull());
  QCOMPARE(box->pixmap().size(), QSize(4, 3));

  // A form closed before the answer takes nothing.
  QVERIFY(mdlControl::SerialAdoRs(&items, rs.get(), true));
  QTRY_COMPARE(server.waiting(), 1);
  items.Clear();
  server.answer();
  QTest::qWait(50);
  params::gImgSaveMode = 0;
  params::gServerHTTP.clear();
}

TV_TEST_MAIN(TestWebPicture)
#include "tst_webpicture.moc"
