#pragma once

namespace norv {

// Base of the process-wide services and game singletons; the derived class
// keeps its one instance and decides when it is made.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;
};

} // namespace norv
