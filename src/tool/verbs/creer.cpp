// creer: a new empty pair, the one the full screen writes on its first run.
#include <ostream>

#include "store/files.h"
#include "tool/tool_errors.h"
#include "tool/verbs/verbs.h"

namespace qv {

VerbWork create_diary(const ToolOptions&, ToolStreams&) {
    return [](VerbDiary& d, ToolStreams& io) {
        d.changed = true;
        io.out << "Journal créé dans le dossier " << quoted(d.folder) << " : " << kDataFileName
               << " et " << kIndexFileName << "\n";
        return 0;
    };
}

}  // namespace qv
