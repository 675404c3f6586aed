#pragma once
// The templates of the windows that open along a level: "Windows/AfterLevel" (the claim after the
// last stage) and "Windows/RestartLevel" (restart, or continue after a video, after a miss).

namespace zindle::content {

// The location ids their video buttons ask the advert service under.
inline constexpr const char* kAfterLevelVideo = "AfterLevel";
inline constexpr const char* kContinueVideo = "RestartLevel";

void RegisterLevelWindowTemplates();

}  // namespace zindle::content
