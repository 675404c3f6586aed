// The special offers' outside inputs. The first byte picks one:
//   even: the remote value "special_offers": taken whole only when every value is usable, and a
//         taken config writes back as text that is taken again and writes the same;
//   odd:  the offer history "SpOf" of the app data: read whatever it holds without failing, with
//         the active offer's values in range, and written back it reads the same.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "gameplay/save/offers_so.h"
#include "meta/offers/offer_json_types.h"
#include "meta/offers/offer_reward_pack.h"
#include "meta/offers/offers_config.h"
#include "platform/serialization/serializer.h"

namespace {

void RemoteConfig(const std::string& text) {
  std::string why;
  std::shared_ptr<zindle::SpecialOffersConfig> config = zindle::SpecialOffersConfig::Parse(text, why);
  if (!config) {
    if (why.empty()) fuzz::Fail("a refused config gives no reason");
    return;
  }
  if (!config->Check().empty()) fuzz::Fail("a taken config holds an unusable value: " + config->Check());
  const std::string written = engine::json::Dump(engine::json::ToJson(*config));
  std::shared_ptr<zindle::SpecialOffersConfig> again = zindle::SpecialOffersConfig::Parse(written, why);
  if (!again) fuzz::Fail("a written config is refused (" + why + "): " + written);
  if (engine::json::Dump(engine::json::ToJson(*again)) != written) fuzz::Fail("written and taken again, the config changed: " + written);
}

void History(const std::string& text) {
  engine::json::Json json;
  try {
    json = engine::json::Parse(text);
  } catch (const engine::json::JsonError&) {
    return;
  }
  if (!json.is_object()) return;
  zindle::SpecialOffersSO history;
  try {
    engine::json::Populate(json, history);
  } catch (const engine::json::JsonError&) {
    // A member that is not a record at all; the app data then keeps its defaults for "SpOf".
    return;
  }
  if (auto* pack = dynamic_cast<zindle::SpecialOfferRewardPack*>(history.ActiveRewardPack().get())) {
    const auto hoursOk = [](double h) { return h >= 0.0 && h <= zindle::SpecialOffersConfig::kMaxHours; };
    if (!hoursOk(pack->HourDelayIfBought()) || !hoursOk(pack->HourDelayIfExpired()) || !hoursOk(pack->HourDuration())) {
      fuzz::Fail("a saved offer kept hours out of range");
    }
    if (pack->PercentDiscount() < 0 || pack->PercentDiscount() > zindle::SpecialOffersConfig::kMaxPercentDiscount) {
      fuzz::Fail("a saved offer kept a discount out of range");
    }
  }
  (void)history.GetTotalTimesSpecialOfferBought();
  const engine::json::Json written = engine::json::ToJson(history);
  zindle::SpecialOffersSO again;
  engine::json::Populate(written, again);
  if (engine::json::ToJson(again) != written) fuzz::Fail("written and read again, the history changed: " + engine::json::Dump(written));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  fuzz::RegisterGameTypes();
  zindle::RegisterSpecialOfferJsonTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(fuzz::Text(data + 1, size - 1));
  if (data[0] % 2 == 0) {
    RemoteConfig(text);
  } else {
    History(text);
  }
  return 0;
}
