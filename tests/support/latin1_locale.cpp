#include "support/latin1_locale.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/temp_folder.h"

namespace qv::test {

std::optional<std::string> latin1_locpath() {
    // Made once per test program, removed at its end.
    static const auto made = []() -> std::shared_ptr<TempFolder> {
        auto folder = std::make_shared<TempFolder>();
        const std::string command = "localedef -f ISO-8859-1 -i fr_FR '" +
                                    folder->file(kLatin1Locale) + "' >/dev/null 2>&1";
        // localedef warns (status 1) about some Latin-1 locales yet makes them.
        [[maybe_unused]] const int status = std::system(command.c_str());
        if (!std::filesystem::exists(folder->file(kLatin1Locale))) return nullptr;
        return folder;
    }();
    if (!made) return std::nullopt;
    return made->path();
}

}  // namespace qv::test
