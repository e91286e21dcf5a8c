#pragma once
// Intrusive reference counting. Objects start with one reference; create() functions hand that
// reference to the current autorelease pool, which drops it when the frame ends. A parent, a
// container or a RefPtr that wants to keep an object retains it.

#include <concepts>
#include <cstddef>
#include <vector>

namespace stage {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands one reference to the current autorelease pool. Returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned int _referenceCount = 1;
};

// Objects whose release is deferred to the end of the frame. Pools nest: the innermost pushed
// pool receives autoreleased objects. The engine keeps one pool for the main loop and drains it
// once a frame.
class AutoreleasePool {
public:
    AutoreleasePool();   // pushes itself as the current pool
    ~AutoreleasePool();  // drains, then pops itself
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every object added so far. Objects autoreleased while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

    // The innermost pool; a process-wide pool is created on first use.
    static AutoreleasePool& current();

private:
    std::vector<Ref*> _objects;
    bool _draining = false;
};

// Allocates T with the given arguments, calls init() when T has one that returns bool, and
// autoreleases the result. Returns nullptr when init() fails.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args)
{
    T* object = new T(static_cast<Args&&>(args)...);
    if constexpr (requires(T& t) { { t.init() } -> std::same_as<bool>; }) {
        if (!object->init()) {
            object->release();
            return nullptr;
        }
    }
    object->autorelease();
    return object;
}

// Allocates T, runs `init` on it (any of its init forms, in a lambda taking T&) and autoreleases
// the result. Returns nullptr when `init` answers false.
template <class T, class Init>
T* makeAutoreleasedWith(Init&& init)
{
    T* object = new T();
    if (!init(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace stage
