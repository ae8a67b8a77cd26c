/*
 * Copies values between the items of a form and the current row of a recordset. Transfer walks the
 * items and hands each one to LoadItem or SaveItem, which branch on the control type; combo boxes
 * go through SerialComboValue in both directions. Loading turns field values into display text or
 * list positions, while saving converts what the control holds to the column's kind before writing
 * it. Some combos carry a second value in their "tag" property, put there by loading and, for one
 * field, written back by saving.
 */
#include "fields/ui/mdlControlSerial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QUrl>

#include "core/Decimal.h"
#include "core/PasswordHash.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlString.h"
#include "fields/ControlLog.h"
#include "fields/FieldKinds.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "fields/ui/ItemComboTarget.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/ValueLists.h"
#include "params/mdlSysSetting.h"
#include "params/mdlSystemShared.h"
#include "platform/PromptService.h"

namespace fields::mdlControl {

namespace {

// Compares exactly, so the caller passes a lower-cased text and the listed names must be lower
// case too.
bool OneOf(const QString& lower, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (lower == QLatin1String(n)) return true;
  return false;
}

// Combos of these fields save the number stored with the chosen entry, not its text.
bool IsIdField(const QString& lower) {
  return OneOf(lower, {"htsftype", "groupid", "objid", "mtltype", "colorgroupid", "sizegroupid", "jhtype", "flowid",
                       "dbid", "permid"});
}

bool IsPasswordField(const QString& lower) { return lower == QLatin1String("pwd"); }

// A field value as a form shows it: dates as DateText, numbers plainly.
QString ValueText(const QVariant& v) {
  // An invalid or null value becomes an empty text, which clears a text box and counts as False
  // for a check box.
  if (!v.isValid() || v.isNull()) return {};
  if (v.userType() == qMetaTypeId<core::Decimal>()) return v.value<core::Decimal>().toString();
  if (v.typeId() == QMetaType::QDateTime) return DateText(v.toDateTime());
  if (v.typeId() == QMetaType::QDate) return DateText(v.toDate().startOfDay());
  return v.toString();
}

// Fills the item's list once and remembers it in IsLoadList. Loading needs the entries present
// before it can look for the one that matches the row.
void EnsureList(ControlItem& item) {
  if (item.IsLoadList) return;
  ItemComboTarget target(item.cmbBox);
  params::mdlSystem::LoadCmbList(&target, item.FieldName, true, 0);
  item.IsLoadList = true;
}

// What a value becomes in a field of the given kind (1 numeric, 2 date,
// 3 boolean, 0 other); `integer` for whole-number columns.
QVariant ToFieldValue(const QVariant& v, int kind, bool integer) {
  const bool isText = v.typeId() == QMetaType::QString;
  switch (kind) {
    case 1: {
      // Text is read by its leading number, other values by their own type. For whole-number
      // columns halves go to the even neighbour: 2.5 is stored as 2 and 3.5 as 4.
      const core::Decimal n = isText ? core::Decimal::LeadingNumber(v.toString()) : core::Decimal::FromVariant(v);
      if (integer) return qint64(n.round(0, core::Decimal::Rounding::HalfEven).toInt64());
      return QVariant::fromValue(n);
    }
    case 2: {
      QDateTime d = isText ? ParseDateText(v.toString()) : v.toDateTime();
      // EmptyDate is what the picker shows for a missing date. Turning it back into an invalid
      // QVariant keeps that placeholder from being stored as a real date.
      if (!d.isValid() || d.date() == EmptyDate().date()) return {};
      return d;
    }
    case 3: return StrToBool(ValueText(v));
    default: return ValueText(v);
  }
}

// How long a picture of the web server may take before the box gives up.
constexpr int kPictureTimeoutMs = 10000;

// A picture of the web server arrives later: the window goes on meanwhile.
// A box closed before the answer takes nothing, and an answer for a record
// no longer shown is dropped.
void FetchPicture(QLabel* box, const QUrl& url) {
  // The old picture goes at once, so the box does not show the previous record's picture while the
  // request runs. The property records which address the box now waits for.
  box->setPixmap(QPixmap());
  box->setProperty("pictureUrl", url);
  auto* net = new QNetworkAccessManager(box);
  QNetworkRequest request(url);
  request.setTransferTimeout(kPictureTimeoutMs);
  QNetworkReply* reply = net->get(request);
  // With the box as context object the handler is not called once the box is gone. The manager is
  // a child of the box and owns the reply, so deleting the manager frees both.
  QObject::connect(reply, &QNetworkReply::finished, box, [box, reply, net, url] {
    QImage picture;
    if (reply->error() == QNetworkReply::NoError) picture.loadFromData(reply->readAll());
    // If the box asks for picture A and then for B, a late answer for A finds B in the property
    // and is dropped. A failed or unreadable answer leaves the box empty.
    if (!picture.isNull() && box->property("pictureUrl").toUrl() == url) box->setPixmap(QPixmap::fromImage(picture));
    net->deleteLater();
  });
}

void LoadPicture(ControlItem& item, const QString& value) {
  if (!item.picBox || value.isEmpty()) return;
  if (params::gImgSaveMode == 1) {
    // In mode 1 the value is made into an address first; only http and https are fetched in the
    // background, and any other scheme is loaded directly through LoadPicturePath.
    const QUrl url = QUrl::fromUserInput(core::mdlString::UrlEncodeUtf8(GetHttpUrl(value)));
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
      FetchPicture(item.picBox, url);
      return;
    }
    QImage picture;
    if (params::mdlSystem::LoadPicturePath(url.toString(), picture)) item.picBox->setPixmap(QPixmap::fromImage(picture));
    return;
  }
  QImage picture;
  // Stretched over the whole box (scaled contents).
  if (QFileInfo::exists(value) && picture.load(value)) item.picBox->setPixmap(QPixmap::fromImage(picture));
}

// Warns the user, logs the field with its value and returns false, so that a loading step can end
// with it and thereby stop the whole transfer.
bool Refuse(const QString& field, const QString& value, const QString& why) {
  platform::Warn(QStringLiteral("字段【") + field + QStringLiteral("】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！"));
  ControlLog().Error(QStringLiteral("SerialAdoRs"),
                               QStringLiteral("sField=") + field + QStringLiteral(" sValue=") + value, why);
  return false;
}

bool LoadItem(ControlItems& items, core::Recordset& rs, ControlItem& item) {
  const QString field = item.FieldName;
  const bool present = rs.HasField(field);
  // A field the recordset lacks yields an empty text: text boxes are cleared and date pickers show
  // EmptyDate, but combo boxes stay as they are.
  QVariant value = present ? rs.Field(field) : QVariant();
  const QString text = ValueText(value);
  switch (item.ControlType) {
    case ctTextBox: item.SetText(IsPasswordField(field.toLower()) ? QString() : text); break;
    case ctComboBox:
      if (present) SerialComboValue(true, rs, item, value);
      break;
    case ctDTPicker:
      if (item.dtp) {
        const QDateTime d = present ? rs.Date(field) : QDateTime();
        item.dtp->setDateTime(d.isValid() ? d : EmptyDate());
      }
      break;
    case ctCheckBox: {
      // An empty value counts as unchecked; a text that is no truth value stops the load instead
      // of being guessed.
      const auto truth = TruthValue(text.isEmpty() ? QStringLiteral("False") : text);
      if (!truth) return Refuse(field, text, QStringLiteral("no truth value"));
      item.SetValue(*truth ? 1 : 0);
      break;
    }
    case ctPictureBox: LoadPicture(item, text); break;
    default: break;
  }
  if (field.toLower() == QLatin1String("zzstate")) {
    // The LZDate control is usable only while the state just loaded reads "离职"; forms without that
    // item are unaffected.
    if (ControlItem* leave = items.GetItem(QStringLiteral("LZDate"))) leave->SetEnabled(text == QStringLiteral("离职"));
  }
  return true;
}

void SaveItem(core::Recordset& rs, ControlItem& item) {
  const QString field = item.FieldName;
  const int index = rs.FieldIndex(field);
  if (index < 0) return;
  const int adoType = rs.FieldAdoType(index);
  // The column's type, not the control's, decides the conversion: a text box over a numeric column
  // stores a number.
  const int kind = GetFieldKind(adoType);
  QVariant value;
  switch (item.ControlType) {
    case ctTextBox: {
      if (IsPasswordField(field.toLower())) {
        // Never stored in the clear; an untouched box keeps the stored hash.
        // Taken exactly as typed, as every password check takes it: a
        // trimmed hash could never be matched by the same typing again.
        const QString typed = item.Text();
        if (!typed.isEmpty()) rs.SetField(field, core::PasswordHash::Make(typed));
        return;
      }
      value = item.Text().trimmed();
      break;
    }
    case ctComboBox: SerialComboValue(false, rs, item, value); break;
    case ctDTPicker:
      if (!item.dtp) return;
      // A date column gets the date itself; a column of another kind gets the text form, which
      // ToFieldValue then converts.
      value = kind == 2 ? QVariant(item.dtp->dateTime()) : QVariant(DateText(item.dtp->dateTime()));
      break;
    case ctCheckBox: value = item.Text().trimmed(); break;
    default: return;
  }
  rs.SetField(field, ToFieldValue(value, kind, adoType == 3));
}

}  // namespace

bool IsNoSerialField(const QString& fieldName) {
  return OneOf(fieldName.toLower(), {"pwdex", "oldpwd", "groupname", "objname"});
}

bool IsTextMatchedCombo(ControlItem& item) {
  const QString lower = item.FieldName.toLower();
  if (lower == QLatin1String("zjmethod")) return true;
  // The default set here is only provisional when a row is loaded: the false result leads
  // SerialComboValue to put the row's own text over it.
  if (OneOf(lower, {"inck", "outck", "ckset"})) item.SetText(params::gDftCK);
  return false;
}

void SerialComboValue(bool load, core::Recordset& rs, ControlItem& item, QVariant& value) {
  QComboBox* combo = item.cmbBox;
  if (!combo) return;
  const QString lower = item.FieldName.toLower();
  if (load) {
    const int index = rs.FieldIndex(item.FieldName);
    const QString text = ValueText(value);
    // A numeric column holds the number behind an entry, so the search compares item data, not
    // text. The loop runs to the end, so of equal entries the last wins; without a match the
    // selection stays.
    if (index >= 0 && IsNumericType(rs.FieldAdoType(index))) {
      EnsureList(item);
      const core::Decimal wanted = params::NumberOf(value);
      int chosen = -1;
      for (int i = 0; i < combo->count(); ++i)
        if (core::Decimal::FromVariant(combo->itemData(i)) == wanted) chosen = i;
      if (chosen >= 0) combo->setCurrentIndex(chosen);
    } else if (IsTextMatchedCombo(item)) {
      EnsureList(item);
      int last = -1;
      for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) last = i;
      if (last >= 0) combo->setCurrentIndex(last);
    } else {
      item.SetText(text);
    }
    if (IsIdField(lower)) return;
    // Keeps the companion column with the combo; on saving, the tag of "yhtype" is written back to
    // YHTypeVal.
    if (lower == QLatin1String("yhtype")) combo->setProperty("tag", rs.Text(QStringLiteral("YHTypeVal")));
    else if (lower == QLatin1String("memgrade")) combo->setProperty("tag", rs.Text(QStringLiteral("YHAgio")));
    return;
  }
  const int chosen = item.ListIndex();
  if (IsIdField(lower)) {
    value = chosen >= 0 ? QVariant(params::WholeNumber(combo->itemData(chosen))) : QVariant(QString());
  } else if (lower == QLatin1String("yhtype")) {
    value = combo->currentText();
    rs.SetField(QStringLiteral("YHTypeVal"),
                QVariant::fromValue(core::Decimal::LeadingNumber(combo->property("tag").toString())));
  } else if (lower == QLatin1String("zjmethod")) {
    value = combo->currentText();
    // The shown text goes to the item's own field and the entry's number to zjtype; with no entry
    // chosen zjtype keeps its value.
    if (chosen >= 0) rs.SetField(QStringLiteral("zjtype"), params::WholeNumber(combo->itemData(chosen)));
  } else {
    value = item.Text();
  }
}

namespace {

bool Transfer(ControlItems* items, core::Recordset* rs, bool load, const QStringList* only) {
  if (!items || !rs || rs->Bof() || rs->Eof()) return false;
  // Items are numbered from 1 to Count().
  for (int i = 1; i <= items->Count(); ++i) {
    ControlItem* item = items->Item(i);
    if (IsNoSerialField(item->FieldName)) continue;
    if (only && !only->contains(item->FieldName, Qt::CaseInsensitive)) continue;
    if (load) {
      const int t = item->ControlType;
      if (t == ctLabel || t == ctCommandButton || t == ctUpDown) continue;
      // The first refused item ends the load; items before it already show the new row.
      if (!LoadItem(*items, *rs, *item)) return false;
    } else {
      SaveItem(*rs, *item);
    }
  }
  return true;
}

}  // namespace

bool SerialAdoRs(ControlItems* items, core::Recordset* rs, bool load) { return Transfer(items, rs, load, nullptr); }

bool LoadAdoFields(ControlItems* items, core::Recordset* rs, const QStringList& fields) {
  return Transfer(items, rs, true, &fields);
}

}  // namespace fields::mdlControl
