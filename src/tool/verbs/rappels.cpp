// rappels: a desktop notification for each event of the critical window,
// once a day.
#include <climits>
#include <cstdlib>

#include "config/user_config.h"
#include "files/file_replacement.h"
#include "files/posix_file.h"
#include "store/save_failure.h"
#include "text/system_reason.h"
#include "tool/events/occurrences.h"
#include "tool/reminders/notification_bus.h"
#include "tool/reminders/reminder_state.h"
#include "tool/reminders/sent_reminders.h"
#include "tool/tool_errors.h"
#include "tool/verbs/verbs.h"

namespace qv {
namespace {

// Gives one spelling to a folder that can be reached by several, such as a relative path or a
// link, before it goes into the notices. When realpath fails the folder is used as it was given.
std::string full_path(const std::string& folder) {
    char buf[PATH_MAX];
    return ::realpath(folder.c_str(), buf) != nullptr ? std::string(buf) : folder;
}

// An empty folder must stop the run here: joined with "/rappels" it would name a file at the root
// of the file system.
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

// Works on a copy of the settings, so that windows given on the command line hold for this run
// alone and never reach the diary. A notice whose key is already in sent is left out; the others
// keep the order of critical_occurrences.
std::vector<ReminderNotice> due_notices(const ToolOptions& o, const VerbDiary& d,
                                        const CivilDate& today,
                                        const std::set<std::uint64_t>& sent) {
    Settings settings = d.settings;
    if (o.days_ahead) settings.days_ahead = static_cast<std::int16_t>(*o.days_ahead);
    if (o.days_overdue) settings.days_overdue = static_cast<std::int16_t>(*o.days_overdue);
    const std::string diary = full_path(o.folder);
    std::vector<ReminderNotice> due;
    for (const Occurrence& event : critical_occurrences(d.table, settings, today)) {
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

// What the service took is noted even when a later one failed.
void note_sent(const std::string& state_path, const SentReminders& sent) {
    const std::string text = format_sent_reminders(sent);
    SaveStep step = SaveStep::none;
    if (const int err = replace_file(
            state_path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            {}, &step))
        throw Failure{"écriture de l'état des rappels impossible, " +
                      replace_failure_text(state_path, err, step) +
                      " ; les rappels envoyés pourraient revenir aujourd'hui"};
}

// The trial comes first and returns before any folder is made or lock taken, so it leaves no
// trace. A real run makes the folder, locks it, reads the state, sends, then notes what was sent.
int send_due(const ToolOptions& o, const VerbDiary& d, ToolStreams& io) {
    // Under the time a stuck run of the bus could take, over a run that sends.
    constexpr std::chrono::seconds kLockPatience{10};
    const CivilDate today = today_of(o);
    const std::string folder = state_folder();
    const std::string state_path = folder + "/rappels";
    if (o.dry_run) {
        show_trial(
            due_notices(o, d, today, parse_sent_reminders(read_reminder_state(state_path), today)),
            io.out);
        return 0;
    }
    make_folders(folder);
    // Two runs at once (the login's and the timer's) would both send.
    const InstanceLock lock = lock_reminder_state(folder, kLockPatience);
    // Read only once the lock is held: a run that waited here must see the keys the earlier one
    // noted, or it would send the same reminders again.
    SentReminders sent{today, parse_sent_reminders(read_reminder_state(state_path), today)};
    const std::vector<ReminderNotice> due = due_notices(o, d, today, sent.keys);
    // Leaves before connecting, so a day with nothing to send succeeds even where no notification
    // service answers.
    if (due.empty()) return 0;
    ConnectedBus connected = connect_notification_bus();
    if (const std::string* refused = std::get_if<std::string>(&connected))
        throw Failure{*refused + " ; aucun rappel envoyé"};
    NotificationBus& bus = *std::get<std::unique_ptr<NotificationBus>>(connected);

    std::optional<std::string> failed;
    // A key is added only after its notice was taken, and the first refusal ends the loop. With
    // three due and the second refused, the first is noted and the other two stay due for the next
    // run.
    for (const ReminderNotice& n : due) {
        failed = bus.send(n);
        if (failed) break;
        sent.keys.insert(n.key);
    }
    // Must come before the throw below, which would otherwise lose the keys of the notices already
    // sent.
    note_sent(state_path, sent);
    if (failed) throw Failure{"notification refusée par le service (" + *failed + ")"};
    return 0;
}

}  // namespace

// The work keeps a reference to o, which must therefore live until the work has run.
VerbWork send_reminders(const ToolOptions& o, ToolStreams&) {
    return [&o](VerbDiary& d, ToolStreams& io) { return send_due(o, d, io); };
}

}  // namespace qv
