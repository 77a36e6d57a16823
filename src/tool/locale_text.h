// The companion under a locale whose character set is not UTF-8: the event
// texts of its arguments are read in that set, its messages and listings are
// written in it. File names pass as they are, and the machine forms
// (iCalendar, CSV, JSON) stay UTF-8, as their readers expect.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

#include "text/locale_charset.h"
#include "tool/tool_options.h"

namespace qv {

// Writes into `target` what it is given in UTF-8, in the locale's set.
class LocaleStream : public std::ostream {
  public:
    LocaleStream(std::ostream& target, const LocaleCharset& set);
    // From now on bytes pass as they are.
    void pass_utf8() { buffer_.converting = false; }

  private:
    struct Buffer : std::streambuf {
        Buffer(std::ostream& out, const LocaleCharset& charset) : target(out), set(charset) {}
        int_type overflow(int_type ch) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;
        // Writes what is pending; an unfinished UTF-8 sequence at its end waits
        // for the rest unless `all`.
        bool emit(bool all);

        std::ostream& target;
        const LocaleCharset set;  // a copy: the stream may outlive what it was given
        bool converting = true;
        std::string pending;
    };
    Buffer buffer_;
};

// The event texts of the command line (the operands of ajouter and chercher,
// --texte), from the locale's set to UTF-8.
void texts_from_locale(ToolOptions& o, const LocaleCharset& set);

// Whether the command writes a machine form on standard output.
bool writes_utf8_output(const ToolOptions& o);

}  // namespace qv
