// What the companion tells on standard error besides its failures.
#pragma once

#include <iosfwd>
#include <string>

namespace qv {

// "quovarin-outil : note : …": what was changed, left out or kept.
void note(std::ostream& err, const std::string& what);

}  // namespace qv
