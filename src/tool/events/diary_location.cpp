/*
 * Notes each configuration problem on `err` before testing for one that stops the command, so the
 * notes appear even when a Failure follows.
 */
#include "tool/events/diary_location.h"

#include "store/pair_location.h"
#include "tool/tool_errors.h"
#include "tool/tool_notes.h"

namespace qv {

std::string diary_folder(PairNeeded pair, std::ostream& err) {
    const PairLocation location = locate_pair();
    for (const std::string& p : location.problems) note(err, p);
    if (const std::string problem = location_problem(location, pair == PairNeeded::yes);
        !problem.empty())
        throw Failure{problem};
    return location.folder;
}

}  // namespace qv
