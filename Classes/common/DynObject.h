#pragma once
// The class registry: classes that can be created by their name ("ChooseLayer", "DressUp", ...).
// A registered class derives from DynObject (next to its engine base), declares itself with
// DYN_DECLARE_CLASS(Name) in its body and registers with DYN_REGISTER_CLASS(Name) in its source;
// it needs a static create() that returns a new autoreleased object. Callers cast what
// createDynObject returns (dynamic_cast to the layer or component they expect) and do nothing
// with null.
//
// A static library drops object files nothing refers to, and with them their registration: link
// the game library whole (CMake: $<LINK_LIBRARY:WHOLE_ARCHIVE,festoria_game>).

#include "DynClassInfo.h"

#include <string>

class DynObject {
public:
    virtual ~DynObject() = default;
    virtual const DynClassInfo* getClassInfo() const { return &_classInfo; }

    // Adds the entry under its class name unless the name is taken.
    static void Register(const DynClassInfo& info);
    // A new object of the class registered under `name`; null for an unknown name or a class
    // without creator.
    static DynObject* createDynObject(const std::string& name);

    static const DynClassInfo _classInfo;
};

#define DYN_DECLARE_CLASS(ClassName)                                                   \
public:                                                                                \
    static const DynClassInfo _classInfo;                                              \
    static DynObject* createObject() { return ClassName::create(); }                   \
    const DynClassInfo* getClassInfo() const override { return &ClassName::_classInfo; }

#define DYN_REGISTER_CLASS(ClassName) const DynClassInfo ClassName::_classInfo(#ClassName, &ClassName::createObject)
