#pragma once
// What only the application can tell the engine about its surroundings: the
// locale folder tried first when opening resources, and whether the screen is
// wide. The application installs its provider before any other thread exists;
// afterwards the provider is only read, get_locale() also from the loader
// thread.

#include <memory>

#include "norv/core/basic_string.h"
#include "norv/core/singleton.h"

namespace norv {

class Environment : public Singleton<Environment> {
public:
    // The default answers: no locale folder, a wide screen.
    class Provider {
    public:
        virtual ~Provider() = default;
        virtual String get_locale() const { return String(); }
        // Two answers no caller asks for yet; providers keep them false.
        virtual bool reserved_query_1() const { return false; }
        virtual bool reserved_query_2() const { return false; }
        virtual bool is_wide_screen() const { return true; }
    };

    // Made with the default provider on first use; kept until the process ends.
    static Environment& instance();

    // Takes ownership and deletes the provider it replaces, unless that is the
    // very same object. Null puts the default provider back.
    void set_provider(Provider* provider);

    String get_locale() const { return provider_->get_locale(); }
    bool is_wide_screen() const { return provider_->is_wide_screen(); }

private:
    Environment();

    std::unique_ptr<Provider> provider_;
};

} // namespace norv
