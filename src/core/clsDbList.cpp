/*
 * Opens an entry's database connection when it is first asked for, keeps it for later calls, and
 * derives the entry's .cfg path from Province and Name.
 */
#include "core/clsDbList.h"

#include "core/db/DbTool.h"

namespace core {

std::shared_ptr<DbTool> clsDbList::GetDbTool() {
  if (!db_) {
    db_ = std::make_shared<DbTool>();
    db_->SetDbType(0);
    db_->SetFileName(Connect);
    db_->SetPassword(QString());
    db_->Open();
  }
  return db_;
}

QString clsDbList::FileName() const {
  // Names may come in either separator.
  QString base = Name.mid(qMax(Name.lastIndexOf('/'), Name.lastIndexOf('\\')) + 1);
  // Only the last extension goes: "a\b.c.mdb" leaves "b.c".
  if (const int dot = base.lastIndexOf('.'); dot >= 0) base = base.left(dot);
  return Province + '/' + base + QStringLiteral(".cfg");
}

}  // namespace core
