#pragma once
// Session services for core tests: the answers of the layers above core,
// set by the test, and a record of what core asked of them.

#include <QList>
#include <QString>

#include "core/SessionServices.h"

struct FakeSession final : core::SessionServices {
  bool admin = true;
  bool locked = false;
  QList<core::LoginUser> madeCurrent;
  QStringList logRows;
  QList<int> adminAskedFor;
  QStringList clearedTables;

  FakeSession() { core::SetSessionServices(this); }
  ~FakeSession() override { core::SetSessionServices(nullptr); }

  bool IsLoginLocked(core::DbTool&, int) override { return locked; }
  QString LoginLockedMessage() override { return QStringLiteral("当前帐套已经锁定"); }
  bool IsAdministrator(core::DbTool&, int userID) override {
    adminAskedFor << userID;
    return admin;
  }
  bool IsCurrentUserAdministrator() override { return admin; }
  void SetCurrentUser(const core::LoginUser& user) override { madeCurrent << user; }
  bool FollowClearedTables(core::DbTool&, const QStringList& cleared, QString&) override {
    clearedTables << cleared;
    return true;
  }
  void AddLogInfo(const QString& billCode, const QString& operation, const QString& action) override {
    logRows << billCode + '/' + operation + '/' + action;
  }
};
