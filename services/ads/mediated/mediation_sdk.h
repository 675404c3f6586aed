#pragma once
// The ad-mediation agent every mediated component talks to.

#include "platform/sdk/ad_mediation.h"

namespace zindle {

inline engine::IAdMediationSdk& MediationSdk() { return engine::AdMediation::Shared(); }

}  // namespace zindle
