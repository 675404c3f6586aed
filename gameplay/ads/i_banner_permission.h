#pragma once
// Whether the advert banner may show while this screen or window is in front. The game's screen
// and window controllers answer it from their ShowBanner flag; a controller that does not
// implement it leaves the banner rules to what they had.

namespace zindle {

class IBannerPermission {
 public:
  virtual ~IBannerPermission() = default;
  virtual bool AllowsBanner() const = 0;
};

}  // namespace zindle
