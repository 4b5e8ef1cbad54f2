#include "window/desktop/dbus_inhibition.h"

#include "core/desktop/inhibition_hold.h"
#include "window/desktop/dbus_answer.h"

namespace lantavue {

namespace {

// A service that is slow to start (activated on demand) still gets its time; nothing waits
// for it meanwhile.
constexpr int kAnswerTimeoutMs = 10000;

} // namespace

struct DBusInhibition::State {
  QDBusConnection bus;
  TakeCall take;
  GiveBackCall giveBack;
  InhibitionHold hold;
  std::optional<QDBusMessage> giveBackMessage;
};

namespace {

void send(const std::shared_ptr<DBusInhibition::State>& state, InhibitionHold::Call call);

void answered(const std::shared_ptr<DBusInhibition::State>& state, const QDBusMessage& answer) {
  if (answer.type() == QDBusMessage::ReplyMessage)
    state->giveBackMessage = state->giveBack(answer);
  send(state, state->hold.answered(state->giveBackMessage.has_value()));
}

void send(const std::shared_ptr<DBusInhibition::State>& state, InhibitionHold::Call call) {
  switch (call) {
  case InhibitionHold::Call::None:
    return;
  case InhibitionHold::Call::Take:
    state->giveBackMessage.reset();
    whenAnswered(state->bus.asyncCall(state->take(), kAnswerTimeoutMs),
                 [state](const QDBusMessage& answer) { answered(state, answer); });
    return;
  case InhibitionHold::Call::GiveBack:
    // Nothing to wait for: an inhibition the service no longer knows is gone all the same.
    if (state->giveBackMessage)
      state->bus.send(*state->giveBackMessage);
    state->giveBackMessage.reset();
    return;
  }
}

} // namespace

DBusInhibition::DBusInhibition(QDBusConnection bus, TakeCall take, GiveBackCall giveBack)
    : state_(std::make_shared<State>(
          State{std::move(bus), std::move(take), std::move(giveBack), {}, std::nullopt})) {}

DBusInhibition::~DBusInhibition() {
  hold(false);
}

void DBusInhibition::hold(bool held) {
  send(state_, state_->hold.want(held));
}

} // namespace lantavue
