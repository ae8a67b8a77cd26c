/*
 * Finds out the desktop user, the host name and an IPv4 address for the machine. The functions
 * keep no state and answer with an empty text when a lookup yields nothing.
 */
#include "core/mdlMachine.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>

namespace core::mdlMachine {

namespace {
QString firstIPv4(const QList<QHostAddress>& addresses, bool skipLoopback) {
  for (const QHostAddress& a : addresses) {
    if (a.protocol() != QAbstractSocket::IPv4Protocol) continue;
    if (skipLoopback && a.isLoopback()) continue;
    return a.toString();
  }
  return {};
}
}  // namespace

bool SocketsInitialize(QString& message) { return true; }
void SocketsCleanup() {}

QString GetWinUserName() {
  // A variable that is set but empty is passed over like a missing one.
  for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
    const QString v = qEnvironmentVariable(name);
    if (!v.isEmpty()) return v;
  }
  return {};
}

QString GetComputerName() { return QSysInfo::machineHostName(); }

QString GetLocalIP(const QString& hostName) {
  const QString name = hostName.trimmed();
  const QHostInfo info = QHostInfo::fromName(name.isEmpty() ? QHostInfo::localHostName() : name);
  if (info.error() != QHostInfo::NoError) return {};
  const QString ip = firstIPv4(info.addresses(), false);
  // A named host's address is returned as found, loopback or not. Only this computer's own
  // loopback address is worth replacing by one from the network interfaces.
  if (!name.isEmpty() || ip.isEmpty() || !QHostAddress(ip).isLoopback()) return ip;
  // Debian maps the host name to 127.0.1.1; every workstation would then
  // report the same address and the login checks could not tell them apart.
  const QString lan = firstIPv4(QNetworkInterface::allAddresses(), true);
  // Without any other IPv4 address the loopback one still serves, rather than an empty text.
  return lan.isEmpty() ? ip : lan;
}

}  // namespace core::mdlMachine
