// The streams a companion's command reads and writes.
#pragma once

#include <iosfwd>

namespace qv {

struct ToolStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool out_is_terminal = false;  // colours only then
};

}  // namespace qv
