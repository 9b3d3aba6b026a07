// Type names of the managed-state registry.
#include "shell/state_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace tolvane::shell {

// Gets the readable name from abi::__cxa_demangle and copies it before freeing the malloc'd
// buffer; a nonzero status or null result returns type.name() unchanged.
std::string type_name_of(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr) return type.name();
    std::string name(demangled);
    std::free(demangled);
    return name;
}

}  // namespace tolvane::shell
