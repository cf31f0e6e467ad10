#include "norv/core/environment.h"

namespace norv {

Environment::Environment() : provider_(std::make_unique<Provider>()) {}

Environment& Environment::instance()
{
    // Never deleted, so a provider stays callable during static destruction.
    static Environment* const environment = new Environment;
    return *environment;
}

void Environment::set_provider(Provider* provider)
{
    if (provider == provider_.get())
        return;
    provider_.reset(provider != nullptr ? provider : new Provider);
}

} // namespace norv
