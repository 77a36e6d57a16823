// What cairo cannot write into a PDF, added once it has made the file: the
// notes a viewer shows on hover over a crowded day, and the document's
// language. They go in an incremental update, the standard way to change a
// PDF without rewriting it: cairo's bytes stay as they are, followed by the
// new and changed objects and their cross-reference section.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct PdfNote {
    int page = 0;                           // from 0
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points, from the page's bottom left
    std::string text;                       // UTF-8
};

// The document with each note as a text annotation on its page, /Lang (fr)
// in its catalogue and, when cairo wrote a structure, the mark of a tagged
// document; the same bytes for the same input. A Failure
// when the document is not one of cairo's, with its classic cross-reference
// table.
std::string with_notes(const std::string& pdf, const std::vector<PdfNote>& notes);

}  // namespace qv
