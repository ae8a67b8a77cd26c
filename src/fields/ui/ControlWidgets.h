#pragma once
// The widgets of run-time forms and what they share: places kept in twips
// (so moving by whole rows never drifts by rounding), the two background
// colours of text and combo boxes, the up-down (spin arrows) control, and the
// combo-box rules every form helper follows (a new list keeps "nothing
// chosen", a written text chooses the item it names).

#include <QComboBox>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QWidget>

class QToolButton;

namespace fields {

// ---- places in twips (15 twips to the device-independent pixel) ----
// Places the widget; a height below 0 keeps the widget's own height.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
// The place last given in twips; the pixel geometry times 15 for a widget
// never placed that way.
QRect TwipsRect(const QWidget* w);
int ToPixels(int twips);

// ---- background colours of text and combo boxes ----
// The window colour (enabled) or the button-face colour (disabled / locked).
void SetWindowBackColour(QWidget* w, bool windowColour);
bool HasButtonFaceColour(const QWidget* w);

// ---- dates as the pickers show and take them ----
// "yyyy-MM-dd", followed by " HH:mm:ss" when the time is not midnight.
QString DateText(const QDateTime& value);
// Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy/M/d" (with or without a
// time) and the form DateText writes; invalid for anything else, also for
// dates that do not exist (a 30th of February).
QDateTime ParseDateText(const QString& text);
// The empty date of the forms: a picker shows it when the record holds none.
QDateTime EmptyDate();

// ---- combo boxes ----
// Appends an item without choosing it (Qt would choose the first item of an
// empty list).
int AppendComboItem(QComboBox* combo, const QString& text, qint64 data = 0);
// The chosen item, when the text shows it; -1 when nothing is chosen or the
// user has typed over the choice.
int ChosenIndex(const QComboBox* combo);
// Writes the text: an item with exactly that text becomes the choice,
// otherwise nothing is chosen and the text is shown as typed.
void SetComboText(QComboBox* combo, const QString& text);

// The up-down control: two arrows over a value from 0 to Max.
class UpDown final : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(QWidget* parent = nullptr);
  int value() const { return value_; }
  void setValue(int v);
  int maximum() const { return max_; }
  void setMaximum(int m);
  // The step of one arrow click (1 unless set); the arrows step the value by
  // it, and the bill window steps the number box beside the arrows by it.
  int increment() const { return increment_; }
  void setIncrement(int step) { increment_ = step; }
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 Q_SIGNALS:
  void valueChanged(int value);
  void upClicked();
  void downClicked();

 private:
  QToolButton* up_;
  QToolButton* down_;
  int value_ = 0;
  int max_ = 100;
  int increment_ = 1;
};

}  // namespace fields
