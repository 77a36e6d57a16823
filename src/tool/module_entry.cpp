#include "tool/module_entry.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace qv {
namespace {

std::string program_folder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return "";
    const std::string program(path, static_cast<std::size_t>(n));
    return program.substr(0, program.rfind('/'));
}

// The first place that holds the module, or "" when none does.
std::string module_path(const char* file) {
    const std::string folder = program_folder();
    if (folder.empty()) return "";
    for (const char* up : {"/../", "/"}) {
        std::string path = folder + up + QV_MODULE_DIR + "/" + file;
        if (::access(path.c_str(), F_OK) == 0) return path;
    }
    return "";
}

std::string loader_error() {
    const char* text = ::dlerror();
    return text != nullptr ? text : "raison inconnue";
}

}  // namespace

const void* module_entry(const char* file, const char* symbol, std::string& why) {
    const std::string path = module_path(file);
    if (path.empty()) {
        why = std::string(file) + " absent";
        return nullptr;
    }
    // What a module hands out lives as long as the program: it is never closed.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        why = loader_error();
        return nullptr;
    }
    const void* entry = ::dlsym(module, symbol);
    if (entry == nullptr) why = loader_error();
    return entry;
}

}  // namespace qv
