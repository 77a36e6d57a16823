#include "tool/output/tool_output.h"

#include <cstdlib>
#include <ostream>

#include "tool/output/printable.h"

namespace qv {

bool colour_wanted(const ToolStreams& io) {
    // https://no-color.org: any value but the empty one turns colours off.
    const char* no_color = std::getenv("NO_COLOR");
    return io.out_is_terminal && !(no_color && *no_color);
}

void note(std::ostream& err, const std::string& what) {
    err << "quovarin-outil : note : " << printable(what) << "\n";
}

}  // namespace qv
