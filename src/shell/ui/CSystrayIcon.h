#pragma once
// One icon in the desktop's notification area with its tip text. Nothing in
// the program shows one yet; the class is ready for a window that wants it.
// The desktop side is a small interface so that a missing tray reports an
// error instead of failing silently.

#include <functional>
#include <memory>

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace shell {

class TrayBackend {
 public:
  virtual ~TrayBackend() = default;
  // Each returns true on success; error() tells why not.
  virtual bool add(const QIcon& icon, const QString& tip) = 0;
  virtual bool remove() = 0;
  virtual bool modify(int flags, const QIcon& icon, const QString& tip) = 0;
  virtual int error() const = 0;
};

class CSystrayIcon final : public QObject {
  Q_OBJECT
 public:
  // Which parts a change passes: NIF_MESSAGE 1, NIF_ICON 2, NIF_TIP 4.
  static constexpr int kMessage = 1, kIcon = 2, kTip = 4, kAll = 7;
  static constexpr int kTipLength = 63;

  // Without a backend the desktop's tray is used.
  explicit CSystrayIcon(std::unique_ptr<TrayBackend> backend = {}, QObject* parent = nullptr);
  ~CSystrayIcon() override;

  int Initialize(QObject* window, const QIcon& icon, const QString& tip, int callbackMessage);
  bool ShowIcon();
  bool HideIcon();
  bool Update();

  QIcon IconHandle() const { return icon_; }
  void SetIconHandle(const QIcon& icon);
  QString TipText() const { return tip_; }
  void SetTipText(const QString& tip);
  int CallbackMessage() const { return callbackMessage_; }
  void SetCallbackMessage(int message);
  void SetUpdateOnChange(bool on) { updateOnChange_ = on; }
  bool Visible() const { return shown_; }
  void SetVisible(bool visible);
  int Flags() const { return flags_; }

 Q_SIGNALS:
  void NIError(int errorNumber);

 private:
  void singleFieldUpdate(int flag);
  std::unique_ptr<TrayBackend> backend_;
  QObject* window_ = nullptr;
  QIcon icon_;
  QString tip_;
  int callbackMessage_ = 0;
  int flags_ = kAll;
  bool shown_ = false;
  bool updateOnChange_ = false;
};

}  // namespace shell
