/*
 * Builds a new cell on every request and keeps none; at() does the range check.
 */
#include "list/MyBaseAdapter.h"

#include "list/EventSprite.h"

namespace Nimbo {

EventSprite* MyBaseAdapter::getItem(size_t index) { return EventSprite::create(paths.at(index)); }

}  // namespace Nimbo
