#include "layout/LayoutNodeFactory.h"

#include "armature/ArmatureLayoutKind.h"
#include "scene/Node.h"

namespace stage {

LayoutReadContext::LayoutReadContext(std::string file, const LayoutReadContext* outer)
    : _file(std::move(file)), _outer(outer), _depth(outer ? outer->_depth + 1 : 0)
{
}

bool LayoutReadContext::isReading(const std::string& fullPath) const
{
    for (const LayoutReadContext* context = this; context; context = context->_outer)
        if (context->_file == fullPath)
            return true;
    return false;
}

LayoutNodeFactory& LayoutNodeFactory::getInstance()
{
    static LayoutNodeFactory factory;
    return factory;
}

LayoutNodeFactory::LayoutNodeFactory()
{
    registerSceneNodeKinds(*this);
    registerWidgetNodeKinds(*this);
    registerArmatureNodeKind(*this);
}

void LayoutNodeFactory::registerKind(const std::string& kind, LayoutNodeCreator creator, LayoutChildAdder adder)
{
    if (creator)
        _kinds[kind] = {std::move(creator), std::move(adder)};
}

void LayoutNodeFactory::unregisterKind(const std::string& kind) { _kinds.erase(kind); }

bool LayoutNodeFactory::isRegistered(const std::string& kind) const { return _kinds.count(kind) != 0; }

std::vector<std::string> LayoutNodeFactory::getKinds() const
{
    std::vector<std::string> kinds;
    for (const auto& entry : _kinds)
        kinds.push_back(entry.first);
    return kinds;
}

Node* LayoutNodeFactory::create(const std::string& kind, const Value& description, LayoutReadContext& context) const
{
    auto it = _kinds.find(kind);
    return it == _kinds.end() ? nullptr : it->second.creator(description, context);
}

void LayoutNodeFactory::addChild(const std::string& kind, Node* parent, Node* child) const
{
    auto it = _kinds.find(kind);
    if (it != _kinds.end() && it->second.adder)
        it->second.adder(parent, child);
    else
        parent->addChild(child, child->getLocalZOrder());
}

}  // namespace stage
