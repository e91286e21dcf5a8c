#pragma once
// One lazily created instance of T for the whole run. It is never destroyed, so code running
// during process teardown can still reach it.

template <class T>
class SingleInstance {
public:
    static T* getInstance()
    {
        static T* const instance = new T();
        return instance;
    }

    SingleInstance() = delete;
};
