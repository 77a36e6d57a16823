/*
 * Sends a notification for each critical event not yet announced today and notes its key in the
 * state file. The keys read from that file filter the events of the diary, and each notice the bus
 * accepts adds its own key to the set. The lock is held from before the file is read until after
 * it is replaced, so two runs cannot work from the same old set. A trial run takes the same path
 * up to the list of notices, then only prints it.
 */
#include "tool/reminders/send_reminders.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/user_config.h"
#include "files/file_replacement.h"
#include "files/posix_file.h"
#include "store/instance_lock.h"
#include "store/save_failure.h"
#include "text/system_reason.h"
#include "tool/events/diary_files.h"
#include "tool/events/occurrences.h"
#include "tool/reminders/notification_bus.h"
#include "tool/reminders/sent_reminders.h"

namespace qv {
namespace {

std::string full_path(const std::string& folder) {
    char buf[PATH_MAX];
    return ::realpath(folder.c_str(), buf) != nullptr ? std::string(buf) : folder;
}

// A file that cannot be opened gives empty text, so a first run needs no case of its own.
std::string read_all(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string state_folder() {
    std::string folder = user_state_folder();
    if (folder.empty())
        throw Failure{"ni XDG_STATE_HOME ni HOME ne donnent de dossier où noter les rappels"};
    return folder;
}

// The state folder and its missing parents, private to the user.
void make_folders(const std::string& folder) {
    if (const int err = make_private_folders(folder))
        throw Failure{"impossible de créer le dossier " + quoted(folder) +
                      " où noter les rappels : " + system_reason(err)};
}

std::vector<ReminderNotice> due_notices(const ToolOptions& o, const CivilDate& today,
                                        const std::set<std::uint64_t>& sent) {
    Loaded l = load(o.folder, false);
    // A window given on the command line replaces the diary's own for this run.
    if (o.days_ahead) l.settings.days_ahead = static_cast<std::int16_t>(*o.days_ahead);
    if (o.days_overdue) l.settings.days_overdue = static_cast<std::int16_t>(*o.days_overdue);
    // The key is made from this path: resolving links and relative parts gives one diary the same
    // keys however its folder was named.
    const std::string diary = full_path(o.folder);
    std::vector<ReminderNotice> due;
    for (const Occurrence& event : critical_occurrences(*l.table, l.settings, today)) {
        ReminderNotice n = reminder_notice(event, diary);
        if (!sent.contains(n.key)) due.push_back(std::move(n));
    }
    return due;
}

void show_trial(const std::vector<ReminderNotice>& due, std::ostream& out) {
    out << "Essai : " << due.size() << " rappel(s) seraient envoyés ; rien n'est envoyé ni noté.\n";
    for (const ReminderNotice& n : due)
        out << (n.critical ? "critique : " : "normal   : ") << n.summary << " — " << n.body << "\n";
}

}  // namespace

int send_reminders(const ToolOptions& o, ToolStreams& io) {
    const CivilDate today = today_of(o);
    const std::string folder = state_folder();
    const std::string state_path = folder + "/rappels";
    // Handled before the folder is made and the lock taken, so a trial leaves nothing behind on
    // disk.
    if (o.dry_run) {
        show_trial(due_notices(o, today, parse_sent_reminders(read_all(state_path), today)),
                   io.out);
        return 0;
    }
    // The lock is taken on this folder, so the folder must come first.
    make_folders(folder);
    // Two runs at once (the login's and the timer's) would both send.
    const auto lock = InstanceLock::acquire(folder);
    if (!lock) return 0;  // the other run sends them
    // Read only once the lock is held, to see what a run that just ended has noted.
    SentReminders sent{today, parse_sent_reminders(read_all(state_path), today)};
    const std::vector<ReminderNotice> due = due_notices(o, today, sent.keys);
    // With nothing to send, the bus is not even contacted and the state stays as it was.
    if (due.empty()) return 0;
    ConnectedBus connected = connect_notification_bus();
    if (const std::string* refused = std::get_if<std::string>(&connected))
        throw Failure{*refused + " ; aucun rappel envoyé"};
    NotificationBus& bus = *std::get<std::unique_ptr<NotificationBus>>(connected);

    std::optional<std::string> failed;
    for (const ReminderNotice& n : due) {
        failed = bus.send(n);
        if (failed) break;
        // Noted only after the bus accepted it: a refused notice and those behind it stay due for
        // the next run.
        sent.keys.insert(n.key);
    }
    // What the server took is noted even when a later one failed.
    const std::string text = format_sent_reminders(sent);
    SaveStep step = SaveStep::none;
    if (const int err = replace_file(
            state_path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            {}, &step))
        throw Failure{"écriture de l'état des rappels impossible, " +
                      replace_failure_text(state_path, err, step) +
                      " ; les rappels envoyés pourraient revenir aujourd'hui"};
    if (failed) throw Failure{"notification refusée par le service (" + *failed + ")"};
    return 0;
}

}  // namespace qv
