/*
 * Keeps one untyped pointer per type id, with ids counted up from zero. Reset empties the slots
 * but does not restart the numbering.
 */
#include "quobble/kit/instance_registry.h"

void*& InstanceRegistry::Slot(int type_id)
{
    return Slots()[type_id];
}

void InstanceRegistry::Reset()
{
    Slots().clear();
}

int InstanceRegistry::NextTypeId()
{
    static int next = 0;
    return next++;
}

std::map<int, void*>& InstanceRegistry::Slots()
{
    static std::map<int, void*> slots;
    return slots;
}
