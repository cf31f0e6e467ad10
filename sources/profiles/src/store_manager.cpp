/*
 * Loads the store's purchases from its XML file once, at construction, and looks them up by index
 * or identifier. Both lookups return references into purchases_, so these last no longer than the
 * manager.
 */
#include "quobble/profiles/store_manager.h"

#include "norv/core/gluck.h"
#include "quobble/kit/xml_file.h"

namespace {

const char store_file[] = "data/store/store.xml";

} // namespace

StoreManager::StoreManager()
{
    const norv::FilesystemString file(store_file, true);
    const auto document = LoadXmlFile(file, "StoreManager::StoreManager");
    // Keeps the file's order, which the indices follow; an invalid element throws, so no partly
    // filled manager is left.
    for (const norv::xml::parser::Node& element : document->GetRoot().GetChildren("Purchase"))
        purchases_.push_back(ReadPurchase(element, file));
}

const Purchase& StoreManager::GetPurchase(int index) const
{
    if (index < 0 || index >= GetPurchaseCount())
        throw norv::Gluck("StoreManager::GetPurchase",
                          norv::String::format("No purchase %d in ", index) + store_file);
    return purchases_[static_cast<std::size_t>(index)];
}

const Purchase& StoreManager::FindPurchase(const norv::String& identifier) const
{
    for (const Purchase& purchase : purchases_) {
        if (purchase.identifier == identifier)
            return purchase;
    }
    if (purchases_.empty())
        throw norv::Gluck("StoreManager::FindPurchase", norv::String("No purchases in ") + store_file);
    // An unknown identifier gets the first purchase instead of an error; only an empty list
    // throws.
    return purchases_.front();
}
