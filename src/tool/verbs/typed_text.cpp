/*
 * Converts typed text to code page 437 first and cuts it second, so that the width is counted in
 * one-byte characters; both notes quote the text after the cut, turned back into UTF-8.
 */
#include "tool/verbs/typed_text.h"

#include "store/event_record.h"
#include "text/closest_text.h"
#include "text/cp437.h"
#include "tool/events/import_text.h"
#include "tool/tool_errors.h"
#include "tool/tool_notes.h"

namespace qv {

std::string typed_event_text(const std::string& typed, std::ostream& err) {
    bool replaced = false, cut = false;
    std::string fitted = fit_event_text(to_cp437_closest(typed, replaced), cut);
    if (replaced)
        note(err,
             "caractères remplacés par ceux que quovarin connaît : " + quoted(to_utf8(fitted)));
    if (cut)
        note(err, "texte coupé à " + std::to_string(kTextWidth) +
                      " caractères : " + quoted(to_utf8(fitted)));
    return fitted;
}

}  // namespace qv
