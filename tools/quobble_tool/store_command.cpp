// The store's catalogue as the store screens see it.

#include "store_command.h"

#include <cstdio>
#include <string>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "quobble/profiles/store_manager.h"

namespace quobble_tool {

namespace {

// The label, the position and, when there is any, the text in UTF-8.
void print_text(const char* label, int index, const norv::WString& text)
{
    // The text came from UTF-8, so it goes back whole.
    norv::String narrow;
    norv::converter::convert(text, &narrow);
    if (narrow.empty())
        std::printf("%s %d\n", label, index);
    else
        std::printf("%s %d %.*s\n", label, index, static_cast<int>(narrow.size()), narrow.data());
}

void print_catalogue(const StoreManager& store)
{
    for (int i = 0; i < store.GetPurchaseCount(); ++i) {
        const Purchase& purchase = store.GetPurchase(i);
        const std::string identifier =
            purchase.identifier.empty() ? "-" : std::string(purchase.identifier.begin(), purchase.identifier.end());
        std::printf("purchase %d %d %d %s\n", i, purchase.points, purchase.zen_unlock ? 1 : 0, identifier.c_str());
        print_text("price", i, purchase.price);
        print_text("text", i, purchase.text);
    }
}

} // namespace

int store_command(const Arguments& arguments)
{
    const bool finds = arguments.size() == 2 && arguments[0] == "--find";
    if (!finds && !arguments.empty())
        throw norv::Gluck("quobble_tool::store_command", "usage: store [--find ID]");
    const StoreManager& store = StoreManager::Instance();
    if (!finds) {
        print_catalogue(store);
        return 0;
    }
    const Purchase& found = store.FindPurchase(norv::String(arguments[1].c_str()));
    std::printf("found %d\n", static_cast<int>(&found - &store.GetPurchase(0)));
    return 0;
}

} // namespace quobble_tool
