// The desktop's notification service (org.freedesktop.Notifications) on the
// user's session bus. sd-bus is reached through a module of its own, loaded
// only when a reminder is to be sent.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "tool/reminders/reminder_notice.h"

namespace qv {

class NotificationBus {
  public:
    virtual ~NotificationBus() = default;
    // nullopt once the server has the notification, else why not.
    virtual std::optional<std::string> send(const ReminderNotice& notice) = 0;
};

// The service, or a French sentence saying whether the session bus, the
// service on it or the module that reaches them is missing.
using ConnectedBus = std::variant<std::unique_ptr<NotificationBus>, std::string>;

// What the module hands the program under the name kNotificationBusEntry.
struct NotificationBusModule {
    ConnectedBus (*connect)();
};

inline constexpr const char* kNotificationBusFile = "quovarines-bus.so";
inline constexpr const char* kNotificationBusEntry = "qv_notification_bus";

ConnectedBus connect_notification_bus();

}  // namespace qv
