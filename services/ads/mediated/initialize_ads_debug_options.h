#pragma once
// A scene component of the advert framework that holds the place of the advert debugging options;
// it does nothing.

#include "platform/engine/component.h"

namespace zindle {

class InitializeAdsDebugOptions : public engine::Behaviour {};

}  // namespace zindle
