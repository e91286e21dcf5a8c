/*
 * Assignment stores the new pointer before it releases the old one, so a destructor that runs
 * during the release and reads this RefPtr finds the new value. Building from a raw pointer adds a
 * reference and does not adopt the one a new object starts with. Copies add a reference too, while
 * moves hand theirs over and leave the count alone.
 */
#pragma once
// An owning pointer to a Ref: retains what it holds, releases it when reset or destroyed.

#include <cstddef>
#include <utility>

namespace stage {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _ptr(object) { if (_ptr) _ptr->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other._ptr) {}
    RefPtr(RefPtr&& other) noexcept : _ptr(std::exchange(other._ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { if (_ptr) _ptr->release(); }

    RefPtr& operator=(const RefPtr& other) { reset(other._ptr); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(_ptr, std::exchange(other._ptr, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(nullptr); return *this; }

    void reset(T* object = nullptr)
    {
        // Retaining first matters when the same object is set again: a count of 1 goes to 2 and
        // back to 1, where releasing first would delete it.
        if (object) object->retain();
        T* old = std::exchange(_ptr, object);
        if (old) old->release();
    }

    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    operator T*() const { return _ptr; }
    explicit operator bool() const { return _ptr != nullptr; }

private:
    T* _ptr = nullptr;
};

}  // namespace stage
