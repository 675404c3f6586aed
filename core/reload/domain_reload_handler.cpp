#include "core/reload/domain_reload_handler.h"

#include <utility>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/engine/application.h"
#include "platform/engine/preferences.h"
#include "platform/engine/quality_settings.h"
#include "platform/engine/rendering/render_texture.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/localization/localizer.h"
#include "platform/physics/physics.h"
#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/vibrator.h"

namespace zindle {

namespace {
struct Entry {
  std::string name;
  std::function<void()> fn;
};

// Function-local so that registrations from other translation units' static initialisers find it
// constructed whatever the initialisation order.
std::vector<Entry>& Clears() {
  static std::vector<Entry> list;
  return list;
}
std::vector<Entry>& Executes() {
  static std::vector<Entry> list;
  return list;
}
}  // namespace

bool DomainReloadHandler::RegisterClearOnReload(std::string name, std::function<void()> clear) {
  if (clear) Clears().push_back({std::move(name), std::move(clear)});
  return true;
}

bool DomainReloadHandler::RegisterExecuteOnReload(std::string name, std::function<void()> method) {
  if (method) Executes().push_back({std::move(name), std::move(method)});
  return true;
}

void DomainReloadHandler::OnRuntimeLoad() {
  // The platform stand-ins' process-wide state starts fresh with the game's. Application settings
  // (data directory, names) are chosen by the program before the run and are not reset here.
  static const bool platformRegistered = [] {
    RegisterClearOnReload("engine::Screen", [] { engine::Screen::Reset(); });
    RegisterClearOnReload("engine::PlayerPrefs", [] { engine::PlayerPrefs::Reset(); });
    RegisterClearOnReload("engine::Localizer", [] { engine::Localizer::ResetShared(); });
    RegisterClearOnReload("engine::AudioMixer", [] { engine::AudioMixer::ResetShared(); });
    RegisterClearOnReload("engine::RenderTexture", [] { engine::RenderTexture::Reset(); });
    RegisterClearOnReload("engine::Application", [] { engine::Application::ResetRuntimeSettings(); });
    RegisterClearOnReload("engine::QualitySettings", [] { engine::QualitySettings::Reset(); });
    RegisterClearOnReload("engine::Resources", [] { engine::Resources::ResetUnloadUnusedAssetsCount(); });
    RegisterClearOnReload("engine::RemoteConfig", [] { engine::RemoteConfig::ResetSharedRuntimeState(); });
    RegisterClearOnReload("engine::AdMediation", [] { engine::AdMediation::ResetShared(); });
    RegisterClearOnReload("engine::Physics", [] { engine::Physics::ResetSettings(); });
    RegisterClearOnReload("engine::Vibrator", [] { engine::Vibrator::ResetShared(); });
    return true;
  }();
  (void)platformRegistered;
  for (auto& e : Clears()) {
    try {
      e.fn();
    } catch (...) {
      // One member that cannot be cleared must not keep the others from a fresh start.
    }
  }
  // Copied: a method may register further state while it runs.
  const auto methods = Executes();
  for (auto& e : methods) e.fn();
}

int DomainReloadHandler::ClearCount() { return static_cast<int>(Clears().size()); }
int DomainReloadHandler::ExecuteCount() { return static_cast<int>(Executes().size()); }

}  // namespace zindle
