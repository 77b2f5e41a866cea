// Process-wide singletons of the mb library and their destroy-all registry.
#pragma once

namespace mb {

// Every object of a derived class is entered in one registry at construction;
// destroyAll deletes them, last registered first, at the end of main.
class Singleton {
public:
    Singleton();
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
    virtual ~Singleton();

    static void destroyAll();
    static int registeredCount();
};

// getInstance for a concrete singleton T: created with new on the first call.
// Once the object has been deleted (by destroyAll) it is not created again and
// getInstance returns null rather than a dangling address.
template <class T>
class SingletonOf : public Singleton {
public:
    static T* getInstance()
    {
        if (!s_instance && !s_destroyed)
            s_instance = new T;
        return s_instance;
    }
    static bool exists() { return s_instance != nullptr; }

protected:
    SingletonOf() = default;
    ~SingletonOf() override
    {
        s_instance = nullptr;
        s_destroyed = true;
    }

private:
    static inline T* s_instance = nullptr;
    static inline bool s_destroyed = false;
};

}  // namespace mb
