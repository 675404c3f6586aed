#pragma once
// Currency definitions: the editor-made assets of each currency, of int or double kind, that make
// and restore that currency's pockets. The amounts that travel elsewhere are in currency_amount.h,
// the list of all currencies in currency_definitions.h.

#include <glm/vec4.hpp>

#include <memory>
#include <string>

#include "core/saving/a_save_object_dirty.h"
#include "economy/currency/currency_pocket_so.h"
#include "platform/engine/object.h"

namespace zindle {

class ACurrencyPocket;
class ISaveObjectDirty;

class ABaseCurrencyDefinition : public engine::ScriptableObject {
 public:
  enum class SpriteSize : int { Small = 0, Normal = 1, Large = 2, Huge = 3, Outline = 4 };

  std::string UniqueID;
  std::string CurrencyTitleTerm;
  glm::vec4 TextColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 IconColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 BackgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::string TextSpriteName;
  // Sprites are named by their asset id; empty is none.
  std::string SmallSprite, NormalSprite, LargeSprite, HugeSprite, OutlineSprite;

  virtual bool CanInitializeFrom(const ACurrencyPocketSO* record) const = 0;
  virtual std::shared_ptr<ACurrencyPocket> InitCurrencyPocket(std::shared_ptr<ACurrencyPocketSO> record,
                                                              ISaveObjectDirty* saveObject) = 0;
  virtual std::shared_ptr<ACurrencyPocket> CreateNewCurrencyPocket(ISaveObjectDirty* saveObject) = 0;
  // The class name, as the mismatch message writes it.
  virtual const char* KindName() const = 0;

  // Throws std::out_of_range naming "size" for a value outside the five sizes.
  const std::string& GetSprite(SpriteSize size) const;

  template <class V>
  void Describe(V& v) {
    v("UniqueID", UniqueID);
    v("CurrencyTitleTerm", CurrencyTitleTerm);
    v("TextColor", TextColor);
    v("IconColor", IconColor);
    v("BackgroundColor", BackgroundColor);
    v("TextSpriteName", TextSpriteName);
    v("SmallSprite", SmallSprite);
    v("NormalSprite", NormalSprite);
    v("LargeSprite", LargeSprite);
    v("HugeSprite", HugeSprite);
    v("OutlineSprite", OutlineSprite);
  }

 protected:
  using engine::ScriptableObject::ScriptableObject;
};

template <class T>
class ACurrencyDefinition : public ABaseCurrencyDefinition {
 public:
  T InitialAmount{};

  template <class V>
  void Describe(V& v) {
    ABaseCurrencyDefinition::Describe(v);
    v("InitialAmount", InitialAmount);
  }

 protected:
  using ABaseCurrencyDefinition::ABaseCurrencyDefinition;
};

class CurrencyDefinitionInt final : public ACurrencyDefinition<int> {
 public:
  using Record = CurrencyPocketIntSO;
  using ACurrencyDefinition<int>::ACurrencyDefinition;
  bool CanInitializeFrom(const ACurrencyPocketSO* record) const override;
  std::shared_ptr<ACurrencyPocket> InitCurrencyPocket(std::shared_ptr<ACurrencyPocketSO> record,
                                                      ISaveObjectDirty* saveObject) override;
  std::shared_ptr<ACurrencyPocket> CreateNewCurrencyPocket(ISaveObjectDirty* saveObject) override;
  std::shared_ptr<ACurrencyPocket> CreateNewCurrencyPocket(ISaveObjectDirty* saveObject, int initialAmount);
  const char* KindName() const override { return "CurrencyDefinitionInt"; }
};

class CurrencyDefinitionDouble final : public ACurrencyDefinition<double> {
 public:
  using Record = CurrencyPocketDoubleSO;
  using ACurrencyDefinition<double>::ACurrencyDefinition;
  bool CanInitializeFrom(const ACurrencyPocketSO* record) const override;
  std::shared_ptr<ACurrencyPocket> InitCurrencyPocket(std::shared_ptr<ACurrencyPocketSO> record,
                                                      ISaveObjectDirty* saveObject) override;
  std::shared_ptr<ACurrencyPocket> CreateNewCurrencyPocket(ISaveObjectDirty* saveObject) override;
  std::shared_ptr<ACurrencyPocket> CreateNewCurrencyPocket(ISaveObjectDirty* saveObject, double initialAmount);
  const char* KindName() const override { return "CurrencyDefinitionDouble"; }
};

// Registers the JSON type tags of amounts and pocket records; harmless to call again.
void RegisterCurrencyJsonTypes();

}  // namespace zindle
