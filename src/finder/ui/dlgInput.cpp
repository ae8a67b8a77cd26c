/*
 * Runs one small input box that serves many kinds of question, told apart by a mode number. Init
 * stores the mode and message, then LoadEx turns them into a layout, shows the controls that
 * layout asks for and fills their lists from the databases, a font or fixed values. Callers may
 * then put in their own fields or tick rows, and after the box closes they read the answer through
 * the getters, which look at the controls directly. The mode, grid type, message and table are
 * shared state that the later steps depend on, so Init has to come before showing the box.
 */
#include "finder/ui/dlgInput.h"

#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/ValueLists.h"
#include "params/ui/ComboTargetQt.h"
#include "params/ui/FontLists.h"

namespace finder {

namespace {

// The designed places, in pixels (the classic form's twips / 15).
constexpr int kWidth = 377;
constexpr int kHeight = 161;
constexpr int kTallHeight = 600;
// Ends at y 112, which keeps the list clear of the buttons at y 128.
const QRect kListPlace(0, 0, 369, 112);

QComboBox* NewCombo(QWidget* parent, const char* name, const QRect& place) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  // Typed text never becomes an entry of its own when Enter is pressed, so a text outside the list
  // stays recognisable; ValueIndex relies on that.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setGeometry(place);
  return c;
}

}  // namespace

dlgInput::dlgInput(InputContext context, QWidget* parent) : QDialog(parent), context_(std::move(context)) {
  setObjectName(QStringLiteral("dlgInput"));
  setWindowTitle(QStringLiteral("输入框"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kWidth, kHeight);
  lblInput_ = new QLabel(DesignedPrompt(), this);
  lblInput_->setObjectName(QStringLiteral("lblInput"));
  lblInput_->setWordWrap(true);
  lblInput_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblInput_->setGeometry(24, 8, 345, 41);
  cmbField_ = NewCombo(this, "cmbField", QRect(24, 56, 201, 22));
  cmbEdit_ = NewCombo(this, "cmbEdit", QRect(24, 88, 337, 22));
  // Shares the place of cmbEdit_; the layout's valueCombo and textBox flags decide which of the
  // two is seen.
  txtEdit_ = new QLineEdit(this);
  txtEdit_->setObjectName(QStringLiteral("txtEdit"));
  txtEdit_->setGeometry(24, 88, 337, 22);
  lstBox_ = new QListWidget(this);
  lstBox_->setObjectName(QStringLiteral("lstBox"));
  lstBox_->setGeometry(kListPlace);
  lstBox_->hide();
  cmdOK_ = new QPushButton(QStringLiteral("确  定"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  cmdOK_->setGeometry(160, 128, 81, 25);
  cmdCancel_ = new QPushButton(QStringLiteral("取  消"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  // Keeps Enter on the OK button: an auto-default button takes over as the default while it has
  // the focus.
  cmdCancel_->setAutoDefault(false);
  cmdCancel_->setGeometry(256, 128, 81, 25);

  // activated fires only for a choice made by the user, not for setCurrentIndex, so code that
  // selects a field has to call cmbField_Click itself.
  connect(cmbField_, &QComboBox::activated, this, &dlgInput::cmbField_Click);
  connect(cmdOK_, &QPushButton::clicked, this, &dlgInput::cmdOK_Click);
  connect(cmdCancel_, &QPushButton::clicked, this, &dlgInput::cmdCancel_Click);
  connect(lstBox_, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
}

dlgInput::~dlgInput() = default;

// Mode and message are stored before LoadEx because FillLists reads both. The table name is needed
// only later, when a field is chosen in cmbField_Click. The result is false when a list could not
// be loaded.
bool dlgInput::Init(int lType, const QVariant& strMsg, const QString& strTable) {
  mode_ = lType;
  message_ = strMsg.canConvert<QString>() ? strMsg.toString() : QString();
  const bool ok = LoadEx(lType, strMsg);
  table_ = strTable;
  return ok;
}

void dlgInput::SetMsg(const QString& strMsg) { lblInput_->setText(strMsg); }

bool dlgInput::LoadEx(int lType, const QVariant& strMsg) {
  const QString text = strMsg.canConvert<QString>() ? strMsg.toString() : QString();
  const InputLayout layout = InputLayoutOf(lType, text);
  setWindowTitle(QStringLiteral("输入框"));
  lstBox_->hide();
  // Must precede FillLists, whose grid field and flow queries use this number.
  if (layout.gridTypeFromMessage) gridType_ = int(LeadingWhole(text));
  ApplyLayout(layout);
  if (layout.emptyText) txtEdit_->clear();
  if (layout.textFromMessage) txtEdit_->setText(text);
  const bool ok = FillLists(layout, strMsg);
  // With everything selected, the first key typed replaces the proposed text.
  txtEdit_->selectAll();
  return ok;
}

void dlgInput::ApplyLayout(const InputLayout& layout) {
  setWindowTitle(layout.caption);
  if (layout.prompt) lblInput_->setText(*layout.prompt);
  cmbField_->setVisible(layout.fieldCombo);
  cmbEdit_->setVisible(layout.valueCombo);
  txtEdit_->setVisible(layout.textBox);
  txtEdit_->setEchoMode(layout.masked ? QLineEdit::Password : QLineEdit::Normal);
  lstBox_->setVisible(layout.checkList);
  if (layout.tall) {
    setFixedSize(kWidth, kTallHeight);
    // The list runs from 67 for 600 - 147 = 453 pixels and so ends at 520, 13 above the buttons,
    // which move to 533.
    lstBox_->setGeometry(0, 67, kListPlace.width(), kTallHeight - 147);
    cmdOK_->move(cmdOK_->x(), kTallHeight - 67);
    cmdCancel_->move(cmdCancel_->x(), kTallHeight - 67);
    lblInput_->show();
  } else if (layout.checkList) {
    lstBox_->setGeometry(kListPlace);  // over the prompt: the caption carries it
    lstBox_->raise();
  }
}

void dlgInput::FillCombo(QComboBox* combo, const QList<InputItem>& items) {
  for (const InputItem& i : items) combo->addItem(i.text, i.data);
}

// Returns false when the needed database is absent or its query gives no result; an empty list
// that loaded still counts as success.
bool dlgInput::FillLists(const InputLayout& layout, const QVariant& strMsg) {
  auto need = [](core::DbTool* db) { return db != nullptr; };
  std::optional<QList<InputItem>> items;
  switch (layout.list) {
    case InputListSource::None:
      return true;
    case InputListSource::ValueList: {
      if (!need(context_.db)) return false;
      params::QComboTarget target(cmbEdit_);
      params::mdlSystem::LoadCmbList(*context_.db, &target, layout.valueListCode, true, 0);
      if (layout.preselectMessage) {
        QList<InputItem> shown;
        // Copied in combo order, so the index OpinionIndex returns can be used on the combo
        // unchanged.
        for (int i = 0; i < cmbEdit_->count(); ++i) shown.append({cmbEdit_->itemText(i), 0, false});
        const int at = OpinionIndex(shown, message_);
        if (at >= 0) cmbEdit_->setCurrentIndex(at);
      }
      return true;
    }
    case InputListSource::Users:
      if (!need(context_.db) || !(items = LoadUsers(*context_.db))) return false;
      FillCombo(cmbField_, *items);
      if (const int at = cmbField_->findText(message_); at >= 0) cmbField_->setCurrentIndex(at);
      // Comes after the selection, which would overwrite the edit text; a name missing from the
      // list is still shown this way.
      cmbField_->setEditText(message_);
      return true;
    case InputListSource::FontSizes: {
      const QFont font = strMsg.value<QFont>();
      cmbField_->clear();
      cmbField_->addItems({QStringLiteral("常规"), QStringLiteral("粗体")});
      cmbField_->setCurrentIndex(font.bold() ? 1 : 0);
      params::mdlSystem::LoadFontSizeList(cmbEdit_);
      // Set as text rather than by index, so a size the list lacks, such as 10.5, still appears.
      cmbEdit_->setEditText(QString::number(font.pointSizeF()));
      return true;
    }
    case InputListSource::HideableKinds:
      if (!need(context_.sysDb) || !(items = LoadHideableKinds(*context_.sysDb))) return false;
      SetChoices(*items);
      return true;
    case InputListSource::GridFields:
      if (!need(context_.sysDb) || !(items = LoadGridFields(*context_.sysDb, gridType_, message_, mode_ != 15)))
        return false;
      SetChoices(*items);
      return true;
    case InputListSource::Vendors:
      if (!need(context_.db) || !(items = LoadVendors(*context_.db))) return false;
      FillCombo(cmbEdit_, *items);
      // An empty list would give qBound an upper limit of -1, below its lower one.
      if (cmbEdit_->count() > 0) {
        const int remembered = core::mdlReg::ReadAppSetting(objectName() + cmbEdit_->objectName(), 0).toInt();
        // What is remembered is a position, and the list may have shrunk: 7 with five entries left
        // gives 4.
        cmbEdit_->setCurrentIndex(qBound(0, remembered, cmbEdit_->count() - 1));
      }
      return true;
    case InputListSource::Flows:
      // Cleared before the query so that a failed load leaves no entries from an earlier one.
      cmbEdit_->clear();
      if (!need(context_.db) || !(items = LoadStartableFlows(*context_.db, gridType_, context_.userName))) return false;
      FillCombo(cmbEdit_, *items);
      // The first entry added to an empty combo becomes current by itself; this takes it back, so
      // the user has to choose.
      cmbEdit_->setCurrentIndex(-1);
      return true;
    case InputListSource::PermTemplates:
      cmbEdit_->clear();
      if (!need(context_.db) || !(items = LoadPermTemplates(*context_.db))) return false;
      FillCombo(cmbEdit_, *items);
      cmbEdit_->setCurrentIndex(-1);
      return true;
  }
  return true;
}

void dlgInput::SetFields(const QStringList& entries) {
  cmbField_->clear();
  cmbField_->addItems(entries);
  cmbField_->setCurrentIndex(-1);
}

// Replaces the tick rows; each keeps its data under UserRole, where Choices reads it back. A
// current outside the rows selects nothing.
void dlgInput::SetChoices(const QList<InputItem>& items, int current) {
  lstBox_->clear();
  for (const InputItem& i : items) {
    // Passing the list as parent appends the row and gives the list ownership of it.
    auto* row = new QListWidgetItem(i.text, lstBox_);
    row->setData(Qt::UserRole, i.data);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(i.ticked ? Qt::Checked : Qt::Unchecked);
  }
  if (current >= 0 && current < lstBox_->count()) lstBox_->setCurrentRow(current);
}

// Restores the field last confirmed for this grid type. The fields must already be in the combo,
// since their count is passed along with the lookup.
void dlgInput::RegLoadCmbField() {
  if (cmbField_->count() == 0) return;
  const std::optional<int> at = RememberedField(gridType_, cmbField_->count());
  if (!at) return;
  cmbField_->setCurrentIndex(*at);
  cmbField_Click();
}

// Refills the value combo to suit the chosen field. In the modes listed here the value combo does
// not depend on the field, so it is left alone.
void dlgInput::cmbField_Click() {
  static const QList<int> kQuiet{8, 10, 11, 12, 13, 17};
  if (kQuiet.contains(mode_)) return;
  const QString key = FieldKeyOf(cmbField_->currentText());
  params::QComboTarget target(cmbEdit_);
  if (context_.db) params::mdlSystem::LoadCmbList(*context_.db, &target, key, true, 0);
  if (key != QLatin1String("GroupID")) return;
  // Groups come from the table given to Init, so whatever the general list loader put in is
  // dropped first.
  cmbEdit_->clear();
  if (table_.isEmpty() || !context_.db) return;
  if (const auto rows = LoadGroupRows(*context_.db, table_)) {
    FillCombo(cmbEdit_, *rows);
    if (cmbEdit_->count() > 0) {
      const int remembered = core::mdlReg::ReadAppSetting(objectName() + cmbEdit_->objectName(), 0).toInt();
      cmbEdit_->setCurrentIndex(qBound(0, remembered, cmbEdit_->count() - 1));
    }
  }
}

void dlgInput::cmdOK_Click() {
  // Set before accept, so the code is in place when the caller resumes: 1 for OK, 2 for cancel.
  mRet = 1;
  if (cmbField_->count() > 0) RememberField(gridType_, cmbField_->currentIndex());
  accept();
}

void dlgInput::cmdCancel_Click() {
  mRet = 2;
  reject();
}

void dlgInput::keyPressEvent(QKeyEvent* event) {
  // No button of the box is its cancel button: Esc leaves it open.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void dlgInput::showEvent(QShowEvent* event) {
  // Places the box on its first showing only, so showing it again keeps where the user moved it.
  // The key includes the mode, as in "dlgInput15", which is known only after Init.
  if (!placed_) {
    placed_ = true;
    core::mdlReg::LoadFormPositionKeyed(this, objectName() + QString::number(mode_));
  }
  QDialog::showEvent(event);
}

// Both accept and reject end here, so the position is saved whichever way the box closes, under
// the key showEvent reads.
void dlgInput::done(int result) {
  core::mdlReg::SaveFormPositionKeyed(this, objectName() + QString::number(mode_));
  QDialog::done(result);
}

QString dlgInput::FieldKey() const { return FieldKeyOf(cmbField_->currentText()); }
int dlgInput::FieldIndex() const { return cmbField_->currentIndex(); }
QString dlgInput::FieldText() const { return cmbField_->currentText(); }
QString dlgInput::ValueText() const { return cmbEdit_->currentText(); }

// The current index survives typing over the entry, so it counts only while the text still
// matches. With "9" selected and "10.5" typed the result is -1, and ValueData is then an invalid
// variant.
int dlgInput::ValueIndex() const {
  const int i = cmbEdit_->currentIndex();
  return i >= 0 && cmbEdit_->itemText(i) == cmbEdit_->currentText() ? i : -1;
}

QVariant dlgInput::ValueData() const {
  const int i = ValueIndex();
  return i >= 0 ? cmbEdit_->itemData(i) : QVariant();
}

QString dlgInput::Text() const { return txtEdit_->text(); }
int dlgInput::CurrentChoice() const { return lstBox_->currentRow(); }

QList<InputItem> dlgInput::Choices() const {
  QList<InputItem> out;
  for (int i = 0; i < lstBox_->count(); ++i) {
    const QListWidgetItem* row = lstBox_->item(i);
    out.append({row->text(), row->data(Qt::UserRole).toLongLong(), row->checkState() == Qt::Checked});
  }
  return out;
}

// Keys are derived from the shown text of the ticked rows, not from their stored data.
QStringList dlgInput::TickedKeys() const {
  QStringList out;
  for (const InputItem& i : Choices())
    if (i.ticked) out << FieldKeyOf(i.text);
  return out;
}

}  // namespace finder
