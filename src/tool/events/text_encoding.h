// Files other programs wrote, brought to UTF-8 before they are read.
#pragma once

#include <string>
#include <string_view>

namespace qv {

enum class SourceEncoding { utf8, windows1252, utf16le, utf16be };

struct DecodedText {
    std::string utf8;
    SourceEncoding encoding = SourceEncoding::utf8;
};

// UTF-16 is known by its byte-order mark (which is dropped, as UTF-8's is).
// Otherwise the text is UTF-8, and when any byte is not part of valid UTF-8
// the whole text is read as Windows-1252, as French Excel writes it. A
// character split by an iCalendar fold (a line end, then a blank or a tab)
// is valid UTF-8: the reading of the lines joins it again.
DecodedText to_utf8_text(std::string_view bytes);

}  // namespace qv
