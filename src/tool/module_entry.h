// The parts that need large libraries, the PDF printer (cairo, pango) and the
// session bus (sd-bus), are modules of their own, loaded only by the verbs
// that use them: no other verb loads those libraries.
#pragma once

#include <string>

namespace qv {

// The entry named `symbol` of the module `file`, taken from the program's
// folder of modules: lib/quovarines/modules under the prefix it is installed
// in (/usr/bin/quovarin-outil, /usr/lib/quovarines/modules), else in its
// build folder.
// nullptr, and the reason in `why`, when either cannot be had. The module
// stays loaded.
const void* module_entry(const char* file, const char* symbol, std::string& why);

}  // namespace qv
