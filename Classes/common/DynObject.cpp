#include "DynObject.h"

#include <map>

namespace {

// Made on the first registration, which may come from any object file's static initialisation,
// and never freed, so lookups stay valid during teardown.
std::map<std::string, DynClassInfo>& registry()
{
    static auto* entries = new std::map<std::string, DynClassInfo>();
    return *entries;
}

}  // namespace

DynClassInfo::DynClassInfo(std::string className, DynCreator creator)
    : _className(std::move(className)), _creator(creator)
{
    DynObject::Register(*this);
}

// The mix-in itself is known by name but cannot be made.
const DynClassInfo DynObject::_classInfo("DynObject", nullptr);

void DynObject::Register(const DynClassInfo& info) { registry().try_emplace(info.getClassName(), info); }

DynObject* DynObject::createDynObject(const std::string& name)
{
    const auto& entries = registry();
    const auto it = entries.find(name);
    if (it == entries.end() || !it->second.getCreator())
        return nullptr;
    return it->second.getCreator()();
}
