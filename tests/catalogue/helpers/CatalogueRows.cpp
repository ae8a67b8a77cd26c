/*
 * Inserts goods and group rows for tests and switches the login, which is held in globals and so
 * outlasts the call that set it.
 */
#include "catalogue/helpers/CatalogueRows.h"

#include "params/ParamGlobals.h"
#include "params/Permissions.h"

namespace cataloguetest {

bool Goods(findertest::Books& b, qint64 id, const QString& code, const QString& name, qint64 group,
           const QVariantMap& more) {
  QVariantMap row{{"ID", id}, {"Code", code}, {"Name", name}, {"GroupID", group}, {"SalePrice", 5}};
  // Inserting an existing key replaces its value, so a SalePrice of 8 in `more` wins over the 5
  // above.
  for (auto it = more.begin(); it != more.end(); ++it) row.insert(it.key(), it.value());
  return b.insert(QStringLiteral("Pub_CJB"), row);
}

bool Group(findertest::Books& b, qint64 id, qint64 parent, const QString& code, const QString& name) {
  return b.insert(QStringLiteral("Pub_CJGroup"),
                  {{"ID", id}, {"ParentID", parent}, {"Code", code}, {"Name", name}, {"OrderNo", id}});
}

bool LoginCashier(findertest::Books& b) {
  // A failed insert returns before the globals change, so the previous login stays in force.
  if (!b.exec(QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID) Values (5, '05', 'cashier', 1)")))
    return false;
  params::gLoginID = 5;
  params::mdlSystem::InitUserPermAll(0);
  return true;
}

// Takes no books, so the user row LoginCashier added is not removed here.
void LoginAdmin() {
  params::gLoginID = 1;
  params::mdlSystem::ClearUserPermissions();
}

int GoodsCount(findertest::Books& b) { return b.count(QStringLiteral("Select Count(*) From Pub_CJB")); }

}  // namespace cataloguetest
