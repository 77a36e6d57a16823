// The streams a companion's command reads and writes.
#pragma once

#include <iosfwd>

#include "text/locale_charset.h"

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

}  // namespace qv
