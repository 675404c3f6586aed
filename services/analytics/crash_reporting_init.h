#pragma once
// Where the crash-reporting SDK is set up on a scene object. The game makes no calls to it, and
// this build has no crash reporter: the component does nothing.

#include "platform/engine/component.h"

namespace zindle {

class CrashReportingInit : public engine::Behaviour {};

}  // namespace zindle
