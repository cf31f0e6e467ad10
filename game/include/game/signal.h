#pragma once
// A list of callbacks with ids that are never reused within one signal;
// emitting calls them in connection order.
//
// Callbacks may connect and disconnect while the signal is emitting: a new
// callback is reached in the same walk, and a disconnected one is skipped
// and removed once the outermost emit has finished, so no callback is
// destroyed while it runs.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class Signature>
class Signal;

template <class... Args>
class Signal<void(Args...)> {
public:
    using Callback = std::function<void(Args...)>;

    int connect(Callback callback)
    {
        const int id = next_id_++;
        entries_.push_back({id, std::move(callback), true});
        return id;
    }

    bool disconnect(int id)
    {
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            Entry& entry = entries_[index];
            if (!entry.connected || entry.id != id)
                continue;
            if (emitting_ > 0) {
                entry.connected = false;
                has_disconnected_ = true;
            } else {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
            }
            return true;
        }
        return false;
    }

    // An empty callback throws std::bad_function_call.
    void emit(Args... args)
    {
        const Emitting emitting(*this);
        // By index, re-reading the size: callbacks may connect meanwhile.
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            if (!entries_[index].connected)
                continue;
            // A copy: the vector may grow while the callback runs.
            const Callback callback = entries_[index].callback;
            callback(args...);
        }
    }

private:
    struct Entry {
        int id;
        Callback callback;
        bool connected;
    };

    class Emitting {
    public:
        explicit Emitting(Signal& signal) : signal_(signal) { ++signal_.emitting_; }
        ~Emitting()
        {
            if (--signal_.emitting_ == 0 && signal_.has_disconnected_)
                signal_.compact();
        }
        Emitting(const Emitting&) = delete;
        Emitting& operator=(const Emitting&) = delete;

    private:
        Signal& signal_;
    };

    void compact()
    {
        std::erase_if(entries_, [](const Entry& entry) { return !entry.connected; });
        has_disconnected_ = false;
    }

    int next_id_ = 0;
    std::vector<Entry> entries_;
    int emitting_ = 0;
    bool has_disconnected_ = false;
};

} // namespace game
