#pragma once
// The shop "Shop": a game window with no behaviour of its own. Its tiles are purchase buttons of
// the coin packs and the no-ads pack, which reach the purchase service themselves.

#include "meta/game_windows/zindle_window_controller.h"

namespace zindle {

class ShopWindowController : public ZindleWindowController<> {};

}  // namespace zindle
