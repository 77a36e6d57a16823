// What the companion's commands print.
#pragma once

#include <iosfwd>
#include <string>

namespace qv {

// Writes and flushes; a Failure when the output cannot take it (a full disk,
// a closed pipe), so that a script never takes a cut listing for a whole one.
void print(std::ostream& out, const std::string& text);

// "quovarin-outil : note : …" on standard error: what was changed or left out.
void note(std::ostream& err, const std::string& what);

}  // namespace qv
