#include "core/Ref.h"

#include <algorithm>
#include <cassert>

namespace stage {

namespace {
std::vector<AutoreleasePool*>& poolStack()
{
    // Never destroyed: it must outlive every pool, and it keeps the process-wide pool reachable
    // at exit (a leak checker counts the pool as lost once a destroyed stack forgot it).
    static auto* stack = new std::vector<AutoreleasePool*>();
    return *stack;
}
}  // namespace

Ref::~Ref() = default;

void Ref::retain()
{
    assert(_referenceCount > 0 && "retain of a destroyed object");
    ++_referenceCount;
}

void Ref::release()
{
    assert(_referenceCount > 0 && "release of a destroyed object");
    if (--_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().addObject(this);
    return this;
}

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool()
{
    drain();
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::drain()
{
    if (_draining)
        return;
    _draining = true;
    std::vector<Ref*> objects;
    objects.swap(_objects);
    for (Ref* object : objects)
        object->release();
    _draining = false;
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

AutoreleasePool& AutoreleasePool::current()
{
    auto& stack = poolStack();
    if (stack.empty()) {
        // The process-wide pool lives until exit and is never destroyed, like the engine's singletons.
        static AutoreleasePool* processPool = new AutoreleasePool();
        (void)processPool;
    }
    return *stack.back();
}

}  // namespace stage
