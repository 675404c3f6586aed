#pragma once
// The templates of the windows that open along a level: "Windows/AfterLevel" (the claim after the
// last stage) and "Windows/RestartLevel" (restart, or continue after a video, after a miss).

namespace zindle::content {

// The location ids their video buttons ask the advert service under.
inline constexpr const char* kAfterLevelVideo = "AfterLevel";
inline constexpr const char* kContinueVideo = "RestartLevel";
// The look of the continue button on the restart window (a dynamic material's colour code).
inline constexpr const char* kContinueOfferLook = "On|Alpha|0|FFD24DFF|0|0.1|0|0|Off";

void RegisterLevelWindowTemplates();

}  // namespace zindle::content
