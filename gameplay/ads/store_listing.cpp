/*
 * Reads the application's identifier on each call, so no link is cached here.
 */
#include "gameplay/ads/store_listing.h"

#include "platform/engine/application.h"

namespace zindle {

std::string StoreListing::GetURL() { return GetGooglePlayURL(); }

std::string StoreListing::GetGooglePlayURL() { return kPrefix + engine::Application::identifier(); }

}  // namespace zindle
