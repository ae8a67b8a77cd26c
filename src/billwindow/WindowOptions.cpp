/*
 * Loads and stores the window's choices as application settings. Most keys carry the bill kind's
 * id, while the separator and the size entry type use one key for all kinds. The reading and
 * writing functions each list the keys, so a new option has to be added to both under the same
 * word.
 */
#include "billwindow/WindowOptions.h"

#include "core/Decimal.h"
#include "core/mdlReg.h"

namespace billwindow {

namespace {

int ReadWindowNumber(const QString& name, int dft) {
  const QVariant v = core::mdlReg::ReadAppSetting(name, dft);
  // The default serves only a missing setting; stored text without a number gives 0. Halves go to
  // the even neighbour, so 2.5 reads as 2 and 3.5 as 4.
  return int(core::Decimal::LeadingNumber(v.toString()).round(0, core::Decimal::Rounding::HalfEven).toInt64());
}

}  // namespace

QString KindSettingKey(const QString& word, int listID) {
  return QStringLiteral("dlgOrder") + word + QString::number(listID);
}

WindowOptions ReadWindowOptions(int listID) {
  WindowOptions o;
  const auto kind = [listID](const char* word, int dft) {
    return ReadWindowNumber(KindSettingKey(QString::fromLatin1(word), listID), dft);
  };
  o.showFZInput = kind("ShowTMInput", 0);
  o.printDirect = kind("PrintDirect", 0);
  o.mergeCode = kind("PrintMergeCode", 0);
  o.barCodeMode = kind("BarCodeMode", 0);
  o.inputMode = kind("InputMode", 0);
  o.printGroup = kind("PrintGroup", 0);
  o.barCodeSep = core::mdlReg::ReadAppSetting(QStringLiteral("BarCodeSep"), o.barCodeSep).toString();
  o.bCard = kind("BCard", 0);
  o.gclInputType = ReadWindowNumber(QStringLiteral("GCLInPutType"), 1);
  o.showCode = kind("ShowCode", 1);
  o.printOrder = kind("chkPrintOrder", 0);
  return o;
}

void WriteWindowOptions(int listID, const WindowOptions& o) {
  const auto kind = [listID](const char* word, int value) {
    core::mdlReg::WriteAppSetting(KindSettingKey(QString::fromLatin1(word), listID), value);
  };
  kind("ShowTMInput", o.showFZInput);
  kind("PrintDirect", o.printDirect);
  kind("PrintMergeCode", o.mergeCode);
  kind("PrintGroup", o.printGroup);
  kind("chkPrintOrder", o.printOrder);
  kind("BCard", o.bCard);
  kind("ShowCode", o.showCode);
  kind("BarCodeMode", o.barCodeMode);
  core::mdlReg::WriteAppSetting(QStringLiteral("BarCodeSep"), o.barCodeSep);
  core::mdlReg::WriteAppSetting(QStringLiteral("GCLInPutType"), o.gclInputType);
  // Any other input mode is not written, and the mode stored before stays.
  if (o.inputMode == 0 || o.inputMode == 1) kind("InputMode", o.inputMode);
}

QString PlaceSuffix(int listID, int seeMode) {
  // For kind 12 this gives "12" when the mode is 0 and "12_1" for every other mode.
  return QString::number(listID) + (seeMode != 0 ? QStringLiteral("_1") : QString());
}

}  // namespace billwindow
