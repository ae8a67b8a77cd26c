#pragma once
// Goods, groups and the rights of a plain cashier on the finder's books.

#include <QString>
#include <QVariantMap>

#include "finder/helpers/FinderDb.h"

namespace cataloguetest {

// A goods row; `more` adds or overrides columns.
bool Goods(findertest::Books& b, qint64 id, const QString& code, const QString& name, qint64 group,
           const QVariantMap& more = {});
bool Group(findertest::Books& b, qint64 id, qint64 parent, const QString& code, const QString& name);
// Logs in a user without any right but viewing the goods (the shipped
// function tree's default for a new user).
bool LoginCashier(findertest::Books& b);
// Back to an unrestricted user.
void LoginAdmin();
int GoodsCount(findertest::Books& b);

}  // namespace cataloguetest
