#pragma once
// One entry of the class registry: a class name and the function that creates an object of it.
// A class's static _classInfo registers itself when it is constructed, at program load.

#include <string>

class DynObject;

// Returns a new, initialised, autoreleased object, or null.
using DynCreator = DynObject* (*)();

class DynClassInfo {
public:
    // Registers the entry (the first registration of a name wins).
    DynClassInfo(std::string className, DynCreator creator);

    const std::string& getClassName() const { return _className; }
    // Null when the class cannot be created by name.
    DynCreator getCreator() const { return _creator; }

private:
    std::string _className;
    DynCreator _creator;
};
