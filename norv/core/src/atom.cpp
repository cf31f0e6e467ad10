#include "norv/core/atom.h"

#include <deque>
#include <map>

#include "norv/core/code_page.h"
#include "norv/core/lock.h"
#include "norv/core/shared_instance.h"

namespace norv {

namespace {

class AtomTable {
public:
    AtomTable()
    {
        texts_.emplace_back();
        indices_.emplace(texts_.front(), 0);
    }

    std::int32_t intern(const String& text)
    {
        const LockGuard guard(lock_);
        const auto found = indices_.find(text);
        if (found != indices_.end())
            return found->second;
        // A copy of its own, so a window into a larger text does not keep
        // that text alive.
        const String stored(text.begin(), text.end());
        texts_.push_back(stored);
        indices_.emplace(stored, next_index_);
        return next_index_++;
    }

    const String& get_name(std::int32_t index)
    {
        const LockGuard guard(lock_);
        return texts_[static_cast<std::size_t>(index)];
    }

private:
    std::map<String, std::int32_t> indices_;
    // A deque never moves its elements as it grows, so a text handed out stays
    // where it is while other threads intern.
    std::deque<String> texts_;
    CriticalSection lock_;
    std::int32_t next_index_ = 1;
};

constinit SharedInstance<AtomTable> table;

} // namespace

Atom::Atom() : index_(0)
{
    table.join();
}

Atom::Atom(const char* text) : Atom(String(text)) {}

Atom::Atom(const char* first, const char* last) : Atom(String(first, last)) {}

Atom::Atom(const String& text) : index_(0)
{
    table.join();
    try {
        index_ = table.get().intern(text);
    } catch (...) {
        table.leave();
        throw;
    }
}

Atom::Atom(const Atom& other) : index_(other.index_)
{
    table.join();
}

Atom::~Atom()
{
    table.leave();
}

const String& Atom::get_name() const
{
    return table.get().get_name(index_);
}

void Atom::assign(const char* first, const char* last)
{
    index_ = Atom(first, last).index_;
}

bool Atom::assign(const char16_t* first, const char16_t* last)
{
    String narrow;
    if (!convert::to_narrow(first, last, narrow))
        return false;
    index_ = Atom(narrow).index_;
    return true;
}

} // namespace norv
