/*
 * Builds, registers and drives the input controls of a run-time form. AddCtrl is the main path: it
 * works out the object name, lets the Add... helper for the kind create or fetch the widget, moves
 * it into the frame if needed, and wraps it through Add or AddEx. Labels go to labels_ and other
 * kinds to items_, so a label and an input may share a key. SetForm must come before AddCtrl, and
 * SetRemarkTextBox before the first multi-line field, because remark boxes are taken from slots
 * and not created on demand.
 */
#include "fields/ui/ControlItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/DbGlobals.h"
#include "fields/ui/ControlWidgets.h"
#include "platform/Clock.h"

namespace fields {

namespace {
// CreateRemarkBoxes and SetRemarkTextBox meet through this name alone: index 3 gives "txtRemark3"
// in both.
QString RemarkName(int i) { return QStringLiteral("txtRemark") + QString::number(i); }
}  // namespace

ControlItems::ControlItems(QObject* parent) : QObject(parent) {}

// Resolved on each call, so a form without its own connection follows whatever gDbAdo holds at
// that moment.
core::DbTool* ControlItems::AccountDb() const { return accountDb_ ? accountDb_ : core::gDbAdo.get(); }

ControlItems::~ControlItems() = default;

// Stores the two parents without touching controls that exist already. A null frameP puts new
// controls directly on the form.
void ControlItems::SetForm(QWidget* frm, QWidget* frameP) {
  mForm = frm;
  frameParent_ = frameP;
}

// The search goes through all descendants, so a box already moved into a frame of the form is
// still found. A slot whose box is missing keeps what it held, and remarkCount_ is not reset.
void ControlItems::SetRemarkTextBox(QWidget* frmP, int count) {
  if (!frmP) return;
  for (int i = 0; i < count && i < kRemarkSlots; ++i) {
    auto* box = frmP->findChild<QPlainTextEdit*>(RemarkName(i));
    if (!box) continue;
    remarkBoxes_[i] = box;
    box->hide();
  }
}

// Creates boxes but does not bind them; SetRemarkTextBox has to follow before AddCtrl can use
// them. Names already present are skipped, so a second call adds nothing.
void ControlItems::CreateRemarkBoxes(QWidget* form, int count) {
  if (!form) return;
  for (int i = 0; i < count && i < kRemarkSlots; ++i) {
    if (form->findChild<QPlainTextEdit*>(RemarkName(i))) continue;
    auto* box = new QPlainTextEdit(form);
    box->setObjectName(RemarkName(i));
    box->hide();
  }
}

QPlainTextEdit* ControlItems::txtRemark(int index) const {
  if (index < 0 || index >= kRemarkSlots) return nullptr;
  return remarkBoxes_[index];
}

// The frame wins over the form. Both are guarded pointers, so if the frame is destroyed new
// controls fall back to the form.
QWidget* ControlItems::container() const {
  if (frameParent_) return frameParent_;
  return mForm;
}

// Keeps equal codes in different frames apart: with a frame named "fra1", code "Qty" becomes
// "fra1Qty" and its label "lblfra1Qty".
QString ControlItems::framePrefix() const { return frameParent_ ? frameParent_->objectName() : QString(); }

// Qt does not enforce unique object names, so this does. It looks through the whole form, not just
// the frame, and tests the form's own name separately because findChild covers descendants only.
bool ControlItems::nameTaken(const QString& name) const {
  if (!mForm) return false;
  return mForm->objectName() == name || mForm->findChild<QWidget*>(name) != nullptr;
}

// Returns nullptr when there is no parent or the name is in use, so callers test the result before
// setting it up. The parent owns the new widget. The explicit show() is needed because Qt does not
// show a child added to a parent that is already visible.
template <class W>
W* ControlItems::create(const QString& name, int left, int top, int width, int height) {
  QWidget* parent = container();
  if (!parent || nameTaken(name)) return nullptr;
  auto* w = new W(parent);
  w->setObjectName(name);
  PlaceTwips(w, left, top, width, height);
  w->show();
  return w;
}

// Labels and pictures add the frame prefix themselves and so take the bare code; the other
// creating helpers expect a code that already carries it.
QLabel* ControlItems::AddLable(const QString& sCode, const QString& sCaption, int lLeft, int lTop, int lWidth,
                               int lHeight) {
  QLabel* l = create<QLabel>(QStringLiteral("lbl") + framePrefix() + sCode, lLeft, lTop, lWidth, lHeight);
  if (l) l->setText(sCaption);
  return l;
}

QLabel* ControlItems::AddPictureBox(const QString& sCode, int lLeft, int lTop, int lWidth, int lHeight) {
  QLabel* p = create<QLabel>(QStringLiteral("pic") + framePrefix() + sCode, lLeft, lTop, lWidth, lHeight);
  if (p) {
    p->setScaledContents(true);
    p->setFrameShape(QFrame::StyledPanel);
  }
  return p;
}

QLineEdit* ControlItems::AddTextBox(const QString& strCode, int lLeft, int lTop, int lWidth, int lHeight) {
  return create<QLineEdit>(strCode, lLeft, lTop, lWidth, lHeight);
}

QPushButton* ControlItems::AddCommandButton(const QString& strCode, const QString& sCaption, int lLeft, int lTop,
                                            int lWidth, int lHeight) {
  QPushButton* b = create<QPushButton>(QStringLiteral("cmd") + strCode, lLeft, lTop, lWidth, lHeight);
  if (b) b->setText(sCaption);
  return b;
}

UpDown* ControlItems::AddUpDown(const QString& strCode, int lLeft, int lTop, int lWidth, int lHeight) {
  UpDown* u = create<UpDown>(QStringLiteral("upd") + strCode, lLeft, lTop, lWidth, lHeight);
  // Replaces the default limit of 100 in UpDown, giving a range of 0 to 10000.
  if (u) u->setMaximum(10000);
  return u;
}

QComboBox* ControlItems::AddComboBox(const QString& strCode, int lLeft, int lTop, int lWidth) {
  QWidget* parent = container();
  if (!parent || nameTaken(strCode)) return nullptr;
  auto* c = new QComboBox(parent);
  c->setObjectName(strCode);
  c->setEditable(true);
  // Text the user types and confirms with Enter must not become a new list item, which is what Qt
  // does by default for an editable box.
  c->setInsertPolicy(QComboBox::NoInsert);
  // A height of -1 takes the height from the size hint, so the box is made editable before it is
  // placed.
  PlaceTwips(c, lLeft, lTop, lWidth, -1);
  c->show();
  return c;
}

QCheckBox* ControlItems::AddCheckBox(const QString& strCode, const QString& sCaption, int lLeft, int lTop,
                                     int lWidth) {
  QWidget* parent = container();
  if (!parent || nameTaken(strCode)) return nullptr;
  auto* c = new QCheckBox(sCaption, parent);
  c->setObjectName(strCode);
  PlaceTwips(c, lLeft, lTop, lWidth, -1);
  c->show();
  return c;
}

// Type 1 shows date and time and starts at the current moment; other types show the date only and
// start at midnight today, so no hidden time of day is left in the value.
QDateTimeEdit* ControlItems::AddDTP(const QString& strCode, int lLeft, int lTop, int lWidth, int lHeight,
                                    int lDataType) {
  QDateTimeEdit* d = create<QDateTimeEdit>(strCode, lLeft, lTop, lWidth, lHeight);
  if (!d) return nullptr;
  d->setCalendarPopup(true);
  // EmptyDate(), in 1901, lies above this limit, so the picker can still show it.
  d->setMinimumDate(QDate(1753, 1, 1));
  if (lDataType == 1) {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    d->setDateTime(platform::Now());
  } else {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setDateTime(platform::Today().startOfDay());
  }
  return d;
}

// Hands out slots strictly in order. remarkCount_ is both the number used and the next index, and
// it moves only when a box is handed out, so an unbound slot ends the supply.
QPlainTextEdit* ControlItems::AddRemarkTextBox(const QString& sCode, int lLeft, int lTop, int lWidth, int lHeight) {
  if (remarkCount_ < 0 || remarkCount_ >= kRemarkSlots) return nullptr;
  QPlainTextEdit* box = remarkBoxes_[remarkCount_];
  if (!box) return nullptr;
  PlaceTwips(box, lLeft, lTop, lWidth, lHeight);
  box->show();
  // The box keeps its reserve object name, so the field code is stored as a property instead.
  box->setProperty("tag", sCode);
  ++remarkCount_;
  return box;
}

// IsMul decides between a new line edit and a reserve remark box, and only for text boxes. Any
// failure ends in nullptr, and a control that was created but could not be registered is taken off
// the form again.
QWidget* ControlItems::AddCtrl(int iCtrlType, const QString& sCode, const QString& sCaption, int lLeft, int lTop,
                               int lWidth, int lHeight, int IsMul, int lDataType, int lNotNull, int lCmbStyle) {
  const QString name = framePrefix() + sCode;
  QWidget* ctrl = nullptr;
  switch (iCtrlType) {
    case ctLabel: ctrl = AddLable(sCode, sCaption, lLeft, lTop, lWidth, lHeight); break;
    case ctTextBox:
      ctrl = IsMul == 0 ? static_cast<QWidget*>(AddTextBox(name, lLeft, lTop, lWidth, lHeight))
                        : AddRemarkTextBox(sCode, lLeft, lTop, lWidth, lHeight);
      break;
    case ctComboBox: ctrl = AddComboBox(name, lLeft, lTop, lWidth); break;
    case ctDTPicker: ctrl = AddDTP(name, lLeft, lTop, lWidth, lHeight, lDataType); break;
    case ctCheckBox: ctrl = AddCheckBox(name, sCaption, lLeft, lTop, lWidth); break;
    case ctCommandButton: ctrl = AddCommandButton(name, sCaption, lLeft, lTop, lWidth, lHeight); break;
    case ctPictureBox: ctrl = AddPictureBox(sCode, lLeft, lTop, lWidth, lHeight); break;
    case ctUpDown: ctrl = AddUpDown(name, lLeft, lTop, lWidth, lHeight); break;
    default: return nullptr;
  }
  if (!ctrl) return nullptr;
  // Applies to remark boxes, which start as children of the form; create() already uses the frame.
  // setParent hides the widget and moves it to (0, 0), hence the second placing and show().
  if (frameParent_ && ctrl->parentWidget() != frameParent_) {
    const QRect place = TwipsRect(ctrl);
    ctrl->setParent(frameParent_);
    PlaceTwips(ctrl, place.x(), place.y(), place.width(), place.height());
    ctrl->show();
  }
  ctrl->raise();
  const bool registered = iCtrlType == ctLabel
                              ? AddEx(ctrl, sCode) != nullptr
                              : Add(ctrl, iCtrlType, sCode, lNotNull, IsMul, lDataType, lCmbStyle) != nullptr;
  if (!registered) {
    // A control that no wrapper serves would be an orphan on the form; a
    // remark box goes back to the form's reserve, hidden.
    if (iCtrlType == ctTextBox && IsMul != 0) {
      ctrl->hide();
    } else {
      ctrl->setParent(nullptr);
      ctrl->deleteLater();
    }
    return nullptr;
  }
  return ctrl;
}

// Takes ownership. Keys are compared in lower case, so "Qty" and "QTY" collide; on a collision the
// new wrapper is destroyed and the list stays as it was. The raw pointer stays valid as the vector
// grows, since only the owning pointers move.
ControlItem* ControlItems::append(List& list, std::unique_ptr<ControlItem> item) {
  const QString key = item->Key.toLower();
  if (list.byKey.contains(key)) return nullptr;
  ControlItem* raw = item.get();
  list.byKey.insert(key, raw);
  list.owned.push_back(std::move(item));
  return raw;
}

// IsMul is set before Init so that it is already in place while the control is bound. On failure
// only the wrapper goes; the widget is left to the caller.
ControlItem* ControlItems::Add(QWidget* ctrl, int kind, const QString& sFieldName, int lNotNull, int IsMul,
                               int lDateType, int lCmbStyle) {
  auto item = std::make_unique<ControlItem>();
  item->IsMul = IsMul;
  if (!item->Init(ctrl, kind, this)) return nullptr;
  item->FieldName = sFieldName;
  item->NotNull = lNotNull;
  item->DateType = lDateType;
  item->CmbStyle = lCmbStyle;
  return append(items_, std::move(item));
}

ControlItem* ControlItems::AddEx(QWidget* ctrl, const QString& sFieldName) {
  auto item = std::make_unique<ControlItem>();
  if (!item->Init(ctrl, ctLabel, this)) return nullptr;
  item->FieldName = sFieldName;
  return append(labels_, std::move(item));
}

// Deletion is deferred to the event loop, so a control whose own signal led here still exists
// until its handler returns.
void ControlItems::releaseControl(ControlItem* item) {
  QWidget* w = item->mCtrl;
  if (!w || item->txtBoxMul) return;  // the form's own remark boxes stay
  // Detached at once so that a new control may take the name.
  w->hide();
  w->setParent(nullptr);
  w->deleteLater();
}

// Widgets are released first because that step reads the wrappers. The key table holds raw
// pointers and must be emptied together with the owning list.
void ControlItems::Clear() {
  for (auto* list : {&items_, &labels_}) {
    for (const auto& item : list->owned) releaseControl(item.get());
    list->owned.clear();
    list->byKey.clear();
  }
}

// Takes a 0-based index and rejects -1, the "not found" result of IndexOf. The key is read before
// the erase, which destroys the item.
bool ControlItems::removeAt(int index, bool withControl) {
  if (index < 0 || index >= Count()) return false;
  ControlItem* item = items_.owned[size_t(index)].get();
  if (withControl) releaseControl(item);
  items_.byKey.remove(item->Key.toLower());
  items_.owned.erase(items_.owned.begin() + index);
  return true;
}

namespace {
template <class Owned>
int IndexOf(const Owned& owned, const ControlItem* item) {
  for (size_t i = 0; i < owned.size(); ++i)
    if (owned[i].get() == item) return int(i);
  return -1;
}
}  // namespace

// Public positions start at 1, so position 1 becomes index 0 and position 0 becomes -1, which
// removeAt refuses. An unknown key ends the same way: Item() gives null and IndexOf finds no
// match.
bool ControlItems::RemoveCtrl(int position) { return removeAt(position - 1, true); }
bool ControlItems::RemoveCtrl(const QString& key) { return removeAt(IndexOf(items_.owned, Item(key)), true); }
bool ControlItems::Remove(int position) { return removeAt(position - 1, false); }
bool ControlItems::Remove(const QString& key) { return removeAt(IndexOf(items_.owned, Item(key)), false); }

ControlItem* ControlItems::Item(int position) const {
  if (position < 1 || position > Count()) return nullptr;
  return items_.owned[size_t(position - 1)].get();
}

ControlItem* ControlItems::Item(const QString& key) const { return items_.byKey.value(key.toLower(), nullptr); }

// Stricter than Item(key): with "Qty" held, "qty" is not reported here, though Item("qty") finds
// it and Add refuses it as a duplicate.
bool ControlItems::IsExist(const QString& sKey) const {
  for (const auto& item : items_.owned)
    if (item->Key == sKey) return true;
  return false;
}

// Labels are not touched. enable_ records the last call of this method; EnalbleByField leaves it
// alone.
void ControlItems::EnalbleAll(bool bEnable) {
  for (const auto& item : items_.owned) item->SetEnabled(bEnable);
  enable_ = bEnable;
}

void ControlItems::EnalbleByField(const QString& strFieldList, bool bEnable) {
  if (strFieldList.isEmpty()) return;
  QStringList pieces = strFieldList.split(QLatin1Char('|'));
  // "Qty|Price|" splits into "Qty", "Price" and an empty piece, which is dropped here. Without the
  // closing bar, "Qty|Price" would lose "Price".
  pieces.removeLast();
  for (const QString& field : pieces)
    if (ControlItem* item = GetItem(field)) item->SetEnabled(bEnable);
}

// Text and combo boxes have a locked state of their own; pickers, check boxes and buttons are
// disabled instead. Unlocking enables those three even if they were disabled before the lock.
void ControlItems::LockAll(bool block) {
  for (const auto& item : items_.owned) {
    if (item->txtBox || item->cmbBox) item->SetLocked(block);
    else if (item->dtp || item->chkBox || item->cmdButton) item->mCtrl->setEnabled(!block);
  }
}

// Searches by FieldName, not by Key, in creation order, so the earliest match wins.
ControlItem* ControlItems::GetItem(const QString& sFieldName) const {
  for (const auto& item : items_.owned)
    if (item->FieldName.compare(sFieldName, Qt::CaseInsensitive) == 0) return item.get();
  return nullptr;
}

ControlItem* ControlItems::GetLableItem(const QString& sFieldName) const {
  for (const auto& item : labels_.owned)
    if (item->FieldName.compare(sFieldName, Qt::CaseInsensitive) == 0) return item.get();
  return nullptr;
}

QWidget* ControlItems::GetItemCtrl(const QString& sFieldName) const {
  ControlItem* item = GetItem(sFieldName);
  if (!item) return nullptr;
  if (item->txtBox) return item->txtBox;
  if (item->cmbBox) return item->cmbBox;
  if (item->dtp) return item->dtp;
  if (item->chkBox) return item->chkBox;
  return nullptr;
}

// Pickers and check boxes keep their values.
void ControlItems::ClearText() {
  for (const auto& item : items_.owned)
    if (item->txtBox || item->txtBoxMul || item->cmbBox) item->SetText(QString());
}

void ControlItems::ClearCombox() {
  for (const auto& item : items_.owned)
    if (item->cmbBox) item->SetText(QString());
}

// Passes the frame to the existing wrappers, labels excluded. frameParent_ is unchanged, so
// controls added later still go where SetForm said.
void ControlItems::SetContainer(QWidget* frameP) {
  for (const auto& item : items_.owned) item->SetContainer(frameP);
}

// With RowHeight 300 and a step of 2, everything moves by 600 twips. Labels move too, to stay
// beside their fields.
void ControlItems::MoveStep(int lStep) {
  const int distance = RowHeight * lStep;
  for (const auto& item : items_.owned) item->MoveStep(distance);
  for (const auto& item : labels_.owned) item->MoveStep(distance);
}

}  // namespace fields
