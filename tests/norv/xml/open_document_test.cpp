// A document is opened with the document's bound: the source that holds it
// is asked to refuse anything larger before it reads a byte.

#include <memory>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/limits.h"
#include "norv/xml/open_document.h"

namespace {

using namespace norv;

// States a size of its own for every name, and refuses past the bound it is
// given as a reading source must.
class StatedSizeSource final : public resource::Source {
public:
    explicit StatedSizeSource(int stated) : stated_(stated) {}
    bool list(resource::Lister&, const FilesystemString&) override { return false; }
    std::unique_ptr<resource::Resource> open(const FilesystemString&) override { return nullptr; }
    std::unique_ptr<resource::Resource> open_within(const FilesystemString& name, int max_size) override
    {
        asked = max_size;
        if (stated_ > max_size)
            resource::refuse_size(name, max_size);
        return nullptr;
    }
    int asked = 0;

private:
    int stated_;
};

TEST(OpenDocument, AnEntryLargerThanADocumentIsRefusedUnreadNamingIt)
{
    const struct {
        int stated;
        bool refused;
    } cases[] = {
        {xml::max_document_bytes, false},
        {xml::max_document_bytes + 1, true},
        // Within the general bound, still too large for a document.
        {resource::max_resource_bytes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stated);
        StatedSizeSource* source = nullptr;
        const resource::Creator creator([&] {
            auto made = std::make_unique<StatedSizeSource>(c.stated);
            source = made.get();
            return made;
        });
        const FilesystemString name("data/big.scene", true);
        try {
            EXPECT_EQ(xml::open_document(name), nullptr);
            EXPECT_FALSE(c.refused);
        } catch (const GluckBadResource& failure) {
            EXPECT_TRUE(c.refused);
            EXPECT_TRUE(failure.get_resource().get_text() == String("data/big.scene"));
        }
        EXPECT_EQ(source->asked, xml::max_document_bytes);
    }
}

} // namespace
