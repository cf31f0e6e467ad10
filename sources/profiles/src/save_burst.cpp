/*
 * Gathers the failures of nested saves into one message box. Bursts share a depth count and a
 * failed flag, so an outer burst around three failing saves shows a single box, when the count is
 * back at 0.
 */
#include "quobble/profiles/save_burst.h"

#include <string>

#include "platform/message_box.h"
#include "quobble/profiles/profile_files.h"

namespace {

int depth = 0;
bool failed = false;

} // namespace

SaveBurst::SaveBurst()
{
    if (depth++ == 0)
        failed = false;
}

SaveBurst::~SaveBurst()
{
    if (--depth != 0 || !failed)
        return;
    failed = false;
    const norv::String folder = ProfileFolder().get_text();
    norv::platform::message_box("Quobble",
                                "Your progress could not be saved in " + std::string(folder.data(), folder.size()) +
                                    ".\nCheck that the folder can be written and that its disk has room.",
                                norv::platform::MessageBoxButtons::ok, norv::platform::MessageBoxIcon::warning);
}

void SaveBurst::Failed()
{
    // Needs an open burst, since the next outermost one clears the flag.
    failed = true;
}
