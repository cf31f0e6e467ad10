#pragma once
// The base of every framework service, and the type ids that services and
// debug objects are looked up by. A type takes the next value of its
// counter the first time it is looked up or registered; ids therefore follow
// the order of first use and are never stored.

namespace game {

class Service {
public:
    virtual ~Service() = default;
};

namespace type_ids {

// The next value of the services' counter, and of the debug objects' one.
int NextServiceId();
int NextDebugId();

} // namespace type_ids

template <class T>
int ServiceTypeId()
{
    static const int id = type_ids::NextServiceId();
    return id;
}

template <class T>
int DebugTypeId()
{
    static const int id = type_ids::NextDebugId();
    return id;
}

} // namespace game
