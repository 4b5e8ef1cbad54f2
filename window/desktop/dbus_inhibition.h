#pragma once

#include <QDBusConnection>
#include <QDBusMessage>

#include <functional>
#include <memory>
#include <optional>

namespace lantavue {

// One service's inhibition of the screen saver over D-Bus, taken and given back without
// waiting: the calls go out at once and the answers are handled when they come. A session
// without the service answers with an error, which ends the attempt silently.
class DBusInhibition {
public:
  // The call that takes the inhibition, and the call that gives back what its reply granted
  // (nullopt when the reply holds nothing that can be given back).
  using TakeCall = std::function<QDBusMessage()>;
  using GiveBackCall = std::function<std::optional<QDBusMessage>(const QDBusMessage& reply)>;

  DBusInhibition(QDBusConnection bus, TakeCall take, GiveBackCall giveBack);
  // Gives the inhibition back, now or, when the service has not answered yet, once it does.
  ~DBusInhibition();
  DBusInhibition(const DBusInhibition&) = delete;
  DBusInhibition& operator=(const DBusInhibition&) = delete;

  void hold(bool held);

  // Shared with the answer still to come, which may outlive this object.
  struct State;

private:
  std::shared_ptr<State> state_;
};

} // namespace lantavue
