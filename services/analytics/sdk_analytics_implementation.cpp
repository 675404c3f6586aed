/*
 * Forwards analytics calls to one process-wide SDK object, which Sdk() looks up afresh for each
 * call: the one handed to SetSdk, or the shared default while none is set. Start launches the
 * SDK's dependency check, and its answer comes back through a callback that raises a flag the
 * sending methods do not consult. The list form of LogEvent first converts its entries into a
 * member buffer; the other forms pass their arguments straight on.
 */
#include "services/analytics/sdk_analytics_implementation.h"

#include "core/reload/domain_reload_handler.h"
#include "platform/sdk/analytics.h"

namespace zindle {

namespace {
engine::IAnalyticsSdk* gAnalyticsSdk = nullptr;
// The pointer is a global, so this handler nulls it on a reload; otherwise Sdk() could go on
// returning an SDK object set before the reload.
const bool kAnalyticsSdkReset =
    DomainReloadHandler::RegisterClearOnReload("SdkAnalyticsImplementation::_sdk", [] { gAnalyticsSdk = nullptr; });
}  // namespace

engine::IAnalyticsSdk& SdkAnalyticsImplementation::Sdk() {
  (void)kAnalyticsSdkReset;
  return gAnalyticsSdk != nullptr ? *gAnalyticsSdk : engine::Analytics::Shared();
}

void SdkAnalyticsImplementation::SetSdk(engine::IAnalyticsSdk* sdk) { gAnalyticsSdk = sdk; }

void SdkAnalyticsImplementation::Start() {
  // The callback holds a Ref and tests it before writing, because the answer may come after this
  // object is gone.
  engine::Ref<SdkAnalyticsImplementation> self(this);
  Sdk().CheckAndFixDependenciesAsync([self](engine::AnalyticsDependencyStatus status) {
    if (self && status == engine::AnalyticsDependencyStatus::Available) self->_initialized = true;
  });
}

void SdkAnalyticsImplementation::OnApplicationPause(bool paused) {
  Sdk().OnApplicationPause(paused);
}

void SdkAnalyticsImplementation::OnApplicationQuit() {
  Sdk().OnApplicationQuit();
}

void SdkAnalyticsImplementation::LogEvent(const std::string& eventName) { Sdk().LogEvent(eventName); }

void SdkAnalyticsImplementation::LogEvent(const std::string& eventName, const std::string& parameterName, int value) {
  // The cast picks the 64-bit overload by name: an int converts equally well to std::int64_t and
  // to double.
  Sdk().LogEvent(eventName, parameterName, static_cast<std::int64_t>(value));
}

void SdkAnalyticsImplementation::LogEvent(const std::string& eventName, const std::string& parameterName,
                                          std::int64_t value) {
  Sdk().LogEvent(eventName, parameterName, value);
}

void SdkAnalyticsImplementation::LogEvent(const std::string& eventName, const std::string& parameterName, double value) {
  Sdk().LogEvent(eventName, parameterName, value);
}

void SdkAnalyticsImplementation::LogEvent(const std::string& eventName, const std::string& parameterName,
                                          const std::string& value) {
  Sdk().LogEvent(eventName, parameterName, value);
}

void SdkAnalyticsImplementation::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
  // The buffer still holds the previous list event's entries, so it is emptied before the new ones
  // go in.
  _parameters.clear();
  for (const std::optional<AnalyticsParameter>& p : parameters) {
    if (!p || !p->HasValue()) continue;
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // Both integer widths go out as 64-bit; a value of a type named in neither branch adds
          // no entry.
          if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::int64_t>) {
            _parameters.push_back({p->ParameterName, static_cast<std::int64_t>(v)});
          } else if constexpr (std::is_same_v<V, double> || std::is_same_v<V, std::string>) {
            _parameters.push_back({p->ParameterName, v});
          }
        },
        p->GetValue());
  }
  Sdk().LogEvent(eventName, _parameters);
}

void SdkAnalyticsImplementation::SetUserProperty(const std::string& propertyName, const std::string& value) {
  Sdk().SetUserProperty(propertyName, value);
}

void SdkAnalyticsImplementation::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  Sdk().SetCurrentScreen(screenName, screenClass);
}

}  // namespace zindle
