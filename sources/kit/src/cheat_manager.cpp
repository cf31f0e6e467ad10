#include "quobble/kit/cheat_manager.h"

#include <algorithm>

#include "norv/core/converter.h"
#include "norv/input/event.h"

CheatManager::CheatManager()
    : mana_code_(&AddCheat(std::make_unique<CheatCode>("qoltravu"))),
      map_code_(&AddCheat(std::make_unique<CheatCode>("dumplevro")))
{
}

CheatCode& CheatManager::AddCheat(std::unique_ptr<CheatCode> code)
{
    codes_.push_back(std::move(code));
    return *codes_.back();
}

void CheatManager::RemoveCheat(const CheatCode* code)
{
    const auto found = std::find_if(codes_.begin(), codes_.end(),
                                    [code](const std::unique_ptr<CheatCode>& held) { return held.get() == code; });
    if (found != codes_.end())
        codes_.erase(found);
}

void CheatManager::on_event(norv::input::Event& event)
{
    if (event.device != "Keyboard" || event.kind != 2 || event.text.empty())
        return;
    norv::String text;
    // Half a surrogate pair is no letter of any code: a byte no code holds
    // stands in for it, so it starts every code over like any other miss.
    const char c = norv::converter::convert(event.text, &text) && !text.empty() ? text[0] : '\0';
    const char lower = LowerCheatCharacter(c);
    // A code added by a callback meanwhile starts with the next character.
    const std::size_t count = codes_.size();
    for (std::size_t index = 0; index < count; ++index)
        codes_[index]->Feed(lower);
}
