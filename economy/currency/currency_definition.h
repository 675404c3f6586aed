#pragma once
// Currency definitions (editor-made assets) and the amounts that travel everywhere else: a
// definition plus a number, passed by value.

#include <glm/vec4.hpp>

#include <compare>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "economy/currency/currency_pocket_so.h"
#include "platform/engine/object.h"
#include "platform/serialization/serializer.h"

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

// The list of every available currency, handed out by GlobalData.
class CurrencyDefinitions final : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
  std::vector<engine::Ref<ABaseCurrencyDefinition>> _availableCurrencies;

  // First entry with that id (ordinal equality); none when nothing matches.
  ABaseCurrencyDefinition* GetCurrencyDefinition(const std::string& uniqueID) const;

  // Through GlobalData; none when there is no list, no such id, or the entry is of another kind.
  template <class T>
  static T* GetDefinition(const std::string& uniqueID) {
    CurrencyDefinitions* list = Global();
    if (list == nullptr) return nullptr;
    return dynamic_cast<T*>(list->GetCurrencyDefinition(uniqueID));
  }

 private:
  static CurrencyDefinitions* Global();
};

class ICurrencyAmount {
 public:
  virtual ~ICurrencyAmount() = default;
  virtual std::string GetID() const = 0;
  // Members are described by the two kinds of amount.
  template <class V>
  void Describe(V&) {}
};

// Shared by both kinds of amount. An amount read with an id that resolves to no definition keeps
// that id and writes it back, so a currency missing from one build is not lost from the file.
template <class T, class Def, const char* Undefined>
class CurrencyAmountT : public ICurrencyAmount {
 public:
  Def* CurrencyDefinition = nullptr;
  T Value{};

  CurrencyAmountT() = default;
  CurrencyAmountT(Def* currency, T value) : CurrencyDefinition(currency), Value(value) {}
  CurrencyAmountT(const std::string& uniqueID, T value)
      : CurrencyDefinition(CurrencyDefinitions::GetDefinition<Def>(uniqueID)), Value(value) {
    if (CurrencyDefinition == nullptr) _unresolvedID = uniqueID;
  }

  // The definition's id; without one, the id the amount was read or built with, else the
  // fixed "undefined" id that matches no currency.
  std::string UniqueID() const {
    if (CurrencyDefinition != nullptr) return CurrencyDefinition->UniqueID;
    return _unresolvedID.empty() ? std::string(Undefined) : _unresolvedID;
  }
  std::string GetID() const override { return UniqueID(); }
  // The id a wallet looks pockets up by: an amount without a definition matches no pocket.
  std::string PocketID() const { return CurrencyDefinition != nullptr ? CurrencyDefinition->UniqueID : std::string(Undefined); }

  int CompareTo(const CurrencyAmountT& other) const {
    if (CurrencyDefinition == nullptr || other.CurrencyDefinition == nullptr) return 0;
    if (CurrencyDefinition != other.CurrencyDefinition) return 0;
    if (Value < other.Value) return -1;
    if (Value > other.Value) return 1;
    return 0;
  }

  template <class V>
  void Describe(V& v) {
    std::string uid = UniqueID();
    v("UID", uid);
    v("V", Value);
    if constexpr (std::is_same_v<V, engine::json::JsonReader>) {
      CurrencyDefinition = CurrencyDefinitions::GetDefinition<Def>(uid);
      _unresolvedID = CurrencyDefinition == nullptr && uid != Undefined ? uid : std::string();
    }
  }

 private:
  std::string _unresolvedID;
};

inline constexpr char kUndefinedIntID[] = "_undefInt";
inline constexpr char kUndefinedDoubleID[] = "_undefDbl";

class CurrencyAmountInt final : public CurrencyAmountT<int, CurrencyDefinitionInt, kUndefinedIntID> {
 public:
  using CurrencyAmountT::CurrencyAmountT;
};

class CurrencyAmountDouble final : public CurrencyAmountT<double, CurrencyDefinitionDouble, kUndefinedDoubleID> {
 public:
  using CurrencyAmountT::CurrencyAmountT;
  friend CurrencyAmountDouble operator*(double scalar, const CurrencyAmountDouble& amount) {
    CurrencyAmountDouble result = amount;
    result.Value = amount.Value * scalar;
    return result;
  }
};

// Registers the JSON type tags of amounts and pocket records; harmless to call again.
void RegisterCurrencyJsonTypes();

}  // namespace zindle
