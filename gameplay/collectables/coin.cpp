/*
 * Plays the pickup sound where the coin is, then reports the coin on the bus; without a live bus
 * the sound still plays but nothing is counted.
 */
#include "gameplay/collectables/coin.h"

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_coin_collected.h"
#include "gameplay/sound/sound_model.h"
#include "gameplay/root/zindle_game.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"

namespace zindle {

void Coin::OnCollect() {
  engine::AudioMixer::Shared().PlayAt(SoundModel::Coin_Collect, GetTransform()->position());
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) bus->Trigger(EventCoinCollected{});
}

}  // namespace zindle
