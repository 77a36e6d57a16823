/*
 * Puts the program's prefix before a message, which goes through printable first.
 */
#include "tool/tool_notes.h"

#include <ostream>

#include "tool/printable.h"

namespace qv {

void note(std::ostream& err, const std::string& what) {
    err << "quovarin-outil : note : " << printable(what) << "\n";
}

}  // namespace qv
