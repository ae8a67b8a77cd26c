// The merge of the shipped layout file into the system database: the layouts
// the system database lacks, until every one of them came over.

#include "core/DataFileGlobals.h"
#include "core/Decimal.h"
#include "core/WaitCursor.h"
#include "core/db/DbPasswords.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlSystemSysDb.h"

namespace core::mdlSystem {

namespace {
const QString kMergeModule = QStringLiteral("mdlSystem");
const QString kMergeProc = QStringLiteral("DBSysInit");

struct LayoutKind {
  QString head, detail, link, keyField;
};

// The system database holds this layout already (shipped, or merged at an
// earlier start, and perhaps changed by its users since).
bool present(DbTool& sys, const LayoutKind& kind, const QVariant& key) {
  const QVariant n = sys.Scalar(QStringLiteral("Select Count(*) From %1 Where %2=?")
                                        .arg(DbTool::QuoteIdentifier(kind.head), DbTool::QuoteIdentifier(kind.keyField)),
                                    {key});
  return Decimal::FromVariant(n).toInt64() > 0;
}

// The head rows of the layout file that the system database lacks, brought
// over with their detail rows. The others are left alone, so the users'
// column widths and captions stay, and a layout that failed is the only one
// tried again at the next start.
bool importNew(DbTool& sys, DbTool& layout, const LayoutKind& kind, const LayoutImport& import) {
  const RecordsetPtr rs = layout.OpenRecordset(QStringLiteral("Select * From ") + kind.head);
  if (!rs) {
    mdlFile::WriteErrorLog(kMergeModule, kMergeProc, kind.head, layout.LastError());
    return false;
  }
  bool ok = true;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const QVariant key = rs->Field(kind.keyField);
    if (present(sys, kind, key)) continue;
    if (!import(1, key, kind.head, kind.detail, kind.link, layout)) ok = false;
  }
  return ok;
}
}  // namespace

void DBSysInit(DbTool& sys, const LayoutImport& import) {
  const QString layoutFileName = gDftCfgFile.trimmed();
  const RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From SysInfo"));
  if (!rs) return;
  int flag = 0;
  if (rs->RecordCount() > 0) {
    rs->MoveFirst();
    flag = int(Decimal::LeadingNumber(rs->Text(QStringLiteral("ValueF"))).round(0).toInt64());
  }
  if (flag == 1 || layoutFileName.isEmpty() || !import) return;

  WaitCursor wait;
  const QString path = mdlFile::JoinPathInside(DataFolder(), layoutFileName);
  DbTool layout;
  layout.SetDbType(0);
  layout.SetFileName(path);
  layout.SetPassword(AccountSetDbPassword());
  if (path.isEmpty() || !layout.Open()) {
    // Left unmarked: the merge runs again once the file is there.
    mdlFile::WriteErrorLog(kMergeModule, kMergeProc, path.isEmpty() ? layoutFileName : path, layout.LastError());
    return;
  }
  bool ok = importNew(sys, layout, {QStringLiteral("GridList"), QStringLiteral("GridDisp"), QStringLiteral("GridType"),
                               QStringLiteral("GridType")},
                      import);
  ok = importNew(sys, layout, {QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("ObjID"),
                          QStringLiteral("ID")},
                 import) && ok;
  ok = importNew(sys, layout, {QStringLiteral("DBTblList"), QStringLiteral("DBTblField"), QStringLiteral("ObjID"),
                          QStringLiteral("ID")},
                 import) && ok;
  layout.Close();
  if (!ok) return;
  if (!sys.Execute(QStringLiteral("Update SysInfo Set ValueF=1")))
    mdlFile::WriteErrorLog(kMergeModule, kMergeProc, QString(), sys.LastError());
}

}  // namespace core::mdlSystem
