/*
 * Turns the stored parameter texts into typed members. ReadDict needs `dict` filled first and
 * works through three readers, for switches, numbers and texts, which differ in how they treat
 * absent and malformed values. Since a malformed switch keeps its earlier value, the result can
 * depend on what the object held before.
 */
#include "params/SystemParams.h"

#include "params/NumberText.h"

namespace params {

namespace {

// The whole trimmed text must parse, which is stricter than the LeadingNumber used for Cess and
// txtJF.
bool IsNumberText(const QString& text) { return core::Decimal::Parse(text.trimmed()).has_value(); }

// A switch: an absent code gives 0, a value that is no number leaves the
// member as it was.
void ReadFlag(const QHash<QString, QString>& dict, int& member, const QString& code) {
  const auto it = dict.constFind(code);
  if (it == dict.constEnd()) {
    member = 0;
    return;
  }
  if (IsNumberText(*it)) member = int(WholeNumber(*it));
}

// `absent` applies only when the code is missing. A stored text replaces the member with whatever
// WholeNumber makes of it, so unlike ReadFlag the old value is not kept.
void ReadNumber(const QHash<QString, QString>& dict, int& member, const QString& code, int absent = 0) {
  const auto it = dict.constFind(code);
  member = it == dict.constEnd() ? absent : int(WholeNumber(*it));
}

}  // namespace

// The range check comes before the cast to size_t, which would turn -1 into a huge index. A clock
// text such as "06:00" yields only its leading 6, so read clock times from txtJF itself.
core::Decimal ChargingRules::Value(int index) const {
  if (index < 0 || index >= int(txtJF.size())) return 0;
  return core::Decimal::LeadingNumber(txtJF[size_t(index)].trimmed());
}

void SystemParams::ReadDict() {
  const auto& d = dict;
  const auto flag = [&d](int& member, const char* code) { ReadFlag(d, member, QString::fromLatin1(code)); };
  const auto number = [&d](int& member, const char* code, int absent = 0) {
    ReadNumber(d, member, QString::fromLatin1(code), absent);
  };
  // An absent code clears the text, because QHash::value returns an empty QString for it.
  const auto text = [&d](QString& member, const char* code) { member = d.value(QString::fromLatin1(code)); };

  const auto cess = d.constFind(QStringLiteral("Cess"));
  Cess = cess == d.constEnd() ? core::Decimal() : core::Decimal::LeadingNumber(*cess);
  flag(NeedAudit, "NeedAudit");
  flag(AuditSame, "AuditSame");
  flag(AllowSameMakeOrder, "AllowSameMakeOrder");
  flag(OnlySeeMe, "OnlySeeMe");
  flag(YYCheck, "YYCheck");
  flag(DelState, "DelState");
  flag(PrintOne, "PrintOne");
  flag(PrintFlagAuth, "PrintFlagAuth");
  flag(UseSysUGruopDept, "UseSysUGruopDept");
  flag(UseDftDept, "UseDftDept");
  flag(OnlySeeDept, "OnlySeeDept");
  flag(OnlyOperMe, "OnlyOperMe");
  flag(PrintExec, "PrintExec");
  flag(AllowZeroKC, "AllowZeroKC");
  flag(AllowFKCJZ, "AllowFKCJZ");
  flag(THAutoCalcDD, "THAutoCalcDD");
  number(GoodsPriceCalcType, "GoodsPriceCalcType");
  number(AutoBuildLLD, "AutoBuildLLD");
  text(StrBarCodeMode, "StrBarCodeMode");
  number(AmountLen, "AmountLen");
  number(MoneyLen, "MoneyLen");
  number(ZDDays, "ZDDays", 22);
  number(WHDays, "WHDays", 22);
  number(UseZRDaysLY, "UseZRDaysLY");
  number(UseZRDaysWH, "UseZRDaysWH");
  for (int i = 0; i < int(charging.chkJF.size()); ++i)
    ReadFlag(d, charging.chkJF[size_t(i)], QStringLiteral("chkJF%1").arg(i));
  for (int i = 0; i < int(charging.txtJF.size()); ++i)
    charging.txtJF[size_t(i)] = d.value(QStringLiteral("txtJF%1").arg(i));
  text(ServerFTP, "ServerFTP");
  text(ServerHTTP, "ServerHTTP");
  text(FtpUser, "FtpUser");
  text(FtpPwd, "FtpPwd");
  flag(ImgPath, "ImgPath");
  text(ServerSharePath, "ServerSharePath");
  text(SoftVerPath, "SoftVerPath");
  number(SoftVerDB, "SoftVerDB");
  text(SoftVerUser, "SoftVerUser");
  text(SoftVerPwd, "SoftVerPwd");
  // Going through an int makes the text a plain number: an absent code becomes "0", never an empty
  // string.
  int share = 0;
  number(share, "UseServerShare");
  UseServerShare = QString::number(share);
  number(FileSaveToDB, "FileSaveToDB");
  number(UsePermGroup, "UsePermGroup");
  // Pictures are always saved as files, whatever is stored.
  ImgSaveMode = 0;
}

}  // namespace params
