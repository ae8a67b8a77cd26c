/*
 * Moves the system options between memory, the window's texts and the database, driven by one
 * table of parameter fields. LoadSysOptions turns the session's parameters and the globals into
 * texts, CheckSysOptions and ParmWrites test and convert them by the field's kind, and SaveParms
 * stores the result. ApplySysOptions runs check, conversion and save in that order, then writes
 * the settings and reloads. A new parameter needs an entry in buildFields; loading, checking and
 * writing walk that table and pick it up.
 */
#include "admin/SysOptions.h"

#include <QRegularExpression>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/mdlString.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/mdlSysSetting.h"

namespace admin {

namespace {

ParmField sw(const char* code, const char* control, const char* caption) {
  return {QString::fromLatin1(code), ParmKind::Switch, QString::fromLatin1(control), QString::fromUtf8(caption)};
}
ParmField field(const char* code, ParmKind kind, const char* control, const char* caption) {
  return {QString::fromLatin1(code), kind, QString::fromLatin1(control), QString::fromUtf8(caption)};
}

// The order of this list is also the order of checking, so of two bad fields the one listed first
// is reported.
QList<ParmField> buildFields() {
  using K = ParmKind;
  QList<ParmField> f{
      sw("NeedAudit", "chkNeedAudit", "单据过帐前需要审核"),
      sw("AuditSame", "chkAuditSame", "单据审核和反审必须是同一个人"),
      sw("AllowSameMakeOrder", "chkAllowSameMakeOrder", "单据制单和审核可以是同一个人"),
      sw("AllowFKCJZ", "chkAllowFKCJZ", "期末允许负库存结账"),
      sw("AllowZeroKC", "chkAllowZeroKC", "允许负库存出库"),
      sw("THAutoCalcDD", "chkTHAutoCalcDD", "退货时自动计算订单执行量"),
      sw("AutoBuildLLD", "chkAutoBuildLLD", "采购入库时自动生成领料单"),
      field("Cess", K::Text, "txtCess", "缺省税率(%)"),
      sw("OnlySeeMe", "chkOnlySeeMe", "无审核权限仅能看自己开单"),
      sw("YYCheck", "chkYYCheck", "引用订单时只能引用审核"),
      sw("DelState", "chkDelState", "单据不允许删除，自动作废"),
      sw("PrintOne", "chkPrintOne", "非管理员权限不允许多次打印"),
      sw("PrintFlagAuth", "chkPrintFlagAuth", "单据未完成最后审批流程不允许打印"),
      sw("UseSysUGruopDept", "chkUseSysGDept", "使用用户分组作为部门资料"),
      sw("UseDftDept", "chkUseDftDept", "使用用户所在部门作为缺省部门"),
      sw("OnlySeeDept", "chkOnlySeeDept", "无单据审核权限只能看本部门资料"),
      sw("OnlyOperMe", "chkOnlyOperMe", "无审核权限仅能修改删除自己的单据"),
      sw("PrintExec", "chkPrintExec", "单据打印后自动变为执行状态"),
      field("StrBarCodeMode", K::Text, "cmbBarCodeMode", "电子秤条码格式"),
      field("SoftVerDB", K::Number, "txtSoftVerDB", "数据库中软件版本号"),
      field("SoftVerPath", K::Text, "txtSoftVerPath", "升级软件存放目录"),
      field("SoftVerUser", K::Text, "txtSoftVerUser", "用户名："),
      field("SoftVerPwd", K::Secret, "txtSoftVerPwd", "密码："),
      field("ZDDays", K::Number, "txtZDDays", "每月制度总天数"),
      field("WHDays", K::Number, "txtWHDays", "每月完好总天数"),
      sw("UseZRDaysLY", "chkUseZRDaysLY", "利用天数是否为自然天数"),
      sw("UseZRDaysWH", "chkUseZRDaysWH", "完好天数是否为自然天数"),
      // The loader reads MoneyLen; a code spelled otherwise is a second row
      // on an engine that compares codes by case.
      field("MoneyLen", K::Number, "txtMoneyDecimalLen", "金额小数点位数："),
      field("AmountLen", K::Number, "txtAmountDecimalLen", "工程量小数点位数："),
      field("GoodsPriceCalcType", K::Index, "optGoodsPriceCalcType", "商品成本计算方式"),
  };
  static const char* const jfCaptions[9] = {
      "客人开房时间在…之后按新的一天计费", "客人退房时间在…之后天数自动追加半天",
      "客人退房时间在…之后天数自动追加一天", "以上时间可宽限…分钟",
      "最少按…小时计费", "钟点房在…小时后自动转换为全天",
      "钟点房在…点后自动转换为全天", "可以适当宽限(分钟)",
      "宾客结账时在…分钟之内为清理，之后自动变为可供"};
  // The caption's position is the number in the code: caption 3 belongs to txtJF3, and reordering
  // the captions would mislabel stored values. Entries 0, 1, 2 and 6 are times of day such as
  // 06:00; the other five are minutes or hours.
  for (int i = 0; i < 9; ++i) {
    const bool clock = i <= 2 || i == 6;
    const QString code = QStringLiteral("txtJF%1").arg(i);
    f << ParmField{code, clock ? K::Clock : K::Amount, code, QString::fromUtf8(jfCaptions[i])};
  }
  static const char* const chkCaptions[4] = {"住店时间不足一天按1天计费", "钟点房在…小时后自动转换为全天",
                                             "钟点房在…点后自动转换为全天", "住店时间有0.5天时自动计算为一天"};
  // Position and code go together here too: the third caption belongs to chkJF2.
  for (int i = 0; i < 4; ++i) {
    const QString code = QStringLiteral("chkJF%1").arg(i);
    f << ParmField{code, K::Switch, code, QString::fromUtf8(chkCaptions[i])};
  }
  f << field("ImgSaveMode", K::Index, "optImgSaveMode", "图片保存模式")
    << field("ServerFTP", K::Text, "txtServerFTP", "FTP服务器")
    << field("ServerHTTP", K::Text, "txtServerHttp", "HTTP服务器")
    << field("FtpUser", K::Text, "txtFtpUser", "FTP用户名")
    << field("FtpPwd", K::Secret, "txtFtpPwd", "FTP密码")
    // A list index: -1 (nothing chosen) is written as such.
    << field("ImgPath", K::Number, "cmbImgPath", "上传路径")
    << field("ServerSharePath", K::Text, "txtServerSharePath", "使用文件服务器共享")
    << sw("UseServerShare", "chkUseServerShare", "使用文件服务器共享")
    << sw("FileSaveToDB", "chkFileSaveDB", "网络版文件内容存入到数据库中");
  return f;
}

// Text after the number is dropped, so "17%" becomes "17".
QString numberText(const QString& typed) { return core::Decimal::LeadingNumber(typed.trimmed()).toString(); }

// Unlike numberText this parses the text as a whole, and text that is no number is refused instead
// of turning into 0. Zero passes, -1 does not.
bool isAmountText(const QString& text) {
  const std::optional<core::Decimal> n = core::Decimal::Parse(text.trimmed());
  return n && *n >= core::Decimal(0);
}

QString settingText(const QString& key, const QString& dft) {
  return core::mdlReg::ReadAppSetting(key, dft).toString();
}

const QString kDBSet = QStringLiteral("DBSet");

}  // namespace

// Built on the first call and not changed afterwards, so the pointers FindParmField returns stay
// valid while the program runs.
const QList<ParmField>& ParmFields() {
  static const QList<ParmField> fields = buildFields();
  return fields;
}

// The code must match exactly, letter case included; an unknown one gives nullptr.
const ParmField* FindParmField(const QString& code) {
  for (const ParmField& f : ParmFields())
    if (f.code == code) return &f;
  return nullptr;
}

// Decides whether LoadSysOptions fills the printer settings and, through printPage, whether
// ApplySysOptions writes the group printers.
bool HasPrintPage(int softID) { return softID == 21 || softID == 22 || softID == 27; }

// 6:00, 06:00 and 23:59 pass; 24:00, 6:5 and an empty text do not. Blanks around the text are
// ignored.
bool IsClockText(const QString& text) {
  static const QRegularExpression clock(QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9]$"));
  return clock.match(text.trimmed()).hasMatch();
}

// groupPrinters stays empty here. LoadGroupPrinters reads those rows from the database, and they
// have to be put into the options before ApplySysOptions can store them.
SysOptions LoadSysOptions(const params::AccountSession& session) {
  SysOptions o;
  const QHash<QString, QString>& dict = session.params().dict;
  for (const ParmField& f : ParmFields()) {
    const auto it = dict.constFind(f.code);
    const bool textual = f.kind == ParmKind::Text || f.kind == ParmKind::Secret;
    // A code the session does not hold reads as empty for text and secret fields and as "0" for
    // the other kinds, which leaves a switch unticked.
    QString v = it != dict.constEnd() ? *it : (textual ? QString() : QStringLiteral("0"));
    if (f.kind == ParmKind::Secret && !v.isEmpty()) {
      // A value stored before it was scrambled shows as it is.
      const QString plain = core::mdlString::DecodePassword(v);
      if (!plain.isEmpty()) v = plain;
    }
    o.parms.insert(f.code, v);
  }
  // The loader keeps the image mode at its first option whatever is stored.
  o.parms.insert(QStringLiteral("ImgSaveMode"), QString::number(session.params().ImgSaveMode));

  // The number ends the three reminder keys, so software 21 keeps its minutes under
  // RemindMinutes21 and does not share them with another software number on this workstation.
  const QString no = QString::number(session.softID());
  auto& s = o.settings;
  s.insert(QStringLiteral("ShowRemind") + no, QString::number(params::gShowRemind));
  s.insert(QStringLiteral("ShowRemindMinutesFlag") + no, QString::number(params::gShowRemindMinutesFlag));
  s.insert(QStringLiteral("RemindMinutes") + no, QString::number(params::gRemindMinutes));
  s.insert(QStringLiteral("ShowSysIcon"), QString::number(params::gShowSysIcon));
  s.insert(QStringLiteral("KeyEnter"), QString::number(params::gKeyEnter));
  s.insert(QStringLiteral("KeyDownAppend"), QString::number(params::gKeyDownAppend));
  // This key and grdFontSize are read from the stored settings with a default; the other entries
  // come from globals.
  s.insert(QStringLiteral("SysKey"), settingText(QStringLiteral("SysKey"), QStringLiteral("01K")));
  s.insert(QStringLiteral("DftCK"), params::gDftCK);
  s.insert(QStringLiteral("CurDept"), params::gCurDept);
  s.insert(QStringLiteral("AutoCKTip"), QString::number(params::gAutoCKTip));
  s.insert(QStringLiteral("DftPriceType"), QString::number(params::gDftPriceType));
  s.insert(QStringLiteral("AutoLog"), QString::number(params::gAutoLog));
  s.insert(QStringLiteral("grdFontSize"), settingText(QStringLiteral("grdFontSize"), QStringLiteral("14")));
  o.printPage = HasPrintPage(session.softID());
  if (o.printPage) {
    s.insert(QStringLiteral("PrintAfter"), QString::number(params::gPrintAfter));
    s.insert(QStringLiteral("PrintByType"), QString::number(params::gPrintByType));
    s.insert(QStringLiteral("PrinterDftNamePre"), params::gPrinterDftNamePre);
    s.insert(QStringLiteral("PrinterDftNameAfter"), params::gPrinterDftNameAfter);
  }

  o.dbType = core::gDBType;
  // The server box shows the file's server: in the single-user edition the
  // global holds the path of the open account set.
  o.server.server = core::gSysIni.ReadString(kDBSet, QStringLiteral("DBSource"));
  if (o.server.server.isEmpty()) o.server.server = QStringLiteral("127.0.0.1");
  o.server.user = core::gDBUser;
  o.server.password = core::gDBPwd;
  o.server.dbName = core::gDBProj;
  return o;
}

// A failed read returns an empty list and sets the reason; an empty list without a reason means
// there are no groups.
QList<GroupPrinter> LoadGroupPrinters(core::DbTool& db, const QString& dftPrinter, QString* error) {
  QList<GroupPrinter> rows;
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, Code, Name, DftPrint From Pub_CJGroup Order By OrderNo, ID"));
  if (!rs) {
    if (error) *error = db.LastError();
    return rows;
  }
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    GroupPrinter g{rs->Field(QStringLiteral("ID")).toInt(), rs->Text(QStringLiteral("Code")),
                   rs->Text(QStringLiteral("Name")), rs->Text(QStringLiteral("DftPrint"))};
    // The default goes into the row itself, so saving this list later stores it as the group's own
    // printer.
    if (g.printer.isEmpty()) g.printer = dftPrinter;
    rows << g;
  }
  return rows;
}

// Only clock and amount fields can be refused; the other kinds have a rule in ParmWrites for
// whatever text they hold. A code absent from parms counts as empty text, which fails for a clock
// field.
Refusal CheckSysOptions(const SysOptions& options) {
  for (const ParmField& f : ParmFields()) {
    const QString typed = options.parms.value(f.code);
    // The two-argument arg fills both places in one pass, so a "%1" inside the typed text is shown
    // as typed.
    if (f.kind == ParmKind::Clock && !IsClockText(typed))
      return {f.control, QStringLiteral("计费设置【%1】应填时间（时:分，如06:00），不能是“%2”！").arg(f.caption, typed)};
    if (f.kind == ParmKind::Amount && !isAmountText(typed))
      return {f.control, QStringLiteral("计费设置【%1】应填数字，不能是“%2”！").arg(f.caption, typed)};
  }
  return {};
}

QList<ParmWrite> ParmWrites(const SysOptions& options) {
  QList<ParmWrite> writes;
  for (const ParmField& f : ParmFields()) {
    const QString typed = options.parms.value(f.code);
    QString value;
    switch (f.kind) {
      case ParmKind::Switch:
        // Anything but "1" is stored as "0", an absent code included.
        value = typed.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        break;
      case ParmKind::Text:
        value = typed;
        break;
      case ParmKind::Number:
        value = numberText(typed);
        break;
      case ParmKind::Index:
        // The continue belongs to the for loop: no entry is made and the stored choice stays as it
        // is. "-1" is caught by its minus sign. A Number field such as ImgPath has no such test
        // and stores -1.
        if (typed.trimmed().isEmpty() || numberText(typed).startsWith(QLatin1Char('-'))) continue;
        value = numberText(typed);
        break;
      case ParmKind::Secret:
        // An empty secret is stored empty and not encoded, matching LoadSysOptions, which decodes
        // only a value that is not empty.
        value = typed.isEmpty() ? QString() : core::mdlString::EncodePassword(typed);
        break;
      case ParmKind::Clock: {
        // Stored as hh:mm whichever way the hour was typed.
        const QStringList hm = typed.trimmed().split(QLatin1Char(':'));
        // "6:05" splits into 6 and 05; the hour is padded to two digits and the minutes are taken
        // over, giving "06:05". Text without exactly one colon is passed on trimmed, but
        // CheckSysOptions refuses it before ApplySysOptions gets here.
        value = hm.size() == 2 ? QStringLiteral("%1:%2").arg(hm[0].toInt(), 2, 10, QLatin1Char('0')).arg(hm[1])
                               : typed.trimmed();
        break;
      }
      case ParmKind::Amount:
        // The 0 replaces only text that does not parse, which ApplySysOptions has already had
        // refused by CheckSysOptions.
        value = core::Decimal::Parse(typed.trimmed()).value_or(core::Decimal(0)).toString();
        break;
    }
    writes << ParmWrite{f.code, value};
  }
  return writes;
}

bool SaveParms(core::DbTool& db, const QList<ParmWrite>& writes, const QList<GroupPrinter>& printers,
               QString* error) {
  // Every failing step returns through here, so it is logged, its reason handed out, and Commit
  // not reached. The reason is read from the database object before the log is written.
  const auto fail = [&](const QString& why) {
    core::mdlFile::WriteErrorLog(QStringLiteral("dlgSysSet"), QStringLiteral("SaveSysSetting"), QString(), why);
    if (error) *error = why;
    return false;
  };
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return fail(db.LastError());
  for (const ParmWrite& w : writes) {
    // Only the code is matched, so several rows with the same code all get the value.
    if (!db.Execute(QStringLiteral("Update Pub_ParmSet Set Value=? Where Code=?"), {w.value, w.code}))
      return fail(db.LastError());
    // The insert is for a code that has no row yet. The count belongs to the update just run, so
    // no other statement may come between them.
    if (db.RowsAffected() > 0) continue;
    if (!db.Execute(QStringLiteral("Insert Into Pub_ParmSet (ParentID, Code, Value) Values (0, ?, ?)"),
                    {w.code, w.value}))
      return fail(db.LastError());
  }
  // Groups are updated but not added: one deleted since the list was loaded matches no row and is
  // passed over.
  for (const GroupPrinter& g : printers)
    if (!db.Execute(QStringLiteral("Update Pub_CJGroup Set DftPrint=? Where ID=?"), {g.printer, g.id}))
      return fail(db.LastError());
  if (!tx.Commit()) return fail(db.LastError());
  return true;
}

// A refusal names the field's control for a bad text and cmdApply for a failed save. The name is
// needed in both cases, because Refusal::ok looks only at control.
Refusal ApplySysOptions(params::AccountSession& session, const SysOptions& options) {
  if (Refusal r = CheckSysOptions(options); !r.ok()) return r;
  QString why;
  // Without the print page an empty list is passed, so the group printers stay untouched whatever
  // the options hold.
  if (!SaveParms(session.db(), ParmWrites(options), options.printPage ? options.groupPrinters : QList<GroupPrinter>{},
                 &why))
    return {QStringLiteral("cmdApply"), QStringLiteral("系统参数保存失败，没有保存任何选项：") + why};

  // The connection is used from the next start; DBType is stored after the
  // settings were read back, so the running program keeps its kind of set.
  core::mdlLoginDB::SaveSettings(options.server);
  core::gSysIni.WriteString(kDBSet, QStringLiteral("DBType"), options.dbType == 1 ? QStringLiteral("1") : QStringLiteral("0"));
  // The parameters are committed by now, and these settings are not part of that transaction.
  for (auto it = options.settings.constBegin(); it != options.settings.constEnd(); ++it)
    core::mdlReg::WriteAppSetting(it.key(), it.value());

  // The reload has to follow the writes, or it would bring back the old values. The session gets
  // gSystemParams after both loads, since LoadSysOptions takes the parameters from the session.
  params::mdlSystem::LoadSysSetting();
  params::mdlSystem::LoadPubParmSet(session.db());
  session.SetParams(params::gSystemParams);
  return {};
}

}  // namespace admin
