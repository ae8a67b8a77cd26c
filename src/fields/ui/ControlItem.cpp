/*
 * Wraps one Qt widget so that a form can treat text boxes, combos, pickers and check boxes alike.
 * Init stores the widget in mCtrl and in the one typed pointer that fits its kind, and the other
 * methods choose their behaviour by which typed pointer is set. Widget signals and filtered events
 * are passed on as signals of the owning ControlItems, with this item as the sender. A key press
 * runs through KeyDown and then KeyPress, and a text box losing the focus through Validate and
 * then LostFocus; listeners can stop either path halfway.
 */
#include "fields/ui/ControlItem.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/Decimal.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "platform/KeyCodes.h"

namespace fields {

namespace {

// A check box's value as the forms store it: 1 ticked, 2 greyed, 0 clear
// (Qt numbers the ticked state 2).
int CheckValueOf(Qt::CheckState state) {
  return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

using platform::ShiftMask;
using platform::VirtualKey;

// The character a key press types, as KeyPress reports it; 0 for none.
int TypedCharacter(const QKeyEvent* e) {
  // Enter, Escape and Backspace are matched before the Ctrl test, so they are reported with Ctrl
  // held too. Other Ctrl combinations type nothing and give 0.
  switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
  }
  if (e->modifiers().testFlag(Qt::ControlModifier)) return 0;
  const QString t = e->text();
  return !t.isEmpty() && t.at(0).isPrint() ? t.at(0).unicode() : 0;
}

}  // namespace

bool ControlItem::Init(QWidget* ctrl, int kind, ControlItems* owner) {
  if (!ctrl) return false;
  Key = ctrl->objectName();
  mCtrl = ctrl;
  // Remembered for eventFilter, which compares it to notice that the widget is already being
  // destroyed.
  ctrlClass_ = ctrl->metaObject();
  ControlType = kind >= ctLabel && kind <= ctUpDown ? kind : ctTextBox;
  switch (kind) {
    case ctLabel: break;
    case ctTextBox:
      // A remark box takes its key from the tag and gets neither signal connections nor an event
      // filter, so it reports no events to the set.
      if (IsMul != 0) {
        Key = ctrl->property("tag").toString();
        txtBoxMul = qobject_cast<QPlainTextEdit*>(ctrl);
        break;
      }
      txtBox = qobject_cast<QLineEdit*>(ctrl);
      if (txtBox) {
        // With this item as context the connection ends when the item is destroyed. The signal
        // also fires when code sets the text, so SetText leads to Change as well.
        connect(txtBox, &QLineEdit::textChanged, this, [this] {
          if (mParent) Q_EMIT mParent->Change(this);
        });
        txtBox->installEventFilter(this);
      }
      break;
    case ctComboBox:
      cmbBox = qobject_cast<QComboBox*>(ctrl);
      if (cmbBox) {
        connect(cmbBox, &QComboBox::currentIndexChanged, this, [this](int i) {
          // Index -1 means that no entry is current, for instance after the list was cleared, and
          // that is no click.
          if (i >= 0 && mParent) Q_EMIT mParent->Click(this);
        });
        cmbBox->installEventFilter(this);
      }
      break;
    case ctDTPicker:
      dtp = qobject_cast<QDateTimeEdit*>(ctrl);
      if (dtp) {
        connect(dtp, &QDateTimeEdit::dateTimeChanged, this, [this] {
          if (mParent) Q_EMIT mParent->Change(this);
        });
        dtp->installEventFilter(this);
      }
      break;
    case ctCheckBox:
      chkBox = qobject_cast<QCheckBox*>(ctrl);
      if (chkBox) connect(chkBox, &QCheckBox::stateChanged, this, [this] {
          if (mParent) Q_EMIT mParent->Click(this);
        });
      break;
    case ctCommandButton:
      cmdButton = qobject_cast<QPushButton*>(ctrl);
      if (cmdButton) connect(cmdButton, &QPushButton::clicked, this, [this] {
          if (mParent) Q_EMIT mParent->Click(this);
        });
      break;
    case ctPictureBox: picBox = qobject_cast<QLabel*>(ctrl); break;
    case ctUpDown:
      updDown = qobject_cast<UpDown*>(ctrl);
      if (updDown) {
        connect(updDown, &UpDown::valueChanged, this, [this] {
          if (mParent) Q_EMIT mParent->Change(this);
        });
        connect(updDown, &UpDown::upClicked, this, [this] {
          if (mParent) Q_EMIT mParent->UpClick(this);
        });
        connect(updDown, &UpDown::downClicked, this, [this] {
          if (mParent) Q_EMIT mParent->DownClick(this);
        });
      }
      break;
    default: break;
  }
  mParent = owner;
  return true;
}

void ControlItem::SetContainer(QWidget* frame) {
  if (!mCtrl || !frame) return;
  // The place must be read first, because setParent moves the widget to the new parent's origin.
  // It also hides the widget, hence the show below, which reveals a control that was hidden
  // before, too.
  const QRect place = TwipsRect(mCtrl);
  mCtrl->setParent(frame);
  PlaceTwips(mCtrl, place.x(), place.y(), place.width(), place.height());
  mCtrl->show();
  mCtrl->raise();
}

QString ControlItem::Text() const {
  if (txtBox) return txtBox->text();
  if (txtBoxMul) return txtBoxMul->toPlainText();
  if (cmbBox) return cmbBox->currentText();
  if (dtp) return DateText(dtp->dateTime());
  if (chkBox) return QString::number(CheckValueOf(chkBox->checkState()));
  return {};
}

void ControlItem::SetText(const QString& text) {
  if (txtBox) {
    txtBox->setText(text);
  } else if (txtBoxMul) {
    txtBoxMul->setPlainText(text);
  } else if (cmbBox) {
    SetComboText(cmbBox, text);
  } else if (dtp) {
    const QDateTime d = ParseDateText(text);
    // Text that is no date leaves the picker as it was.
    if (d.isValid()) dtp->setDateTime(d);
  } else if (chkBox) {
    // A number outside 0 to 2 is refused by SetValue, and the box keeps its state.
    SetValue(qint64(core::Decimal::LeadingNumber(text).round(0, core::Decimal::Rounding::HalfEven).toInt64()));
  }
}

bool ControlItem::Enabled() const {
  // Labels, pictures and up-downs always count as disabled, and SetEnabled passes them over in the
  // same way.
  if (ControlType == ctLabel || picBox || updDown || !mCtrl) return false;
  return mCtrl->isEnabled();
}

void ControlItem::SetEnabled(bool enabled) {
  if (ControlType == ctLabel || picBox || updDown || !mCtrl) return;
  mCtrl->setEnabled(enabled);
  if (txtBox || txtBoxMul || cmbBox) SetWindowBackColour(mCtrl, enabled);
}

bool ControlItem::Visible() const {
  // isHidden tells whether the control itself was hidden; isVisible would also be false while only
  // the form around it is not shown. The typed pointers and mCtrl refer to the same widget and
  // become null together, so testing one covers the other.
  if (txtBox || txtBoxMul || cmbBox || dtp || chkBox) return !mCtrl->isHidden();
  return false;
}

void ControlItem::SetVisible(bool visible) {
  if (txtBox || txtBoxMul || cmbBox || dtp || chkBox) mCtrl->setVisible(visible);
}

QVariant ControlItem::Value() const {
  if (txtBox) return txtBox->text();
  if (txtBoxMul) return {};
  if (dtp) return dtp->dateTime();
  if (chkBox) return QVariant::fromValue(qint16(CheckValueOf(chkBox->checkState())));
  // A combo box ends here too; its choice is read with Text or ListIndex.
  return QString();
}

bool ControlItem::SetValue(const QVariant& value) {
  if (txtBox) {
    txtBox->setText(value.toString());
  } else if (txtBoxMul) {
    return false;
  } else if (dtp) {
    // Strings go through the forms' own date parser, other types through Qt's conversion. An
    // invalid result leaves the picker unchanged.
    const QDateTime d = value.typeId() == QMetaType::QString ? ParseDateText(value.toString()) : value.toDateTime();
    if (!d.isValid()) return false;
    dtp->setDateTime(d);
  } else if (chkBox) {
    // Halves round to the even neighbour: 0.5 gives 0, 1.5 and 2.5 give 2, while 2.6 gives 3 and
    // is refused.
    const qint64 v = core::Decimal::FromVariant(value).round(0, core::Decimal::Rounding::HalfEven).toInt64();
    if (v < 0 || v > 2) return false;
    // The third state is not switched off again, so the user can click through to grey from then
    // on.
    if (v == 2) chkBox->setTristate(true);
    chkBox->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  }
  return true;
}

QVariant ControlItem::Tag() const {
  if (txtBoxMul) return {};
  if (txtBox || cmbBox || dtp || chkBox) return mCtrl->property("tag").toString();
  return QString();
}

// The tag is kept as a property on the widget, the same place from which Init reads the key of a
// remark box.
void ControlItem::SetTag(const QVariant& tag) {
  if (txtBox || cmbBox || dtp || chkBox) mCtrl->setProperty("tag", tag.toString());
}

void ControlItem::SetFocus() {
  if (txtBox || txtBoxMul || cmbBox) mCtrl->setFocus(Qt::OtherFocusReason);
}

void ControlItem::MoveStep(int twips) {
  if (!mCtrl) return;
  const QRect r = TwipsRect(mCtrl);
  PlaceTwips(mCtrl, r.x(), r.y() + twips, r.width(), r.height());
}

void ControlItem::SetLocked(bool locked) {
  // Qt has no read-only state for the combo's list, only for its line edit, so eventFilter and
  // keyEvent consult this flag to block mouse, wheel and keys.
  locked_ = locked;
  if (txtBox) txtBox->setReadOnly(locked);
  if (txtBoxMul) txtBoxMul->setReadOnly(locked);
  if (cmbBox && cmbBox->lineEdit()) cmbBox->lineEdit()->setReadOnly(locked);
}

bool ControlItem::Locked() const { return locked_; }

int ControlItem::ListIndex() const { return ChosenIndex(cmbBox); }

// Returning true swallows the event, false lets the widget handle it. Only text boxes, combos and
// date pickers have the filter installed.
bool ControlItem::eventFilter(QObject* watched, QEvent* event) {
  if (watched != mCtrl) return false;
  // A control being destroyed has already lost what made it a text box or a
  // combo when ~QWidget takes its focus away; that focus-out is no move to
  // another field, and the field must not be read or validated any more.
  if (watched->metaObject() != ctrlClass_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return keyEvent(event);
    case QEvent::FocusIn:
      if (cmbBox && mParent) Q_EMIT mParent->GotFocus(this);
      return false;
    case QEvent::FocusOut: return focusOut(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // A locked combo keeps its list closed.
      return cmbBox && locked_;
    // Turning the wheel would otherwise change the choice of a locked combo.
    case QEvent::Wheel: return cmbBox && locked_;
    case QEvent::MouseButtonRelease:
      // A date picker has no click signal of its own, so the mouse release stands in for it.
      if (dtp && mParent) Q_EMIT mParent->Click(this);
      return false;
    default: return false;
  }
}

bool ControlItem::keyEvent(QEvent* event) {
  auto* e = static_cast<QKeyEvent*>(event);
  if (event->type() == QEvent::KeyRelease) {
    if (!txtBox || !mParent) return false;
    int code = VirtualKey(e->key());
    int shift = ShiftMask(e->modifiers());
    Q_EMIT mParent->KeyUp(this, code, shift);
    return false;
  }
  if (!txtBox && !cmbBox) return false;
  // A code of 0 after KeyDown swallows the key: the text box does not receive it and KeyPress is
  // not raised.
  if (txtBox && mParent) {
    int code = VirtualKey(e->key());
    int shift = ShiftMask(e->modifiers());
    Q_EMIT mParent->KeyDown(this, code, shift);
    if (code == 0) return true;
  }
  const int typed = TypedCharacter(e);
  if (cmbBox && locked_) {
    // A locked combo lets the focus move on and nothing else.
    return e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab && typed != 13;
  }
  // Keys that type nothing, such as arrows and function keys, go to the widget without a KeyPress.
  if (typed == 0) return false;
  int keyAscii = typed;
  // A choose-only combo starts from 0, so the key is dropped unless a listener puts a character
  // in.
  if (cmbBox && CmbStyle == 1) keyAscii = 0;
  if (mParent) Q_EMIT mParent->KeyPress(this, keyAscii);
  // For a typed "a" (97): left at 97 the widget handles the key itself, 0 drops it, and 65
  // swallows it and inserts "A" instead.
  if (keyAscii == typed) return false;
  if (keyAscii == 0) return true;
  // The listener replaced the character.
  const QString replaced = QString(QChar(char16_t(keyAscii)));
  // A read-only box gets no replacement, yet the key is still swallowed.
  if (txtBox && !txtBox->isReadOnly()) txtBox->insert(replaced);
  else if (cmbBox && cmbBox->lineEdit() && !cmbBox->lineEdit()->isReadOnly()) cmbBox->lineEdit()->insert(replaced);
  return true;
}

bool ControlItem::focusOut(QEvent* event) {
  if (!txtBox || !mParent) return false;
  const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
  // Leaving the window or opening a menu is no move to another field.
  if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return false;
  bool cancel = false;
  Q_EMIT mParent->Validate(this, cancel);
  if (cancel) {
    // The focus is fetched back only once the event loop runs again, since the current change of
    // focus is still under way. The box may be gone by then, hence the guarded pointer. LostFocus
    // is not raised for a cancelled move.
    QPointer<QLineEdit> box = txtBox;
    QTimer::singleShot(0, box, [box] {
      if (box) box->setFocus(Qt::OtherFocusReason);
    });
    return false;
  }
  Q_EMIT mParent->LostFocus(this);
  return false;
}

}  // namespace fields
