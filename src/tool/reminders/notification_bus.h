// The desktop's notification service (org.freedesktop.Notifications) on the
// user's session bus, through sd-bus.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "tool/reminders/reminder_notice.h"

struct sd_bus;

namespace qv {

class NotificationBus {
  public:
    // The service, or a French sentence saying whether the session bus or the
    // service on it is missing.
    static std::variant<NotificationBus, std::string> connect();

    // nullopt once the server has the notification, else why not.
    std::optional<std::string> send(const ReminderNotice& notice);

  private:
    struct Close {
        void operator()(sd_bus* bus) const;
    };
    NotificationBus(std::unique_ptr<sd_bus, Close> bus, bool markup)
        : bus_(std::move(bus)), markup_(markup) {}
    std::unique_ptr<sd_bus, Close> bus_;
    bool markup_ = false;  // the server reads the body as markup
};

}  // namespace qv
