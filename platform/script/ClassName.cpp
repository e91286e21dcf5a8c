/*
 * Turns the run-time type of a node into readable text by demangling its C++ type name, then
 * either cuts the namespaces off or tests for the engine's namespace.
 */
#include "script/ClassName.h"

#include "scene/Node.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace festoria::script {

namespace {

std::string demangled(const char* mangled)
{
    int status = 0;
    // The demangler returns a buffer from malloc, so the pointer must release it with std::free
    // and not delete.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

std::string classNameOf(const stage::Node& node)
{
    const std::string name = demangled(typeid(node).name());
    // The last "::" decides: in "game::HomeLayer" it is at 4, so the text from 6 on, "HomeLayer",
    // is returned.
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

bool isEngineClass(const stage::Node& node) { return demangled(typeid(node).name()).starts_with("stage::"); }

}  // namespace festoria::script
