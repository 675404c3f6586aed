#pragma once
// A value that may differ per platform.
//
// JSON form: {"default": ..., "android": ..., "ios": ...}, any key may be missing. A platform's
// value applies exactly when its key was present and not null; an override that is off is
// written as null, so a written object reads back the same.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/application.h"
#include "platform/serialization/serializer.h"

namespace zindle {

template <class T>
class APlatformOverrides {
 public:
  T DefaultValue{};
  bool OverrideForAndroid = false;
  T AndroidValue{};
  bool OverrideForIos = false;
  T IosValue{};

  // The value of the platform the application runs on; the default where that platform has no
  // override of its own.
  const T& GetCurrentPlatformValue() const;

  // Run after the serializer has filled the object: the override flags follow what the document
  // held.
  void OnDeserializedMethod() {
    OverrideForAndroid = _androidInDocument;
    OverrideForIos = _iosInDocument;
  }
  void OnDeserialized() { OnDeserializedMethod(); }

  template <class V>
  void Describe(V& v) {
    v("default", DefaultValue);
    constexpr bool reading = std::is_same_v<V, engine::json::JsonReader>;
    // Read through empty optionals, so a missing key and a null both leave the override off.
    std::optional<T> android;
    std::optional<T> ios;
    if constexpr (!reading) {
      if (OverrideForAndroid) android = AndroidValue;
      if (OverrideForIos) ios = IosValue;
    }
    v("android", android);
    v("ios", ios);
    if constexpr (reading) {
      _androidInDocument = android.has_value();
      if (android) AndroidValue = std::move(*android);
      _iosInDocument = ios.has_value();
      if (ios) IosValue = std::move(*ios);
    }
  }

 private:
  bool _androidInDocument = false;
  bool _iosInDocument = false;
};

class StringPlatformOverrides : public APlatformOverrides<std::string> {};

template <class T>
const T& APlatformOverrides<T>::GetCurrentPlatformValue() const {
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
      return OverrideForAndroid ? AndroidValue : DefaultValue;
    case engine::RuntimePlatform::IPhonePlayer:
      return OverrideForIos ? IosValue : DefaultValue;
    default:
      return DefaultValue;
  }
}

}  // namespace zindle
