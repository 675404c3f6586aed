/*
 * Runs an in-process purchase store: products are read from a catalogue file, purchases are
 * answered by script, and paid ones stay in a JSON file until the game accepts them. Public calls
 * do not answer at once; they queue a closure with Schedule, and Update runs it on a later frame.
 * Initialize must succeed before a purchase can go through, because it builds the product list and
 * loads the stored purchases. From then on the pending list in memory is the master copy, written
 * out whole after a change. Closures, listener callbacks and logging share the one Store object,
 * with no locking.
 */
#include "platform/sdk/store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/engine/application.h"
#include "platform/engine/files.h"
#include "platform/engine/frame_drivers.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/sdk/culture_data.h"
#include "platform/serialization/json.h"

namespace engine {

// These spellings are also the catalogue's format: ProductTypeNamed compares a product's "type"
// text with them, so changing one here changes which files read.
const char* ToString(ProductType type) {
  switch (type) {
    case ProductType::Consumable: return "Consumable";
    case ProductType::NonConsumable: return "NonConsumable";
    case ProductType::Subscription: return "Subscription";
  }
  return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  return "Unknown";
}

const char* ToString(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
  }
  return "Unknown";
}

// Anything other than Complete reads as Pending, the same split that Deliver makes when it handles
// the answer.
const char* ToString(PurchaseProcessingResult result) {
  return result == PurchaseProcessingResult::Complete ? "Complete" : "Pending";
}

// Inside Store's members this name hides the free functions above, which is why they are called
// there as engine::ToString.
const char* Store::ToString(Outcome::Kind kind) {
  switch (kind) {
    case Outcome::Kind::Complete: return "complete";
    case Outcome::Kind::Fail: return "fail";
    case Outcome::Kind::Defer: return "defer";
    case Outcome::Kind::Duplicate: return "duplicate";
  }
  return "unknown";
}

namespace {

using json::Json;

// No store sells for more; the price arithmetic (x 100 for a discount) stays far from 64 bits.
const Decimal kMaxPrice = Decimal::FromInteger(1'000'000'000);

std::optional<ProductType> ProductTypeNamed(const std::string& name) {
  // A new product type has to be added to this list as well as to ToString, or catalogue entries
  // using it are refused. The match is exact, so "consumable" does not pass.
  for (ProductType t : {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription}) {
    if (name == ToString(t)) return t;
  }
  return std::nullopt;
}

// `ok` is only ever lowered here, so a caller can read several members and test once. A missing
// optional member gives "" and leaves `ok` alone; a member of the wrong kind lowers it even when
// optional.
std::string StringMember(const Json& object, const char* key, bool required, bool& ok) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) ok = false;
    return "";
  }
  if (!it->is_string()) {
    ok = false;
    return "";
  }
  return it->get<std::string>();
}

// A product entry; none (with `why`) when it does not read.
std::optional<CatalogProduct> ReadCatalogProduct(const Json& entry, std::string& why) {
  if (!entry.is_object()) {
    why = "is not an object";
    return std::nullopt;
  }
  bool ok = true;
  CatalogProduct p;
  p.id = StringMember(entry, "id", true, ok);
  // The id is settled first because every later message quotes it.
  if (!ok || p.id.empty()) {
    why = "has no \"id\" text";
    return std::nullopt;
  }
  const std::string type = StringMember(entry, "type", true, ok);
  std::optional<ProductType> parsedType = ProductTypeNamed(type);
  if (!ok || !parsedType) {
    why = "\"" + p.id + "\" has no known \"type\"";
    return std::nullopt;
  }
  p.type = *parsedType;
  // Prices are text, so that no binary fraction ever touches them.
  const std::string price = StringMember(entry, "price", true, ok);
  std::optional<Decimal> parsedPrice = Decimal::Parse(price);
  // Both ends are allowed: "0" and "1000000000" pass, "-1" does not. The parse result is tested
  // before it is dereferenced, so the order of these conditions matters.
  if (!ok || !parsedPrice || parsedPrice->IsNegative() || *parsedPrice > kMaxPrice) {
    why = "\"" + p.id + "\" has no \"price\" as decimal text from 0 to " + kMaxPrice.ToString();
    return std::nullopt;
  }
  p.price = *parsedPrice;
  p.isoCurrencyCode = StringMember(entry, "currency", true, ok);
  if (!ok || p.isoCurrencyCode.size() != 3) {
    why = "\"" + p.id + "\" has no three-letter \"currency\"";
    return std::nullopt;
  }
  p.title = StringMember(entry, "title", false, ok);
  p.description = StringMember(entry, "description", false, ok);
  // One test covers both texts. Leaving either out is fine and gives an empty string; a number or
  // null in its place rejects the product.
  if (!ok) {
    why = "\"" + p.id + "\" has a \"title\" or \"description\" that is not text";
    return std::nullopt;
  }
  if (auto ids = entry.find("storeIDs"); ids != entry.end()) {
    if (!ids->is_object()) {
      why = "\"" + p.id + "\" has \"storeIDs\" that are not an object";
      return std::nullopt;
    }
    // One bad store id rejects the whole product, not just that id; the payouts below follow the
    // same rule. No half-read product reaches the catalogue.
    for (auto it = ids->begin(); it != ids->end(); ++it) {
      if (!it.value().is_string()) {
        why = "\"" + p.id + "\" has a store id that is not text";
        return std::nullopt;
      }
      p.storeIDs.push_back({it.key(), it.value().get<std::string>()});
    }
  }
  if (auto payouts = entry.find("payouts"); payouts != entry.end()) {
    if (!payouts->is_array()) {
      why = "\"" + p.id + "\" has \"payouts\" that are not a list";
      return std::nullopt;
    }
    for (const Json& po : *payouts) {
      ProductPayout payout;
      // Each payout has its own flag, which starts false for a non-object so that no member is
      // looked up in it. A missing "quantity" keeps the default of ProductPayout.
      bool pok = po.is_object();
      if (pok) {
        payout.type = StringMember(po, "type", true, pok);
        payout.subtype = StringMember(po, "subtype", false, pok);
        payout.data = StringMember(po, "data", false, pok);
        auto q = po.find("quantity");
        if (q != po.end()) {
          if (q->is_number()) {
            payout.quantity = q->get<double>();
          } else {
            pok = false;
          }
        }
      }
      if (!pok) {
        why = "\"" + p.id + "\" has a payout that does not read";
        return std::nullopt;
      }
      p.payouts.push_back(std::move(payout));
    }
  }
  return p;
}

}  // namespace

// Problem lines start with a verb or a position, such as "is not JSON" or "products[2]", because
// LoadCatalog puts the subject in front of them.
ProductCatalog ParseProductCatalog(std::string_view text, std::vector<std::string>& problems) {
  ProductCatalog catalog;
  Json document;
  try {
    document = json::Parse(text);
  } catch (const json::JsonError& e) {
    problems.push_back(std::string("is not JSON: ") + e.what());
    return catalog;
  }
  // The order matters: the document must be an object before its key is asked for, and the key
  // must exist before it is indexed.
  if (!document.is_object() || !document.contains("products") || !document["products"].is_array()) {
    problems.push_back("is not an object with a \"products\" list");
    return catalog;
  }
  std::size_t index = 0;
  for (const Json& entry : document["products"]) {
    std::string why;
    std::optional<CatalogProduct> product = ReadCatalogProduct(entry, why);
    // The first entry with an id wins. Only accepted products are compared, so a broken entry does
    // not block a later good one with the same id.
    if (product && std::any_of(catalog.products.begin(), catalog.products.end(),
                               [&](const CatalogProduct& c) { return c.id == product->id; })) {
      why = "\"" + product->id + "\" is listed twice";
      product.reset();
    }
    if (product) {
      catalog.products.push_back(std::move(*product));
    } else {
      problems.push_back("products[" + std::to_string(index) + "] " + why + ", left out");
    }
    // Counts rejected entries too, so the number in a message is the zero-based position in the
    // file. If entry 0 is bad and entry 1 is good, a bad third entry is still reported as
    // products[2].
    ++index;
  }
  return catalog;
}

PendingPurchasesFile ParsePendingPurchases(std::string_view text, std::vector<std::string>& problems) {
  PendingPurchasesFile file;
  Json document;
  try {
    document = json::Parse(text);
  } catch (const json::JsonError& e) {
    problems.push_back(std::string("is not JSON: ") + e.what());
    return file;
  }
  if (!document.is_object()) {
    problems.push_back("is not a JSON object");
    return file;
  }
  // A file without "next" keeps the starting value 1 and is no problem. Zero, a negative number, a
  // fraction or text is reported and leaves the same 1.
  if (auto next = document.find("next"); next != document.end()) {
    if (next->is_number_unsigned() && next->get<std::uint64_t>() > 0) {
      file.nextTransaction = next->get<std::uint64_t>();
    } else {
      problems.push_back("\"next\" is not a count above 0");
    }
  }
  auto list = document.find("pending");
  // A missing list means nothing is pending and is not reported, unlike a list of the wrong kind.
  if (list == document.end()) return file;
  if (!list->is_array()) {
    problems.push_back("\"pending\" is not a list");
    return file;
  }
  std::size_t index = 0;
  for (const Json& entry : *list) {
    bool ok = entry.is_object();
    PendingPurchase p;
    if (ok) {
      p.productID = StringMember(entry, "product", true, ok);
      p.transactionID = StringMember(entry, "tx", true, ok);
      if (auto d = entry.find("deferred"); d != entry.end()) {
        if (d->is_boolean()) {
          p.deferred = d->get<bool>();
        } else {
          ok = false;
        }
      }
    }
    // Purchases are told apart by transaction id, as RemovePending does, so the same product may
    // appear twice under "T3" and "T4". A second "T3" is dropped and the first one stays.
    const bool duplicate = ok && std::any_of(file.purchases.begin(), file.purchases.end(), [&](const PendingPurchase& q) {
                             return q.transactionID == p.transactionID;
                           });
    if (ok && !p.productID.empty() && !p.transactionID.empty() && !duplicate) {
      file.purchases.push_back(std::move(p));
    } else {
      problems.push_back("pending[" + std::to_string(index) + "] does not read, dropped");
    }
    ++index;
  }
  return file;
}

std::string WritePendingPurchases(const PendingPurchasesFile& file) {
  Json document = Json::object();
  document["next"] = file.nextTransaction;
  Json list = Json::array();
  for (const PendingPurchase& p : file.purchases) {
    Json entry = Json::object();
    entry["product"] = p.productID;
    entry["tx"] = p.transactionID;
    // Written only when true; the parser reads a missing flag as false, so both states survive a
    // round trip.
    if (p.deferred) entry["deferred"] = true;
    list.push_back(std::move(entry));
  }
  document["pending"] = std::move(list);
  return json::Dump(document, true);
}

std::string LocalizedPriceString(const Decimal& price, const std::string& isoCode) {
  if (const CultureInfo* culture = FindCultureForCurrency(isoCode)) return FormatCurrency(price, *culture);
  return FormatInvariant(price) + " " + isoCode;
}

// ---- the shared store ----

Store& Store::Shared() {
  // Built on the first call, so the frame driver below can be registered during static
  // initialisation without a store existing yet.
  static Store shared;
  return shared;
}

// Resets the one object in place, so references already taken from Shared() stay valid. Settings
// and scripts are cleared here because ResetRuntimeState leaves them alone. The files on disk are
// not touched.
void Store::ResetShared() {
  Store& s = Shared();
  s.catalogFile_.clear();
  s.dataDirectory_.clear();
  s.initFailure_.reset();
  s.scripted_.clear();
  s.defaultOutcome_ = Outcome::Completed();
  s.ResetRuntimeState();
}

namespace {
// The frame loop drives the shared store; a torn-down player leaves a fresh one behind.
const bool kStoreDriven = FrameDrivers::Add(FrameDriver{
    nullptr,
    [](float, float) { Store::Shared().Update(); },
    [] { Store::ResetShared(); },
});
}  // namespace

Store::Store() { (void)kStoreDriven; }

// Queued answers are dropped with the rest, so a callback asked for before the reset does not
// arrive after it. The queue and the tick counter must be cleared together: an entry stamped 500
// would otherwise wait until a counter restarted at 0 passed 500. Clearing `pendingLoaded_` makes
// the next initialisation read the file again.
void Store::ResetRuntimeState() {
  listener_ = nullptr;
  configuration_ = StoreConfiguration{};
  initializing_ = false;
  initialized_ = false;
  products_.clear();
  purchasing_.reset();
  pendingFile_ = PendingPurchasesFile{};
  pendingLoaded_ = false;
  ticks_ = 0;
  due_.clear();
  log_.clear();
  completedCount_ = 0;
  pendingAnswerCount_ = 0;
}

std::string Store::PendingFilePath() const {
  const std::filesystem::path dir = dataDirectory_.empty() ? Application::persistentDataPath() : dataDirectory_;
  return (dir / kPendingFileName).string();
}

std::string Store::LogFilePath() const {
  const std::filesystem::path dir = dataDirectory_.empty() ? Application::persistentDataPath() : dataDirectory_;
  return (dir / kLogFileName).string();
}

// The file is read anew on each call. Every failure ends in a warning and an empty catalogue
// instead of an exception, which FinishInitialization then turns into NoProductsAvailable.
ProductCatalog Store::LoadCatalog() const {
  if (catalogFile_.empty()) {
    Log::Warning("[Store] no product catalogue file is set; the catalogue is empty");
    return {};
  }
  std::optional<std::string> text;
  try {
    text = json::ReadFile(catalogFile_);
  } catch (const std::exception& e) {
    Log::Warning(std::string("[Store] the product catalogue cannot be read: ") + e.what());
    return {};
  }
  if (!text) {
    Log::Warning("[Store] the product catalogue " + catalogFile_ + " is missing; the catalogue is empty");
    return {};
  }
  std::vector<std::string> problems;
  ProductCatalog catalog = ParseProductCatalog(*text, problems);
  for (const std::string& p : problems) Log::Warning("[Store] the product catalogue " + p);
  return catalog;
}

// The stamp is the current tick, and entries are added at the back, so the queue stays in order of
// age and Update need only look at its front.
void Store::Schedule(std::function<void()> deliver) { due_.push_back(Due{ticks_, std::move(deliver)}); }

// Worked example: a call made at tick 5 is stamped 5. The next Update moves the counter to 6 and
// runs it, since 5 < 6. Anything scheduled during that run is stamped 6, fails 6 < 6 and waits for
// tick 7.
void Store::Update() {
  ++ticks_;
  // Only what was asked for before this frame; what the deliveries ask for waits for the next.
  while (!due_.empty() && due_.front().afterTick < ticks_) {
    // Taken off the queue before it runs, because the closure can add entries or clear the queue
    // through the store.
    Due next = std::move(due_.front());
    due_.pop_front();
    next.deliver();
  }
}

// An ignored call gets no callback at all, not even a failure. After a failed initialisation both
// flags are false, so a new attempt is accepted.
void Store::Initialize(IStoreListener& listener, StoreConfiguration configuration) {
  if (initializing_ || initialized_) {
    Log::Warning("[Store] Initialize() - already initialised; ignored");
    return;
  }
  // The pointer is kept without ownership, so the listener must stay alive until it calls Detach
  // or the store is reset.
  listener_ = &listener;
  configuration_ = std::move(configuration);
  initializing_ = true;
  WriteLog("initialize", "", std::to_string(configuration_.products.size()) + " products", "");
  Schedule([this] { FinishInitialization(); });
}

void Store::Detach(IStoreListener& listener) {
  // Only the current listener can remove itself. Queued closures stay in the queue and test
  // `listener_` when they run.
  if (listener_ == &listener) listener_ = nullptr;
}

void Store::FinishInitialization() {
  initializing_ = false;
  // With the listener gone the attempt ends quietly: the store stays uninitialised, and a scripted
  // failure is kept for the next attempt.
  if (listener_ == nullptr) return;
  if (initFailure_) {
    const InitializationFailureReason reason = *initFailure_;
    // A scripted failure is used up by one attempt; cleared before the callback, so one the
    // listener scripts from inside it is not lost.
    initFailure_.reset();
    WriteLog("initialize_failed", "", engine::ToString(reason), "");
    listener_->OnInitializeFailed(reason);
    return;
  }
  const ProductCatalog catalog = LoadCatalog();
  products_.clear();
  // The result follows the order of the configuration, not of the catalogue. The definition comes
  // from the configuration; texts and price come from the catalogue.
  for (const ProductDefinition& d : configuration_.products) {
    auto it = std::find_if(catalog.products.begin(), catalog.products.end(),
                           [&](const CatalogProduct& c) { return c.id == d.id; });
    if (it == catalog.products.end()) {
      Log::Warning("[Store] \"" + d.id + "\" is not in the catalogue; the store does not sell it");
      continue;
    }
    Product p;
    p.definition = d;
    p.metadata.localizedTitle = it->title;
    p.metadata.localizedDescription = it->description;
    p.metadata.localizedPrice = it->price;
    p.metadata.isoCurrencyCode = it->isoCurrencyCode;
    p.metadata.localizedPriceString = LocalizedPriceString(it->price, it->isoCurrencyCode);
    products_.push_back(std::move(p));
  }
  if (products_.empty()) {
    WriteLog("initialize_failed", "", engine::ToString(InitializationFailureReason::NoProductsAvailable), "");
    listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    return;
  }
  initialized_ = true;
  // Must come before the first purchase is recorded. Numbering then continues from the stored
  // counter, and SavePending, which writes the whole list, does not replace stored purchases with
  // an empty one.
  LoadPending();
  WriteLog("initialized", "", std::to_string(products_.size()) + " products", "");
  listener_->OnInitialized(*this);
  // What was left pending last time (deferred ones included) comes now, on the next frame.
  for (PendingPurchase& p : pendingFile_.purchases) {
    // Copied by value, because the list entry can move or be erased before the queued closure
    // runs.
    const std::string productID = p.productID;
    const std::string tx = p.transactionID;
    Schedule([this, productID, tx] { Deliver(productID, tx, false); });
  }
}

// The pointer leads into `products_` and is good only until that vector is rebuilt or cleared. Ids
// match exactly, and an unknown one gives null.
const Product* Store::WithID(const std::string& id) const {
  for (const Product& p : products_) {
    if (p.id() == id) return &p;
  }
  return nullptr;
}

Store::Outcome Store::TakeOutcome() {
  // Scripted outcomes are used once, in the order they were added; the default is not used up.
  if (scripted_.empty()) return defaultOutcome_;
  Outcome o = scripted_.front();
  scripted_.pop_front();
  return o;
}

// Returns a copy, so the transaction id never ends up in the shared product list. An unknown id
// still gives a product with that id, which lets a failure name what was asked for.
Product Store::ProductFor(const std::string& productID, const std::string& transactionID) const {
  Product p;
  if (const Product* known = WithID(productID)) {
    p = *known;
  } else {
    p.definition.id = productID;
  }
  p.transactionID = transactionID;
  return p;
}

// The checks run from the store's state to the product to the purchase slot, and the first that
// fails decides the reason. A refused purchase takes no scripted outcome and no transaction
// number.
void Store::InitiatePurchase(const std::string& productID) {
  WriteLog("purchase", productID, "", "");
  if (!initialized_) {
    Schedule([this, productID] { Fail(productID, PurchaseFailureReason::PurchasingUnavailable); });
    return;
  }
  if (WithID(productID) == nullptr) {
    Schedule([this, productID] { Fail(productID, PurchaseFailureReason::ProductUnavailable); });
    return;
  }
  if (purchasing_) {
    Schedule([this, productID] { Fail(productID, PurchaseFailureReason::ExistingPurchasePending); });
    return;
  }
  purchasing_ = productID;
  const Outcome outcome = TakeOutcome();
  if (outcome.kind == Outcome::Kind::Fail) {
    Schedule([this, productID, outcome] {
      // The slot is freed before the listener is told, so the listener can start another purchase
      // from inside its callback. The other outcomes below do the same.
      purchasing_.reset();
      Fail(productID, outcome.reason);
    });
    return;
  }
  // A paid purchase exists from here on: it is written down before the game hears of it.
  const std::string tx = "T" + std::to_string(pendingFile_.nextTransaction++);
  pendingFile_.purchases.push_back(PendingPurchase{productID, tx, outcome.kind == Outcome::Kind::Defer});
  SavePending();
  switch (outcome.kind) {
    case Outcome::Kind::Defer:
      Schedule([this, productID, tx] {
        purchasing_.reset();
        WriteLog("deferred", productID, "delivered at the next start", tx);
        Fail(productID, PurchaseFailureReason::ExistingPurchasePending, tx);
      });
      break;
    case Outcome::Kind::Duplicate:
      Schedule([this, productID, tx] {
        purchasing_.reset();
        Deliver(productID, tx, false);
        // The same transaction once more, a frame later, as the store's duplicate report.
        Schedule([this, productID, tx] { Deliver(productID, tx, true); });
      });
      break;
    default:
      Schedule([this, productID, tx] {
        purchasing_.reset();
        Deliver(productID, tx, false);
      });
      break;
  }
}

// Without a listener nothing is logged or changed, so the purchase stays in the list for a later
// start. A duplicate report touches neither the pending list nor the counters.
void Store::Deliver(const std::string& productID, const std::string& transactionID, bool duplicate) {
  if (listener_ == nullptr) return;
  const Product product = ProductFor(productID, transactionID);
  if (duplicate) {
    WriteLog("failed", productID, engine::ToString(PurchaseFailureReason::DuplicateTransaction), transactionID);
    listener_->OnPurchaseFailed(product, PurchaseFailureReason::DuplicateTransaction);
    return;
  }
  if (WithID(productID) == nullptr) {
    Log::Warning("[Store] a pending purchase of \"" + productID + "\", which the store no longer sells, stays pending");
    return;
  }
  // The flag means "not yet delivered", so it is cleared and saved before the game is called.
  for (PendingPurchase& p : pendingFile_.purchases) {
    if (p.transactionID == transactionID && p.deferred) {
      p.deferred = false;
      SavePending();
    }
  }
  const PurchaseProcessingResult result = listener_->ProcessPurchase(product);
  WriteLog("delivered", productID, engine::ToString(result), transactionID);
  // If the game already confirmed the purchase from inside ProcessPurchase, RemovePending finds no
  // match and writes nothing. Any other answer leaves the purchase in the list, to be confirmed
  // later or delivered again after the next start.
  if (result == PurchaseProcessingResult::Complete) {
    ++completedCount_;
    RemovePending(transactionID);
  } else {
    ++pendingAnswerCount_;
  }
}

void Store::Fail(const std::string& productID, PurchaseFailureReason reason, const std::string& transactionID) {
  // A pending reason together with a transaction id comes only from the deferred case, which has
  // already logged its own "deferred" line. A purchase refused because another is running has no
  // id and is logged here.
  if (reason != PurchaseFailureReason::ExistingPurchasePending || transactionID.empty()) {
    WriteLog("failed", productID, engine::ToString(reason), transactionID);
  }
  // Tested after logging, so a purchase tried before any Initialize still leaves a line although
  // nobody is called.
  if (listener_ == nullptr) return;
  listener_->OnPurchaseFailed(ProductFor(productID, transactionID), reason);
}

// Needs the product handed to ProcessPurchase, because the transaction id is the key. The entries
// of Products() are given none by this store. The answer counters do not change.
void Store::ConfirmPendingPurchase(const Product& product) {
  WriteLog("confirmed", product.id(), "", product.transactionID);
  RemovePending(product.transactionID);
}

void Store::RestoreTransactions(std::function<void(bool)> completed) {
  WriteLog("restore", "", "", "");
  Schedule([completed = std::move(completed)] {
    // Calling an empty std::function throws, so a caller may pass none. The result is true in
    // every case, and no initialisation is needed.
    if (completed) completed(true);
  });
}

void Store::RemovePending(const std::string& transactionID) {
  auto& list = pendingFile_.purchases;
  const auto before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const PendingPurchase& p) { return p.transactionID == transactionID; }),
             list.end());
  // The file is written only when an entry really went, so removing an unknown id costs no write.
  // The transaction counter is not lowered, so numbers are not handed out again.
  if (list.size() != before) SavePending();
}

void Store::LoadPending() {
  if (pendingLoaded_) return;
  // Set before reading, so a failed read is not tried again during this run.
  pendingLoaded_ = true;
  std::string path;
  std::optional<std::string> text;
  try {
    path = PendingFilePath();
    text = json::ReadFile(path);
  } catch (const std::exception& e) {
    Log::Warning(std::string("[Store] the pending purchases cannot be read: ") + e.what());
    return;
  }
  // No file is normal at a first start, so it brings no warning.
  if (!text) return;
  std::vector<std::string> problems;
  pendingFile_ = ParsePendingPurchases(*text, problems);
  if (problems.empty()) return;
  for (const std::string& p : problems) Log::Warning("[Store] " + path + " " + p);
  // What could not be read is kept aside before the file is written again.
  try {
    files::Copy(path, path + ".bkp");
  } catch (const std::exception& e) {
    Log::Warning(std::string("[Store] the unreadable pending purchases cannot be kept aside: ") + e.what());
  }
}

// A failed write is logged and goes no further: the purchase carries on in memory, and the next
// change tries to write the whole list again. The path is built inside the try so that its errors
// are caught too.
void Store::SavePending() {
  try {
    files::WriteAtomic(PendingFilePath(), WritePendingPurchases(pendingFile_));
  } catch (const std::exception& e) {
    Log::Error(std::string("[Store] the pending purchases cannot be written: ") + e.what());
  }
}

void Store::WriteLog(const std::string& event, const std::string& productID, const std::string& detail,
                     const std::string& transactionID) {
  Json line = Json::object();
  if (const Player* p = Player::Current()) line["frame"] = p->FrameCount();
  line["event"] = event;
  if (!productID.empty()) line["product"] = productID;
  if (!transactionID.empty()) line["tx"] = transactionID;
  if (!detail.empty()) line["detail"] = detail;
  std::string text = json::Dump(line);
  // Kept in memory before the file is tried, so LogLines() has the line whatever happens on disk.
  // Empty arguments were left out of the object above, and "frame" appears only while a player is
  // running.
  log_.push_back(text);
  try {
    // Opened and closed for each line, so a line is handed over before the next step of the store.
    // Opening reports failure through the stream's state, not by throwing, hence the test below.
    // Binary mode keeps the line end a single '\n' on every platform.
    std::ofstream out(LogFilePath(), std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
  } catch (const std::exception&) {
    // The lines stay readable in LogLines(); the file is a convenience.
  }
}

}  // namespace engine
