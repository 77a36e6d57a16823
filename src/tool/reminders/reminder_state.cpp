/*
 * Gives a reminders run its lock on the state folder, polled until it is free or patience runs
 * out, and a size-bounded read of the state file. Each refusal is thrown as a Failure whose text
 * ends by saying that no reminder was sent, so both calls belong before the first sending.
 */
#include "tool/reminders/reminder_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "files/posix_file.h"
#include "text/system_reason.h"
#include "tool/tool_errors.h"

namespace qv {
namespace {

const std::string kNoneSent = " ; aucun rappel envoyé";

Failure state_failure(const std::string& path, const std::string& why) {
    return {"état des rappels " + quoted(path) + " : " + why + kNoneSent};
}

}  // namespace

InstanceLock lock_reminder_state(const std::string& folder, std::chrono::milliseconds patience) {
    constexpr std::chrono::milliseconds kPause{100};
    // One attempt is made even with no patience. With 250 ms, the tries come after 0, 100, 200 and
    // 300 ms of pauses, and the last one gives up.
    for (std::chrono::milliseconds waited{0};; waited += kPause) {
        LockRefusal refusal;
        if (auto lock = InstanceLock::acquire(folder, refusal)) return std::move(*lock);
        // Only a lock held elsewhere is waited for; any other refusal ends the wait at once.
        if (!refusal.busy())
            throw Failure{"verrou du dossier " + quoted(folder) +
                          " impossible : " + system_reason(refusal.error) + kNoneSent};
        if (waited >= patience)
            throw Failure{
                "un autre envoi des rappels tient le dossier " + quoted(folder) +
                " depuis plus de " +
                std::to_string(std::chrono::ceil<std::chrono::seconds>(patience).count()) + " s" +
                kNoneSent};
        std::this_thread::sleep_for(kPause);
    }
}

std::string read_reminder_state(const std::string& path) {
    // Not blocking on a pipe's writer: what is no regular file is refused below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        // No file yet is a state with nothing sent, not a failure.
        if (errno == ENOENT) return "";
        throw state_failure(path, read_reason(errno));
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) throw state_failure(path, read_reason(errno));
    if (!S_ISREG(st.st_mode))
        throw state_failure(path, "pas un fichier ordinaire (tube, périphérique ou dossier)");
    if (st.st_size > kMaxReminderStateBytes)
        throw state_failure(path,
                            "plus de 256 Kio : ce n'est pas l'état que rappels écrit, effacez-le");
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    const long got = read_full(fd.get(), reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    if (got < 0) throw state_failure(path, read_reason(errno));
    // The file may have shrunk since fstat; without this cut the text would end in zero bytes.
    text.resize(static_cast<std::size_t>(got));
    return text;
}

}  // namespace qv
