#include "tool/output/tool_output.h"

#include <cstdlib>
#include <ostream>

#include "text/system_reason.h"
#include "tool/output/output_file.h"
#include "tool/tool_errors.h"

namespace qv {

bool no_colour_asked() {
    // https://no-color.org: any value but the empty one turns colours off.
    const char* no_color = std::getenv("NO_COLOR");
    return no_color && *no_color;
}

bool colour_wanted(const ToolStreams& io) {
    return io.out_is_terminal && !no_colour_asked();
}

void write_output(const std::string& path, const std::string& content, ToolStreams& io) {
    if (path.empty()) {
        io.out << content;  // its errors are seen when the command ends
        return;
    }
    if (const int err = write_output_file(path, content))
        throw Failure{"écriture de " + quoted(path) + " impossible : " + write_reason(err) +
                      " ; le fichier n'a pas changé"};
}

}  // namespace qv
