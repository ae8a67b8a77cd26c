/*
 * Builds and paints the start-up window: a drawn picture behind three white labels. The
 * constructor fixes the size and font, creates the picture and the labels, and ends in FormLoad,
 * which centres the window on its screen, lets LayoutSplashTitle choose the title's size and text,
 * and places each label from its fitted size.
 */
#include "app/frmSplash.h"

#include <cmath>

#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "core/Globals.h"
#include "core/mdlReg.h"

namespace app {

namespace {
constexpr int kTwips = core::mdlReg::kTwipsPerPixel;
constexpr int kWidthTwips = 8616;
constexpr int kHeightTwips = 5616;

// The splash picture, drawn and stretched over the whole window.
class SplashPicture final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(18, 78, 120));
    sky.setColorAt(1, QColor(64, 160, 190));
    p.fillRect(r, sky);
    // Steam rising from the water.
    p.setPen(QPen(QColor(255, 255, 255, 90), r.width() / 120.0));
    // Three wisps, at 62, 70 and 78 percent of the width; each starts at the water line and sways
    // 4 percent to either side.
    for (int i = 0; i < 3; ++i) {
      const qreal x = r.width() * (0.62 + 0.08 * i);
      QPainterPath steam(QPointF(x, r.height() * 0.78));
      steam.cubicTo(QPointF(x - r.width() * 0.04, r.height() * 0.62), QPointF(x + r.width() * 0.04, r.height() * 0.5),
                    QPointF(x, r.height() * 0.36));
      p.drawPath(steam);
    }
    QLinearGradient water(QPointF(0, r.height() * 0.78), r.bottomLeft());
    water.setColorAt(0, QColor(110, 200, 220));
    water.setColorAt(1, QColor(20, 90, 130));
    // Without this the translucent steam pen would also outline the water.
    p.setPen(Qt::NoPen);
    p.setBrush(water);
    p.drawRect(QRectF(0, r.height() * 0.78, r.width(), r.height() * 0.22));
  }
};

// The parent owns the label, so no caller deletes it.
QLabel* whiteLabel(QWidget* parent, const QString& name, const QFont& font) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFont(font);
  l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  return l;
}
}  // namespace

SplashTitle LayoutSplashTitle(const QString& title, const QString& corpFolder, const QString& softName,
                              const std::function<int(const QString&)>& textWidthTwips) {
  SplashTitle t{24, title};
  const int width = textWidthTwips(title);
  if (width > 2000) t.fontSize = 20;
  // Both tests run in turn, so a title above 2500 has its 20 replaced by 16.
  if (width > 2500) {
    t.fontSize = 16;
    // For widths of 3000 and 1560 the difference 1440 gives 4 blanks. A product name wider by less
    // than half a step still rounds to 0 and keeps the two lines; beyond that the title stays on
    // one line, at size 16.
    const long n = std::lround((textWidthTwips(corpFolder) - textWidthTwips(softName)) / 360.0);
    if (n >= 0) t.text = corpFolder + '\n' + QString(int(n), ' ') + softName;
  }
  return t;
}

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setFixedSize(kWidthTwips / kTwips, kHeightTwips / kTwips);
  // Set before FormLoad, because TextWidthTwips measures with this font and not with the title
  // label's larger one.
  setFont(QFont(QStringLiteral("宋体"), 9));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);

  // Created before the labels, so that they stack above it.
  imgSplash_ = new SplashPicture(this);
  imgSplash_->setObjectName(QStringLiteral("imgSplash"));
  imgSplash_->setGeometry(rect());

  QFont titleFont(QStringLiteral("宋体"), 24);
  titleFont.setBold(true);
  lblTilte_ = whiteLabel(this, QStringLiteral("lblTilte"), titleFont);
  lblTilte_->setAlignment(Qt::AlignCenter);
  lblVersion_ = whiteLabel(this, QStringLiteral("lblVersion"), QFont(QStringLiteral("宋体"), 9));
  lblStatus_ = whiteLabel(this, QStringLiteral("lblStatus"), QFont(QStringLiteral("宋体"), 9));
  lblStatus_->setText(QStringLiteral("系统正在初始化，请稍候..."));
  FormLoad();
}

int frmSplash::TextWidthTwips(const QString& text) const {
  return QFontMetrics(font()).horizontalAdvance(text) * kTwips;
}

void frmSplash::FormLoad() {
  if (const QScreen* screen = this->screen()) {
    const QRect s = screen->geometry();
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
  }
  imgSplash_->update();

  const SplashTitle t = LayoutSplashTitle(core::gAppTitle, core::gSoftCorpFolder, core::gSoftName,
                                          [this](const QString& s) { return TextWidthTwips(s); });
  QFont f = lblTilte_->font();
  f.setPointSize(t.fontSize);
  lblTilte_->setFont(f);
  lblTilte_->setText(t.text);
  // The label must take its new size before it is moved, since centring uses its width and height.
  lblTilte_->adjustSize();
  lblTilte_->move((width() - lblTilte_->width()) / 2, height() / 3 - lblTilte_->height() / 2);

  lblVersion_->setText(QStringLiteral("版本：") + core::AppVersion());
  lblVersion_->adjustSize();
  // Sits 12 pixels below the title's lower edge, so a two-line title pushes it down.
  lblVersion_->move(width() / 2 - lblVersion_->width() / 2, height() / 3 + lblTilte_->height() / 2 + 12);
  lblStatus_->adjustSize();
  lblStatus_->move(16, height() - lblStatus_->height() - 12);
}

}  // namespace app
