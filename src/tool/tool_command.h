// quovarin-outil from its command line to its exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "store/locale_charset.h"

namespace qv {

struct ToolStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool out_is_terminal = false;  // colours only then
    // The locale's, in which the command line's texts come and the messages
    // and listings go.
    LocaleCharset charset = {};
};

// 0 on success, 1 on a failure (a message on err), 2 on bad usage, 3 when a
// sync kept both versions of events changed on both sides.
int run_tool(const std::vector<std::string>& args, ToolStreams io);

}  // namespace qv
