#pragma once
// What the game can ask of the phone's in-app purchase package and what it reports back: the
// product catalogue, the store configuration built from it, the products with their metadata, and
// the listener the package calls once initialisation ends and for every purchase it delivers or
// fails. Store (store.h) is the implementation the game runs on.
//
// Every answer comes on a later frame than the call that asked for it, never inside the call.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/decimal.h"

namespace engine {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class PurchaseFailureReason {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
};

enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

// What the game answers for a delivered purchase: Complete consumes it; Pending keeps it with the
// store, which delivers it again at the next start until it is confirmed.
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };

const char* ToString(ProductType type);
const char* ToString(PurchaseFailureReason reason);
const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseProcessingResult result);

struct ProductPayout {
  std::string type;
  std::string subtype;
  double quantity = 0.0;
  std::string data;
};

struct StoreSpecificID {
  std::string store;
  std::string id;
};

// One product of the catalogue file, as the editor made it.
struct CatalogProduct {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::vector<StoreSpecificID> storeIDs;
  std::vector<ProductPayout> payouts;
  // The store's price for it: an exact decimal in the currency of the ISO 4217 code.
  Decimal price;
  std::string isoCurrencyCode;
  std::string title;
  std::string description;
};

struct ProductCatalog {
  std::vector<CatalogProduct> products;
};

// What the store is asked to sell: one entry per catalogue product the game configured.
struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::vector<StoreSpecificID> storeIDs;
  std::vector<ProductPayout> payouts;
};

struct StoreConfiguration {
  std::vector<ProductDefinition> products;
};

struct ProductMetadata {
  std::string localizedTitle;
  std::string localizedDescription;
  // The price as the store writes it for the player's market.
  std::string localizedPriceString;
  Decimal localizedPrice;
  std::string isoCurrencyCode;
};

struct Product {
  ProductDefinition definition;
  ProductMetadata metadata;
  // Set while the store delivers a purchase of it: the transaction's id, unique per purchase.
  std::string transactionID;
  const std::string& id() const { return definition.id; }
};

class IStoreController {
 public:
  virtual ~IStoreController() = default;
  virtual const std::vector<Product>& Products() const = 0;
  // The product with that id; null when the store sells none.
  virtual const Product* WithID(const std::string& id) const = 0;
  // Starts a purchase; its outcome reaches the listener on a later frame.
  virtual void InitiatePurchase(const std::string& productID) = 0;
  // Consumes a purchase the game answered Pending for once it has granted it after all.
  virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Apple's restore, where the store has one.
class IAppleExtensions {
 public:
  virtual ~IAppleExtensions() = default;
  virtual void RestoreTransactions(std::function<void(bool)> completed) = 0;
};

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(IStoreController& controller) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

}  // namespace engine
