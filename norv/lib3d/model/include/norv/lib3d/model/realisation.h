#pragma once
// The realisation pumps of the model caches, in the application's pumping
// order: models in hardware, then model data. Each walks its cache in name
// order and loads every entry that is not realised.

namespace norv::lib3d::model {

// One pass of both pumps; answers how many entries were pending when
// visited (those realised by this pass included). Load failures propagate.
int realise_pending();

} // namespace norv::lib3d::model
