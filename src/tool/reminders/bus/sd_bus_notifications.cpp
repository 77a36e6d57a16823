// The bus module: the notification service reached through sd-bus.
#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "tool/output/markup.h"
#include "tool/reminders/notification_bus.h"

namespace qv {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kAppName = "Quovarines";
constexpr std::uint8_t kNormal = 1, kCritical = 2;

// sd-bus's error, released however the call ends.
struct BusError {
    sd_bus_error e{};  // SD_BUS_ERROR_NULL, whose C compound literal C++ has not
    ~BusError() { sd_bus_error_free(&e); }
    BusError() = default;
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
};

// Holds one reference to the reply and drops it on every return path; the unref accepts the null
// of a call that brought none.
struct Reply {
    sd_bus_message* m = nullptr;
    ~Reply() { sd_bus_message_unref(m); }
    Reply() = default;
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
};

// The D-Bus error's name (an identifier, the same in every language), else
// the system's error number.
std::string why(int r, const sd_bus_error& e) {
    if (sd_bus_error_is_set(&e) && e.name != nullptr) return e.name;
    // sd-bus returns errors as negative errno values, so r = -2 is shown as number 2.
    return "erreur du système n° " + std::to_string(-r);
}

bool spawn_failed(const sd_bus_error& e) {
    return e.name != nullptr &&
           std::string_view(e.name).starts_with("org.freedesktop.DBus.Error.Spawn.");
}

// Nobody owns the name, and the bus could not start a server for it.
bool no_service(const sd_bus_error& e) {
    return sd_bus_error_has_name(&e, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
           sd_bus_error_has_name(&e, SD_BUS_ERROR_NAME_HAS_NO_OWNER) || spawn_failed(e);
}

std::string no_bus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0')
        return "pas de bus de session à l'adresse « " + std::string(address) +
               " » (DBUS_SESSION_BUS_ADDRESS)";
    return "pas de bus de session (DBUS_SESSION_BUS_ADDRESS n'est pas définie, et rien "
           "n'écoute en $XDG_RUNTIME_DIR/bus)";
}

struct Close {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, Close>;

class SdBusNotifications final : public NotificationBus {
  public:
    SdBusNotifications(Bus bus, bool markup) : bus_(std::move(bus)), markup_(markup) {}
    std::optional<std::string> send(const ReminderNotice& notice) override;

  private:
    Bus bus_;
    bool markup_ = false;  // the server reads the body as markup
};

std::optional<std::string> SdBusNotifications::send(const ReminderNotice& notice) {
    // Only the body is escaped, and only for a server that announced markup; another would show
    // the escapes as text.
    const std::string body = markup_ ? markup_escaped(notice.body) : notice.body;
    BusError error;
    Reply reply;
    // Waits for the server's answer. The signature sets the argument types: 0u replaces no earlier
    // notification, the empty text names no icon, 0 is the count of actions, 1 the count of hints,
    // here the urgency as a byte in a variant, and -1 leaves the display time to the server.
    const int r =
        sd_bus_call_method(bus_.get(), kService, kPath, kService, "Notify", &error.e, &reply.m,
                           "susssasa{sv}i", kAppName, 0u, "", notice.summary.c_str(), body.c_str(),
                           0, 1, "urgency", "y", notice.critical ? kCritical : kNormal, -1);
    if (r < 0) return why(r, error.e);
    return std::nullopt;
}

ConnectedBus connect() {
    sd_bus* raw = nullptr;
    // DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus.
    if (sd_bus_open_user(&raw) < 0) return no_bus();
    Bus bus(raw);
    BusError error;
    Reply reply;
    // Asking for the capabilities also shows, before a notice is sent, whether the service can be
    // reached.
    const int r = sd_bus_call_method(bus.get(), kService, kPath, kService, "GetCapabilities",
                                     &error.e, &reply.m, "");
    if (r < 0) {
        // From the most precise cause to the least: a missing service, then a failure without a
        // D-Bus error, told as a missing bus, then a service that does not answer properly.
        if (no_service(error.e))
            return std::string("aucun service de notifications (") + kService +
                   ") sur le bus de session" +
                   (spawn_failed(error.e) ? " : le bus n'a pas pu en lancer un" : "");
        if (!sd_bus_error_is_set(&error.e)) return no_bus();
        return "le service de notifications (" + std::string(kService) + ") ne répond pas (" +
               why(r, error.e) + ")";
    }
    char** caps = nullptr;
    bool markup = false;
    // The array and each of its strings belong to the caller. If they cannot be read, markup stays
    // false and bodies go out unescaped.
    if (sd_bus_message_read_strv(reply.m, &caps) >= 0 && caps != nullptr) {
        // Goes on after a match, since each string still has to be freed.
        for (char** c = caps; *c != nullptr; ++c) {
            markup = markup || std::strcmp(*c, "body-markup") == 0;
            std::free(*c);
        }
        std::free(caps);
    }
    return std::make_unique<SdBusNotifications>(std::move(bus), markup);
}

}  // namespace
}  // namespace qv

// The "C" linkage keeps the name unmangled and makes the const object external; with default
// visibility it can be looked up by kNotificationBusEntry, which must stay the same text as this
// name.
extern "C"
    [[gnu::visibility("default")]] const qv::NotificationBusModule qv_notification_bus{qv::connect};
