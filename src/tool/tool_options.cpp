#include "tool/tool_options.h"

#include <ctime>

namespace qv {

CivilDate today_of(const ToolOptions& o) {
    if (o.today) return *o.today;
    // The system date, local time.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

}  // namespace qv
