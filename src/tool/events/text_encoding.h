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

// UTF-16 is known by its byte-order mark (which is dropped). Otherwise the
// text is UTF-8, and when any byte is not part of valid UTF-8 the whole text
// is read as Windows-1252, as French Excel writes it.
DecodedText to_utf8_text(std::string_view bytes);

}  // namespace qv
