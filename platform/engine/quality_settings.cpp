/*
 * Holds the vertical sync count in one process-wide integer; requests outside 0 to 4 are clamped,
 * so 9 is stored as 4.
 */
#include "platform/engine/quality_settings.h"

#include <algorithm>

namespace engine {

namespace {
int g_vSyncCount = 1;
}  // namespace

int QualitySettings::vSyncCount() { return g_vSyncCount; }
void QualitySettings::SetVSyncCount(int count) { g_vSyncCount = std::clamp(count, 0, 4); }
void QualitySettings::Reset() { g_vSyncCount = 1; }

}  // namespace engine
