#pragma once
// The data of a component event: empty, or one int, float or point. Copies clone the value, so a
// listener keeps what it was given after the event is over.

#include "core/Math.h"

#include <concepts>
#include <memory>
#include <typeinfo>

template <class T>
concept DynAnyValue = std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, stage::Vec2>;

class DynAny {
public:
    DynAny() = default;
    template <DynAnyValue T>
    DynAny(const T& value) : _holder(std::make_unique<Holder<T>>(value))
    {
    }
    DynAny(const DynAny& other) : _holder(other._holder ? other._holder->cloneObj() : nullptr) {}
    DynAny(DynAny&&) noexcept = default;
    DynAny& operator=(const DynAny& other)
    {
        if (this != &other)
            _holder = other._holder ? other._holder->cloneObj() : nullptr;
        return *this;
    }
    DynAny& operator=(DynAny&&) noexcept = default;

    bool empty() const { return !_holder; }
    // typeid(void) when empty.
    const std::type_info& type() const { return _holder ? _holder->type() : typeid(void); }
    // The value when it is a T; null when empty or of another type.
    template <DynAnyValue T>
    const T* get() const
    {
        return type() == typeid(T) ? &static_cast<const Holder<T>&>(*_holder).value : nullptr;
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual std::unique_ptr<HolderBase> cloneObj() const = 0;
        virtual const std::type_info& type() const = 0;
    };
    template <class T>
    struct Holder : HolderBase {
        explicit Holder(const T& v) : value(v) {}
        std::unique_ptr<HolderBase> cloneObj() const override { return std::make_unique<Holder>(value); }
        const std::type_info& type() const override { return typeid(T); }
        T value;
    };

    std::unique_ptr<HolderBase> _holder;
};
