/*
 * Writes results and notes to streams the caller passes in; the text stream is checked for
 * failure, the note stream is not.
 */
#include "tool/tool_output.h"

#include <ostream>

#include "tool/diary_files.h"

namespace qv {

void print(std::ostream& out, const std::string& text) {
    out << text;
    out.flush();
    if (!out) throw Failure{"écriture sur la sortie standard impossible"};
}

void note(std::ostream& err, const std::string& what) {
    err << "quovarin-outil : note : " << what << "\n";
}

}  // namespace qv
