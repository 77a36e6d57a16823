/*
 * Loads the bus module by its file and entry names and lets its connect function do the rest; a
 * module that cannot be had becomes a French sentence.
 */
#include "tool/reminders/notification_bus.h"

#include "tool/module_entry.h"

namespace qv {

ConnectedBus connect_notification_bus() {
    std::string why;
    const auto* bus = static_cast<const NotificationBusModule*>(
        module_entry(kNotificationBusFile, kNotificationBusEntry, why));
    if (bus == nullptr)
        return std::string("le module du bus de session manque (") + why +
               ") : réinstallez le paquet quovarines";
    return bus->connect();
}

}  // namespace qv
