/*
 * Supplies placing in twips, box colours, date text and combo-box rules for run-time forms, plus
 * the up-down control. Places and the colour state are kept as dynamic properties on the widget
 * itself, so PlaceTwips and TwipsRect, or SetWindowBackColour and HasButtonFaceColour, work on any
 * widget without a shared table. The combo functions treat the current index and the shown text as
 * two things that may disagree.
 */
#include "fields/ui/ControlWidgets.h"

#include <cmath>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/mdlReg.h"

namespace fields {

namespace {
const char* const kTwips = "twipsRect";
const char* const kButtonFace = "buttonFace";
}  // namespace

// Rounds to the nearest pixel: at 15 twips per pixel, 100 twips is 6.67 and gives 7.
int ToPixels(int twips) { return int(std::lround(double(twips) / core::mdlReg::kTwipsPerPixel)); }

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
  if (!w) return;
  const int h = height < 0 ? w->sizeHint().height() * core::mdlReg::kTwipsPerPixel : height;
  // The exact twips are kept beside the rounded geometry. Three moves of 100 twips add up to 300,
  // or 20 pixels; adding 7 rounded pixels three times would give 21.
  w->setProperty(kTwips, QRect(left, top, width, h));
  w->setGeometry(ToPixels(left), ToPixels(top), qMax(0, ToPixels(width)),
                 height < 0 ? w->sizeHint().height() : qMax(0, ToPixels(height)));
}

QRect TwipsRect(const QWidget* w) {
  if (!w) return {};
  const QVariant v = w->property(kTwips);
  if (v.isValid()) return v.toRect();
  const QRect g = w->geometry();
  const int k = core::mdlReg::kTwipsPerPixel;
  return {g.x() * k, g.y() * k, g.width() * k, g.height() * k};
}

void SetWindowBackColour(QWidget* w, bool windowColour) {
  if (!w) return;
  QPalette p = w->palette();
  const QPalette app = QApplication::palette(w);
  const QColor c = windowColour ? app.color(QPalette::Active, QPalette::Base) : app.color(QPalette::Active, QPalette::Button);
  // All three groups get the colour, so it does not change when the widget is disabled or loses
  // focus.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(group, QPalette::Base, c);
  w->setPalette(p);
  w->setProperty(kButtonFace, !windowColour);
  // The line edit inside an editable combo is a widget of its own and is given the palette
  // directly.
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) combo->lineEdit()->setPalette(p);
}

bool HasButtonFaceColour(const QWidget* w) { return w && w->property(kButtonFace).toBool(); }

QString DateText(const QDateTime& value) {
  if (!value.isValid()) return {};
  if (value.time() == QTime(0, 0)) return value.date().toString(QStringLiteral("yyyy-MM-dd"));
  return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The first format that fits the whole text wins. "2024/3/5" fails the formats with a time,
// matches "yyyy/M/d" and becomes midnight of that day.
QDateTime ParseDateText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  static const char* const withTime[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-M-d H:m:s", "yyyy/M/d H:m:s",
                                         "yyyy-MM-ddTHH:mm:ss", "yyyy-M-d H:m", "yyyy/M/d H:m"};
  for (const char* f : withTime) {
    const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  static const char* const dateOnly[] = {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d"};
  for (const char* f : dateOnly) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (d.isValid()) return d.startOfDay();
  }
  return {};
}

QDateTime EmptyDate() { return QDate(1901, 1, 1).startOfDay(); }

int AppendComboItem(QComboBox* combo, const QString& text, qint64 data) {
  if (!combo) return -1;
  const bool none = combo->currentIndex() < 0;
  const QString shown = combo->currentText();
  // Qt may choose the first item added to an empty list; blocking signals hides that choice and
  // its reversal from listeners.
  const QSignalBlocker block(combo);
  combo->addItem(text, data);
  if (none && combo->currentIndex() >= 0) {
    combo->setCurrentIndex(-1);
    // Setting the index to -1 clears the edit text, so what the user saw is put back.
    if (combo->isEditable()) combo->setEditText(shown);
  }
  return combo->count() - 1;
}

// With "Red" chosen and the text then typed over to "Redd", the index still points at "Red" but
// the result is -1.
int ChosenIndex(const QComboBox* combo) {
  if (!combo) return -1;
  const int i = combo->currentIndex();
  if (i < 0) return -1;
  return combo->itemText(i) == combo->currentText() ? i : -1;
}

void SetComboText(QComboBox* combo, const QString& text) {
  if (!combo) return;
  const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i >= 0) {
    combo->setCurrentIndex(i);
    if (combo->isEditable() && combo->currentText() != text) combo->setEditText(text);
    return;
  }
  combo->setCurrentIndex(-1);
  if (combo->isEditable()) combo->setEditText(text);
}

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setAutoRepeat(true);
    box->addWidget(b);
  }
  // The value is stepped before the click signal, so a handler reads the new one. At a limit the
  // click is still signalled, but valueChanged is not.
  connect(up_, &QToolButton::clicked, this, [this] {
    setValue(value_ + increment_);
    Q_EMIT upClicked();
  });
  connect(down_, &QToolButton::clicked, this, [this] {
    setValue(value_ - increment_);
    Q_EMIT downClicked();
  });
}

// Clamps to 0..max_ and signals real changes only. setMaximum keeps max_ at 0 or above, which the
// clamp relies on.
void UpDown::setValue(int v) {
  v = qBound(0, v, max_);
  if (v == value_) return;
  value_ = v;
  Q_EMIT valueChanged(v);
}

void UpDown::setMaximum(int m) {
  max_ = qMax(0, m);
  // The new limit is stored first, so lowering it to 50 with a value of 80 sets 50 and emits
  // valueChanged.
  if (value_ > max_) setValue(max_);
}

}  // namespace fields
