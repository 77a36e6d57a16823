#include "tool/run_tool.h"

#include <cerrno>
#include <new>
#include <ostream>

#include "store/system_reason.h"
#include "tool/command_line.h"
#include "tool/events/diary_files.h"
#include "tool/help_text.h"
#include "tool/output/printable.h"
#include "tool/verb_table.h"

namespace qv {
namespace {

constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

int bad_usage(const UsageError& e, ToolStreams& io) {
    io.err << "quovarin-outil : " << printable(e.what) << "\nEssayez « quovarin-outil --help ».\n";
    return kBadUsage;
}

int run_command(const std::variant<ToolOptions, HelpAsked, VersionAsked, UsageError>& parsed,
                ToolStreams& io) {
    if (const HelpAsked* h = std::get_if<HelpAsked>(&parsed)) {
        io.out << (h->verb.empty() ? tool_help() : verb_help(*verb_named(h->verb)));
        return 0;
    }
    if (std::holds_alternative<VersionAsked>(parsed)) {
        io.out << kToolVersion;
        return 0;
    }
    if (const UsageError* e = std::get_if<UsageError>(&parsed)) return bad_usage(*e, io);
    const ToolOptions& o = std::get<ToolOptions>(parsed);
    try {
        return verb_named(o.verb)->run(o, io);
    } catch (const UsageError& e) {
        return bad_usage(e, io);
    }
}

}  // namespace

int run_tool(const std::vector<std::string>& args, ToolStreams io) {
    int status = kFailure;
    try {
        status = run_command(parse_tool_options(args), io);
        // What could not be written is a failure, not a success: a cron job or
        // a script must learn that the agenda never reached its reader.
        io.out.flush();
        if (!io.out) {
            const int err = errno;
            throw Failure{std::string("écriture sur la sortie standard impossible") +
                          (err ? " : " + write_reason(err) : std::string())};
        }
    } catch (const Failure& f) {
        io.err << "quovarin-outil : " << printable(f.what) << "\n";
        status = kFailure;
    } catch (const std::bad_alloc&) {
        io.err << "quovarin-outil : mémoire insuffisante\n";
        status = kFailure;
    }
    return status;
}

}  // namespace qv
