/*
 * Carries a parsed command line through to an exit status. run_tool parses the arguments and,
 * where the terminal is not UTF-8, puts converting streams in front of the real ones; run_parsed
 * then runs the command, flushes its output and turns a Failure or a lack of memory into a message
 * and a status. The committed flag goes down by reference to the verb and comes back to decide how
 * a failed write of the output is treated.
 */
#include "tool/run_tool.h"

#include <cerrno>
#include <new>
#include <ostream>

#include "text/system_reason.h"
#include "tool/command_line.h"
#include "tool/events/diary_location.h"
#include "tool/help_text.h"
#include "tool/locale_text.h"
#include "tool/printable.h"
#include "tool/tool_errors.h"
#include "tool/tool_notes.h"
#include "tool/verb_run.h"
#include "tool/verb_table.h"

namespace qv {
namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

// The hint names the verb's own help when the verb is known: for "rappels" it reads
// "quovarin-outil rappels --help".
int bad_usage(const UsageError& e, ToolStreams& io) {
    const std::string help = e.verb.empty() ? "--help" : e.verb + " --help";
    io.err << "quovarin-outil : " << printable(e.what) << "\nEssayez « quovarin-outil " << help
           << " ».\n";
    return kBadUsage;
}

using ParsedCommand = std::variant<ToolOptions, HelpAsked, VersionAsked, UsageError>;

int run_command(const ParsedCommand& parsed, ToolStreams& io, bool& committed) {
    if (const HelpAsked* h = std::get_if<HelpAsked>(&parsed)) {
        io.out << (h->verb.empty() ? tool_help() : verb_help(*verb_named(h->verb)));
        return 0;
    }
    if (std::holds_alternative<VersionAsked>(parsed)) {
        io.out << kToolVersion;
        return 0;
    }
    if (const UsageError* e = std::get_if<UsageError>(&parsed)) return bad_usage(*e, io);
    // A copy, because the folder may still be filled in below.
    ToolOptions o = std::get<ToolOptions>(parsed);
    for (const std::string& n : o.date_notes) note(io.err, n);
    const VerbEntry& verb = *verb_named(o.verb);
    if (!o.folder_given)
        o.folder = diary_folder(
            verb.access == DiaryAccess::create ? PairNeeded::no : PairNeeded::yes, io.err);
    // A verb can find a usage error of its own while running; it is answered like one from the
    // parser, with the verb's name added for the hint.
    try {
        return run_verb(verb, o, io, committed);
    } catch (const UsageError& e) {
        return bad_usage({e.what, o.verb}, io);
    }
}

// What could not be written is a failure, not a success: a cron job or a
// script must learn that the agenda never reached its reader. Once the
// change is saved, though, a failure would invite a retry that makes it twice.
void flush_output(std::ostream& out, std::ostream& err, bool committed) {
    out.flush();
    if (out) return;
    // Saved before the message is built, since later calls may change errno; zero leaves the
    // reason out.
    const int error = errno;
    const std::string what = std::string("écriture sur la sortie standard impossible") +
                             (error ? " : " + write_reason(error) : std::string());
    if (!committed) throw Failure{what};
    note(err, "attention : " + what + " ; le changement est enregistré");
}

int run_parsed(const ParsedCommand& parsed, ToolStreams io) {
    int status = kFailure;
    bool committed = false;
    try {
        status = run_command(parsed, io, committed);
        // Inside the try, so that output that could not be written replaces the verb's success
        // status.
        flush_output(io.out, io.err, committed);
    } catch (const Failure& f) {
        io.err << "quovarin-outil : " << printable(f.what) << "\n";
        status = f.status;
    } catch (const std::bad_alloc&) {
        io.err << "quovarin-outil : mémoire insuffisante\n";
        status = kFailure;
    }
    return status;
}

}  // namespace

int run_tool(const std::vector<std::string>& args, ToolStreams io) {
    ParsedCommand parsed = parse_tool_options(args);
    if (io.charset.utf8()) return run_parsed(parsed, io);
    LocaleStream out(io.out, io.charset), err(io.err, io.charset);
    if (auto* o = std::get_if<ToolOptions>(&parsed)) {
        texts_from_locale(*o, io.charset);
        if (writes_utf8_output(*o)) out.pass_utf8();
    }
    const int status = run_parsed(parsed, {io.in, out, err, io.out_is_terminal, io.charset});
    // run_parsed flushes only the output stream, so messages still held by this wrapper are pushed
    // out here.
    err.flush();
    return status;
}

}  // namespace qv
