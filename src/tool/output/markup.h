// Text put inside markup: an HTML page, or a notification body that the
// desktop reads as its small subset of it.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// "&", "<", ">" and '"' as entities, so that no text can open a tag or end an
// attribute.
std::string markup_escaped(std::string_view text);

}  // namespace qv
