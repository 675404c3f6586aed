#pragma once
// The shared serializer of save records, over ordered JSON documents.
//
// A record lists its members once, for writing and for reading alike:
//
//   struct PopupData {
//     int lvl = 0;
//     template <class V> void Describe(V& v) { v("lvl", lvl); }
//   };
//
// Writing emits the keys in that order. Populating reads the keys that are present into the
// existing object and leaves the others at whatever they held (their defaults); a present list or
// map replaces the old content, it never appends. A record may also have `void OnDeserialized()`,
// which runs after it has been populated. A derived record describes its base first by calling
// `Base::Describe(v)`.
//
// Member kinds: bool; integers (64-bit included; character types are not numbers and are refused);
// float and double; std::string; enums (written as their integer); std::vector, std::list and
// std::array of supported kinds; std::map and std::unordered_map with string or integer keys
// (unordered maps are written in key order, so equal content gives equal text); std::optional
// (null when empty); nested records; glm vectors (an object with "x", "y", "z", "w");
// std::unique_ptr / std::shared_ptr to records, polymorphic ones included; and definition assets,
// held as a pointer or a Ref to an engine::ScriptableObject subclass.
//
// Polymorphism: a pointer member whose pointee's runtime type differs from the declared type is
// written with "$type" first, carrying the short name from TypeRegistry; a pointee of exactly the
// declared type carries no "$type". Writing a runtime type with no registered name for the declared
// base is an error; there is no fallback name. On reading, a "$type" naming no registered type never
// makes anything: as a direct element of a std::vector or std::list the element is skipped (the
// rest keeps its order), anywhere else (a map value, a std::array, a member, deeper inside an
// element) it is an UnknownTypeError. Reading a pointer member always makes a new object of the
// named type; a nested record held by value is populated in place. Records nested more than
// 256 deep (possible only through a recursive type) are refused.
//
// Definition assets are written as the string id the call's AssetDictionary gives them, or null
// when there is no dictionary or the asset is not in it. On reading, null, an id the dictionary
// does not know, an id of an asset of another class and any id without a dictionary all give no
// asset; such ids are collected in ReadOptions::unresolvedAssetIds for the caller to log.
//
// Values read leniently where no data can be lost: an integer member accepts 5.0 but not 5.5 or a
// value outside its range; a float member accepts any number (clamped to the float range) and the
// texts "NaN", "Infinity" and "-Infinity", which is how non-finite values are written. A null read
// into a string or a container empties it, into an optional or a pointer empties it, and into a
// record or a glm vector resets it to a default-made one; a null into a bool, a number or an enum
// is an error. A record held by value may carry its own registered name as "$type"; another name
// is an error. Any other mismatch is a JsonError naming where it happened. A record may catch the
// error of one member and go on; ReadOptions::unreadMembers counts such members, and with
// skippedTypeNames and unresolvedAssetIds tells a caller whether a read that ended well kept
// everything its text held.
//
// Entry points (at the end of this file): ToJson / ToJsonPolymorphic, Populate, FromJson, and the
// text forms SerializeText / SerializePolymorphicText / DeserializeText / PopulateText. Dump and
// Parse are in json.h.
//
// Threads: every function here is reentrant. The registry is meant to be filled at start-up and
// only read afterwards; it is locked all the same, so reads from several threads are safe. A
// record and a dictionary are only read by a write and only written by a populate: the caller
// keeps other threads off them for the length of the call.

#include <algorithm>
#include <array>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/object.h"
#include "platform/serialization/asset_dictionary.h"
#include "platform/serialization/json.h"

namespace engine::json {

struct WriteOptions {
  const AssetDictionary* dictionary = nullptr;
};

struct ReadOptions {
  const AssetDictionary* dictionary = nullptr;
  // While true, a list element whose "$type" names no registered type is dropped; while false it
  // is an UnknownTypeError like everywhere else.
  bool skipUnknownTypesInLists = true;
  // While true, a key that no member of its record describes is a JsonError.
  bool errorOnUnknownMember = false;
  // When set, receives every asset id that gave no asset.
  std::vector<std::string>* unresolvedAssetIds = nullptr;
  // When set, receives the type name of every list element that was dropped.
  std::vector<std::string>* skippedTypeNames = nullptr;
  // When set, counts the members whose read failed while their record went on without them (a
  // record that catches a member's error keeps that member's previous value). Such a read ends
  // well but does not hold all the text held; a failure that ends the whole read is not counted.
  std::size_t* unreadMembers = nullptr;
};

// Handed to Describe() while writing.
class JsonWriter {
 public:
  JsonWriter(Json& object, const WriteOptions& options) : object_(object), options_(options) {}
  template <class T>
  void operator()(std::string_view key, const T& member);

 private:
  Json& object_;
  const WriteOptions& options_;
};

// Handed to Describe() while populating.
class JsonReader {
 public:
  JsonReader(const Json& object, const ReadOptions& options) : object_(object), options_(options) {}
  template <class T>
  void operator()(std::string_view key, T& member);
  // Checks for keys no member claimed, when the options ask for that.
  void Finish() const;
  // For a record that reads a member's written form itself and refuses it (a text that is no
  // date): counts like a member whose read failed.
  void NoteUnreadMember() { ++failed_; }
  // The members whose read threw so far.
  std::size_t FailedMembers() const { return failed_; }

 private:
  const Json& object_;
  const ReadOptions& options_;
  std::vector<std::string> described_;
  std::size_t failed_ = 0;
  // Where the next member is looked for first: members mostly come in the order they are described.
  std::size_t next_ = 0;
};

// Handed to Describe() while writing straight to text: the text Dump() writes, compact, of the
// object JsonWriter would build, made without the document. Open on construction; Close() ends it.
class TextWriter {
 public:
  TextWriter(std::string& out, const WriteOptions& options, int depth);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  template <class T>
  void operator()(std::string_view key, const T& member);
  // The "$type" member, which comes first.
  void TypeTag(const std::string& name);
  // A map's entry or a vector's component: no member checks, as a document's keys have none.
  template <class T>
  void Entry(std::string_view key, const T& value);
  void Close();

 private:
  void Key(std::string_view key);
  void Separate() {
    if (!empty_) out_.push_back(',');
    empty_ = false;
  }

  std::string& out_;
  const WriteOptions& options_;
  int depth_;               // the object's own; its members are one deeper
  std::size_t keysFrom_;    // where its keys start in the thread's list of keys being written
  bool empty_ = true;
};

// The closed set of short type names. Register every (derived, declared base) pair a document
// holds: `TypeRegistry::Register<CurrencyRewardInstance, AZindleRewardInstance>("r_curr")`.
class TypeRegistry {
 public:
  struct Binding {
    std::string name;
    void* (*create)();  // a new Derived, as a Base* in a void*
    void (*write)(const void* base, Json& object, const WriteOptions& options);
    void (*writeText)(const void* base, TextWriter& writer);
    void (*read)(const Json& object, void* base, const ReadOptions& options);
  };

  // One name per type and one type per name (std::invalid_argument otherwise). Registering the
  // same pair again is harmless, and a type may be registered under several bases with its name.
  template <class Derived, class Base>
  static void Register(const std::string& name);

  // Makes `alias` read as the type now registered under `existingName`; writing keeps the
  // registered name. False (and nothing added) when `existingName` is not registered;
  // std::invalid_argument when the alias already names another type.
  static bool AddAlias(const std::string& alias, const std::string& existingName);

  static std::optional<std::type_index> TypeOf(std::string_view name);
  static std::optional<std::string> NameOf(std::type_index type);
  static std::optional<Binding> Find(std::type_index derived, std::type_index base);

  // Forgets every name, alias and binding (tests start from an empty registry).
  static void Reset();

 private:
  static void Add(std::type_index derived, std::type_index base, const std::string& derivedName, Binding binding);
};

namespace detail {

inline constexpr const char* kReader = "[JsonReader]";
inline constexpr const char* kWriter = "[JsonWriter]";
inline constexpr std::string_view kTypeKey = "$type";

// Keys of one record mostly differ in length or first letter, which is told without a call.
inline bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         (b.empty() || (a.front() == b.front() &&
                        std::char_traits<char>::compare(a.data() + 1, b.data() + 1, b.size() - 1) == 0));
}

// The object's member named `key`, or null. The search starts at `from` and wraps around, so a
// reader that takes the members in the text's order finds each at the first look; `from` is then
// moved past the member found.
inline const Json* FindMember(const Json& object, std::string_view key, std::size_t& from) {
  const auto& members = object.get_ref<const Json::object_t&>();
  const std::size_t n = members.size();
  std::size_t i = from < n ? from : 0;
  for (std::size_t looked = 0; looked < n; ++looked) {
    const auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(i));
    if (SameKey(member.first, key)) {
      from = i + 1;
      return &member.second;
    }
    if (++i == n) i = 0;
  }
  return nullptr;
}

// The object's "$type", or null.
inline const Json* FindTypeTag(const Json& object) {
  std::size_t from = 0;
  return FindMember(object, kTypeKey, from);
}

std::string Demangle(const char* mangled);
std::string TypeNameOf(const std::type_info& type);

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T> struct IsSequence : std::false_type {};
template <class T, class A> struct IsSequence<std::vector<T, A>> : std::true_type {};
template <class T, class A> struct IsSequence<std::list<T, A>> : std::true_type {};

template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T> struct IsUnorderedMap : std::false_type {};
template <class K, class V, class H, class E, class A>
struct IsUnorderedMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T> struct IsUniquePtr : std::false_type {};
template <class T> struct IsUniquePtr<std::unique_ptr<T, std::default_delete<T>>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<engine::Ref<T>> : std::true_type {};

template <class T> struct AssetTarget { using type = std::remove_pointer_t<T>; };
template <class T> struct AssetTarget<engine::Ref<T>> { using type = T; };

template <class T> struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q> struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};

template <class T>
inline constexpr bool kIsCharacter = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> ||
                                     std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
                                     std::is_same_v<T, char32_t>;

template <class T>
inline constexpr bool kIsNumber = std::is_integral_v<T> && !std::is_same_v<T, bool> && !kIsCharacter<T>;

struct ProbeVisitor {
  template <class M>
  void operator()(std::string_view, M&) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, ProbeVisitor& v) { t.Describe(v); };

template <class T>
concept AssetPointer = std::is_pointer_v<T> && std::is_base_of_v<ScriptableObject, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <class T>
concept RecordPointer = (IsUniquePtr<T>::value || IsSharedPtr<T>::value) && Record<typename T::element_type>;

// Element kinds that read from a JSON object and so may carry a "$type".
template <class T>
constexpr bool ReadsObject() {
  if constexpr (Record<T> || RecordPointer<T>) {
    return true;
  } else if constexpr (IsOptional<T>::value) {
    return ReadsObject<typename T::value_type>();
  } else {
    return false;
  }
}

template <class T>
Json WriteValue(const T& value, const WriteOptions& options);
template <class T>
void ReadValue(const Json& json, T& out, const ReadOptions& options);

template <class T>
void WriteMembers(const T& record, Json& object, const WriteOptions& options) {
  JsonWriter writer(object, options);
  // Describe binds members by non-const reference for the reader's sake; the writer only reads them.
  const_cast<T&>(record).Describe(writer);
}

// Records nest into records only through a recursive type (a reward made of rewards), so the depth
// of a read follows the text: a hostile file must not be able to exhaust the stack.
inline constexpr int kMaxRecordDepth = 256;

class DepthGuard {
 public:
  DepthGuard();
  ~DepthGuard();
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

template <class T>
void ReadMembers(const Json& object, T& record, const ReadOptions& options) {
  DepthGuard guard;
  JsonReader reader(object, options);
  record.Describe(reader);
  // Describe returned, so every member error it met was absorbed by the record.
  if (options.unreadMembers != nullptr) *options.unreadMembers += reader.FailedMembers();
  reader.Finish();
  if constexpr (requires { record.OnDeserialized(); }) record.OnDeserialized();
}

[[noreturn]] void ThrowKind(const char* expected, const Json& json);

// A by-value record may carry its own registered name (a document written through a base-typed
// member and read into a concrete one); any other "$type" is refused.
template <class T>
void CheckOwnTag(const Json& object) {
  const Json* tag = FindTypeTag(object);
  if (tag == nullptr) return;
  if (!tag->is_string()) throw JsonError(kReader, "\"$type\" must be a string");
  const std::string& name = tag->template get_ref<const std::string&>();
  auto type = TypeRegistry::TypeOf(name);
  if (!type) throw UnknownTypeError(kReader, name);
  if (*type != std::type_index(typeid(T))) {
    throw JsonError(kReader, "type '" + name + "' cannot be read into a " + TypeNameOf(typeid(T)));
  }
}

template <class T>
void ReadRecord(const Json& json, T& out, const ReadOptions& options) {
  if (json.is_null()) {
    if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) {
      out = T{};
      return;
    } else {
      throw JsonError(kReader, "null cannot stand for a " + TypeNameOf(typeid(T)));
    }
  }
  if (!json.is_object()) ThrowKind("an object", json);
  CheckOwnTag<T>(json);
  ReadMembers(json, out, options);
}

// How a value seen as a Base is written: nothing when it is a Base itself, else the binding of its
// runtime type (a JsonError when that type has no name as a Base).
template <class Base>
std::optional<TypeRegistry::Binding> WriterBinding(const Base& value) {
  if constexpr (std::is_polymorphic_v<Base>) {
    const std::type_index runtime(typeid(value));
    if (runtime != std::type_index(typeid(Base))) {
      auto binding = TypeRegistry::Find(runtime, typeid(Base));
      if (!binding) {
        throw JsonError(kWriter, "type " + TypeNameOf(typeid(value)) + " has no registered name as a " +
                                     TypeNameOf(typeid(Base)));
      }
      return binding;
    }
  }
  return std::nullopt;
}

// A record written as its static type must be of that type, or members would be lost.
template <class T>
void CheckWrittenAsItself(const T& value) {
  if constexpr (Record<T> && std::is_polymorphic_v<T>) {
    if (typeid(value) != typeid(T)) {
      throw JsonError(kWriter, "ToJson() - a " + TypeNameOf(typeid(value)) + " seen as a " + TypeNameOf(typeid(T)) +
                                   "; use ToJsonPolymorphic()");
    }
  }
}

template <class Base>
Json WritePolymorphic(const Base& value, const WriteOptions& options) {
  Json object = Json::object();
  if (const auto binding = WriterBinding(value)) {
    object.emplace(std::string(kTypeKey), binding->name);
    binding->write(static_cast<const void*>(&value), object, options);
    return object;
  }
  WriteMembers(value, object, options);
  return object;
}

// Makes the object a document names, after its "$type" or as the declared type.
template <class Base>
std::unique_ptr<Base> MakeFromObject(const Json& object, const ReadOptions& options) {
  if (!object.is_object()) ThrowKind("an object or null", object);
  const Json* tag = FindTypeTag(object);
  if (tag != nullptr) {
    if (!tag->is_string()) throw JsonError(kReader, "\"$type\" must be a string");
    const std::string& name = tag->template get_ref<const std::string&>();
    auto type = TypeRegistry::TypeOf(name);
    if (!type) throw UnknownTypeError(kReader, name);
    if (*type != std::type_index(typeid(Base))) {
      std::optional<TypeRegistry::Binding> binding;
      if constexpr (std::is_polymorphic_v<Base>) binding = TypeRegistry::Find(*type, typeid(Base));
      if (!binding) {
        throw JsonError(kReader, "type '" + name + "' cannot stand for a " + TypeNameOf(typeid(Base)));
      }
      std::unique_ptr<Base> made(static_cast<Base*>(binding->create()));
      binding->read(object, static_cast<void*>(made.get()), options);
      return made;
    }
  }
  if constexpr (std::is_abstract_v<Base> || !std::is_default_constructible_v<Base>) {
    throw JsonError(kReader, "no \"$type\" to make a " + TypeNameOf(typeid(Base)) + " from");
  } else {
    auto made = std::make_unique<Base>();
    ReadMembers(object, *made, options);
    return made;
  }
}

template <class I>
void ReadInteger(const Json& json, I& out) {
  if (json.is_number_unsigned()) {
    const auto v = json.template get<std::uint64_t>();
    if (!std::in_range<I>(v)) throw JsonError(kReader, "integer " + std::to_string(v) + " is out of range");
    out = static_cast<I>(v);
  } else if (json.is_number_integer()) {
    const auto v = json.template get<std::int64_t>();
    if (!std::in_range<I>(v)) throw JsonError(kReader, "integer " + std::to_string(v) + " is out of range");
    out = static_cast<I>(v);
  } else if (json.is_number_float()) {
    const double d = json.template get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) throw JsonError(kReader, "expected an integer, got " + FormatDouble(d));
    // 2^digits is exact in a double, unlike the type's maximum for 64-bit types.
    const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
    const double lowest = std::is_signed_v<I> ? -limit : 0.0;
    if (d < lowest || d >= limit) throw JsonError(kReader, "integer " + FormatDouble(d) + " is out of range");
    out = static_cast<I>(d);
  } else {
    ThrowKind("an integer", json);
  }
}

template <class F>
void ReadFloating(const Json& json, F& out) {
  if (json.is_number()) {
    const double d = json.template get<double>();
    if constexpr (std::is_same_v<F, float>) {
      // The shortest text of the float maximum reads as a double a little above it.
      constexpr double kMax = std::numeric_limits<float>::max();
      out = std::fabs(d) > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
    } else {
      out = static_cast<F>(d);
    }
    return;
  }
  if (json.is_string()) {
    const std::string& s = json.template get_ref<const std::string&>();
    if (s == "NaN") {
      out = std::numeric_limits<F>::quiet_NaN();
      return;
    }
    if (s == "Infinity" || s == "-Infinity") {
      out = s[0] == '-' ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
      return;
    }
  }
  ThrowKind("a number", json);
}

template <class F>
Json WriteFloating(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if constexpr (std::is_same_v<F, float>) {
    return ShortestDouble(value);
  } else {
    return static_cast<double>(value);
  }
}

template <class K>
std::string KeyToText(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (kIsNumber<K>) {
    return std::to_string(key);
  } else {
    static_assert(kAlwaysFalse<K>, "map keys must be strings or integers");
  }
}

template <class K>
K KeyFromText(const std::string& text) {
  if constexpr (std::is_same_v<K, std::string>) {
    return text;
  } else {
    K key{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      throw JsonError(kReader, "key '" + text + "' is not an integer in range");
    }
    return key;
  }
}

template <class E>
bool DropsUnknownElement(const Json& element, const ReadOptions& options) {
  if constexpr (ReadsObject<E>()) {
    if (!options.skipUnknownTypesInLists || !element.is_object()) return false;
    const Json* tag = FindTypeTag(element);
    if (tag == nullptr || !tag->is_string()) return false;
    const std::string& name = tag->template get_ref<const std::string&>();
    if (TypeRegistry::TypeOf(name)) return false;
    if (options.skippedTypeNames) options.skippedTypeNames->push_back(name);
    return true;
  } else {
    (void)element;
    (void)options;
    return false;
  }
}

template <class C>
void ReadSequence(const Json& json, C& out, const ReadOptions& options) {
  using E = typename C::value_type;
  if (json.is_null()) {
    out.clear();
    return;
  }
  if (!json.is_array()) ThrowKind("an array or null", json);
  C fresh;
  if constexpr (requires { fresh.reserve(json.size()); }) fresh.reserve(json.size());
  std::size_t index = 0;
  for (const auto& element : json) {
    if (!DropsUnknownElement<E>(element, options)) {
      try {
        E value{};
        ReadValue(element, value, options);
        fresh.push_back(std::move(value));
      } catch (JsonError& e) {
        e.PrependIndex(index);
        throw;
      }
    }
    ++index;
  }
  out = std::move(fresh);
}

template <class M>
void ReadMap(const Json& json, M& out, const ReadOptions& options) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  if (json.is_null()) {
    out.clear();
    return;
  }
  if (!json.is_object()) ThrowKind("an object or null", json);
  M fresh;
  for (const auto& [text, element] : json.items()) {
    try {
      K key = KeyFromText<K>(text);
      V value{};
      ReadValue(element, value, options);
      fresh.emplace(std::move(key), std::move(value));
    } catch (JsonError& e) {
      e.PrependKey(text);
      throw;
    }
  }
  out = std::move(fresh);
}

template <class M>
Json WriteMap(const M& map, const WriteOptions& options) {
  Json object = Json::object();
  auto put = [&](const auto& key, const auto& value) { object.emplace(KeyToText(key), WriteValue(value, options)); };
  if constexpr (IsUnorderedMap<M>::value) {
    std::vector<const typename M::value_type*> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* entry : entries) put(entry->first, entry->second);
  } else {
    for (const auto& [key, value] : map) put(key, value);
  }
  return object;
}

inline constexpr const char* kGlmKeys[] = {"x", "y", "z", "w"};

// The id an asset member is written as: none for no asset, no dictionary or an asset it lacks.
template <class T>
const std::string* AssetIdOf(const T& value, const WriteOptions& options) {
  const ScriptableObject* asset = nullptr;
  if constexpr (IsRef<T>::value) {
    asset = value.Get();
  } else {
    asset = value;
  }
  return asset == nullptr || options.dictionary == nullptr ? nullptr : options.dictionary->IdOf(asset);
}

template <class T>
Json WriteValue(const T& value, const WriteOptions& options) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return WriteValue(static_cast<std::underlying_type_t<T>>(value), options);
  } else if constexpr (kIsNumber<T>) {
    if constexpr (std::is_signed_v<T>) {
      return static_cast<std::int64_t>(value);
    } else {
      return static_cast<std::uint64_t>(value);
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    static_assert(!std::is_same_v<T, long double>, "long double is not supported");
    return WriteFloating(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (AssetPointer<T> || IsRef<T>::value) {
    const std::string* id = AssetIdOf(value, options);
    return id ? Json(*id) : Json(nullptr);
  } else if constexpr (IsOptional<T>::value) {
    return value ? WriteValue(*value, options) : Json(nullptr);
  } else if constexpr (RecordPointer<T>) {
    return value ? WritePolymorphic(*value, options) : Json(nullptr);
  } else if constexpr (IsSequence<T>::value || IsStdArray<T>::value) {
    using E = typename T::value_type;
    Json array = Json::array();
    for (const auto& element : value) array.push_back(WriteValue<E>(element, options));
    return array;
  } else if constexpr (IsMap<T>::value) {
    return WriteMap(value, options);
  } else if constexpr (IsGlmVec<T>::value) {
    Json object = Json::object();
    for (glm::length_t i = 0; i < T::length(); ++i) object.emplace(kGlmKeys[i], WriteValue(value[i], options));
    return object;
  } else if constexpr (Record<T>) {
    Json object = Json::object();
    WriteMembers(value, object, options);
    return object;
  } else {
    static_assert(kAlwaysFalse<T>, "this member kind is not supported by the serializer");
  }
}

template <class T>
void ReadValue(const Json& json, T& out, const ReadOptions& options) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) ThrowKind("true or false", json);
    out = json.template get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    ReadValue(json, raw, options);
    out = static_cast<T>(raw);
  } else if constexpr (kIsNumber<T>) {
    ReadInteger(json, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    static_assert(!std::is_same_v<T, long double>, "long double is not supported");
    ReadFloating(json, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (json.is_null()) {
      out.clear();
    } else if (json.is_string()) {
      out = json.template get_ref<const std::string&>();
    } else {
      ThrowKind("a string or null", json);
    }
  } else if constexpr (AssetPointer<T> || IsRef<T>::value) {
    using A = typename AssetTarget<T>::type;
    if (json.is_null()) {
      out = nullptr;
      return;
    }
    if (!json.is_string()) ThrowKind("an asset id or null", json);
    const std::string& id = json.template get_ref<const std::string&>();
    ScriptableObject* asset = options.dictionary ? options.dictionary->AssetOf(id) : nullptr;
    A* typed = asset ? dynamic_cast<A*>(asset) : nullptr;
    if (typed == nullptr && options.unresolvedAssetIds) options.unresolvedAssetIds->push_back(id);
    out = T(typed);
  } else if constexpr (IsOptional<T>::value) {
    if (json.is_null()) {
      out.reset();
      return;
    }
    if (!out) out.emplace();
    ReadValue(json, *out, options);
  } else if constexpr (RecordPointer<T>) {
    using Base = typename T::element_type;
    if (json.is_null()) {
      out.reset();
      return;
    }
    out = MakeFromObject<Base>(json, options);
  } else if constexpr (IsSequence<T>::value) {
    ReadSequence(json, out, options);
  } else if constexpr (IsStdArray<T>::value) {
    if (!json.is_array()) ThrowKind("an array", json);
    if (json.size() != out.size()) {
      throw JsonError(kReader, "expected " + std::to_string(out.size()) + " elements, got " + std::to_string(json.size()));
    }
    T fresh{};
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      try {
        ReadValue(json[i], fresh[i], options);
      } catch (JsonError& e) {
        e.PrependIndex(i);
        throw;
      }
    }
    out = std::move(fresh);
  } else if constexpr (IsMap<T>::value) {
    ReadMap(json, out, options);
  } else if constexpr (IsGlmVec<T>::value) {
    if (json.is_null()) {
      out = T{};
      return;
    }
    if (!json.is_object()) ThrowKind("an object", json);
    for (glm::length_t i = 0; i < T::length(); ++i) {
      auto it = json.find(kGlmKeys[i]);
      if (it == json.end()) continue;
      try {
        ReadValue(*it, out[i], options);
      } catch (JsonError& e) {
        e.PrependKey(kGlmKeys[i]);
        throw;
      }
    }
  } else if constexpr (Record<T>) {
    ReadRecord(json, out, options);
  } else {
    static_assert(kAlwaysFalse<T>, "this member kind is not supported by the serializer");
  }
}

// ---- Straight to text: what Dump(WriteValue(value)) gives, without the document ----

[[noreturn]] void ThrowTooDeepToWrite();


template <class T>
void WriteText(std::string& out, const T& value, const WriteOptions& options, int depth);

template <class T>
void WriteMembersText(const T& record, TextWriter& writer) {
  const_cast<T&>(record).Describe(writer);
}

template <class Base>
void WritePolymorphicText(std::string& out, const Base& value, const WriteOptions& options, int depth) {
  TextWriter writer(out, options, depth);
  if (const auto binding = WriterBinding(value)) {
    writer.TypeTag(binding->name);
    binding->writeText(static_cast<const void*>(&value), writer);
  } else {
    WriteMembersText(value, writer);
  }
  writer.Close();
}

template <class I>
void WriteIntegerText(std::string& out, I value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

template <class T>
void WriteText(std::string& out, const T& value, const WriteOptions& options, int depth) {
  if (depth > kMaxDepth) ThrowTooDeepToWrite();
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    WriteText(out, static_cast<std::underlying_type_t<T>>(value), options, depth);
  } else if constexpr (kIsNumber<T>) {
    if constexpr (std::is_signed_v<T>) {
      WriteIntegerText(out, static_cast<std::int64_t>(value));
    } else {
      WriteIntegerText(out, static_cast<std::uint64_t>(value));
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    static_assert(!std::is_same_v<T, long double>, "long double is not supported");
    if (std::isnan(value)) {
      out += "\"NaN\"";
    } else if (std::isinf(value)) {
      out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else if constexpr (std::is_same_v<T, float>) {
      AppendNumber(out, ShortestDouble(value));
    } else {
      AppendNumber(out, static_cast<double>(value));
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    AppendString(out, value);
  } else if constexpr (AssetPointer<T> || IsRef<T>::value) {
    const std::string* id = AssetIdOf(value, options);
    if (id == nullptr) {
      out += "null";
    } else {
      AppendString(out, *id);
    }
  } else if constexpr (IsOptional<T>::value) {
    if (value) {
      WriteText(out, *value, options, depth);
    } else {
      out += "null";
    }
  } else if constexpr (RecordPointer<T>) {
    if (value) {
      WritePolymorphicText(out, *value, options, depth);
    } else {
      out += "null";
    }
  } else if constexpr (IsSequence<T>::value || IsStdArray<T>::value) {
    using E = typename T::value_type;
    if (value.empty()) {
      out += "[]";
      return;
    }
    out.push_back('[');
    bool first = true;
    for (const auto& element : value) {
      if (!first) out.push_back(',');
      first = false;
      WriteText<E>(out, element, options, depth + 1);
    }
    out.push_back(']');
  } else if constexpr (IsMap<T>::value) {
    TextWriter writer(out, options, depth);
    if constexpr (IsUnorderedMap<T>::value) {
      std::vector<const typename T::value_type*> entries;
      entries.reserve(value.size());
      for (const auto& entry : value) entries.push_back(&entry);
      std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
      for (const auto* entry : entries) writer.Entry(KeyToText(entry->first), entry->second);
    } else {
      for (const auto& [key, element] : value) writer.Entry(KeyToText(key), element);
    }
    writer.Close();
  } else if constexpr (IsGlmVec<T>::value) {
    TextWriter writer(out, options, depth);
    for (glm::length_t i = 0; i < T::length(); ++i) writer.Entry(kGlmKeys[i], value[i]);
    writer.Close();
  } else if constexpr (Record<T>) {
    TextWriter writer(out, options, depth);
    WriteMembersText(value, writer);
    writer.Close();
  } else {
    static_assert(kAlwaysFalse<T>, "this member kind is not supported by the serializer");
  }
}

}  // namespace detail

template <class T>
void TextWriter::operator()(std::string_view key, const T& member) {
  if (!key.empty() && key.front() == '$' && key == detail::kTypeKey) throw std::logic_error("[JsonWriter] \"$type\" is not a member name");
  Key(key);
  detail::WriteText(out_, member, options_, depth_ + 1);
}

template <class T>
void TextWriter::Entry(std::string_view key, const T& value) {
  Separate();
  AppendString(out_, key);
  out_.push_back(':');
  detail::WriteText(out_, value, options_, depth_ + 1);
}

template <class T>
void JsonWriter::operator()(std::string_view key, const T& member) {
  if (key == detail::kTypeKey) throw std::logic_error("[JsonWriter] \"$type\" is not a member name");
  auto [it, inserted] = object_.emplace(std::string(key), detail::WriteValue(member, options_));
  (void)it;
  if (!inserted) throw std::logic_error("[JsonWriter] key '" + std::string(key) + "' is described twice");
}

template <class T>
void JsonReader::operator()(std::string_view key, T& member) {
  if (options_.errorOnUnknownMember) described_.emplace_back(key);
  const Json* found = detail::FindMember(object_, key, next_);
  if (found == nullptr) return;
  try {
    detail::ReadValue(*found, member, options_);
  } catch (JsonError& e) {
    ++failed_;
    e.PrependKey(key);
    throw;
  }
}

template <class Derived, class Base>
void TypeRegistry::Register(const std::string& name) {
  static_assert(std::is_polymorphic_v<Base>, "a registered base must be polymorphic");
  static_assert(std::has_virtual_destructor_v<Base>, "a registered base needs a virtual destructor");
  static_assert(std::is_base_of_v<Base, Derived>, "Derived must derive from Base");
  static_assert(!std::is_abstract_v<Derived> && std::is_default_constructible_v<Derived>,
                "a registered type must be default-constructible");
  static_assert(detail::Record<Derived>, "a registered type must have Describe()");
  Binding binding;
  binding.name = name;
  binding.create = +[]() -> void* { return static_cast<void*>(static_cast<Base*>(new Derived())); };
  binding.write = +[](const void* base, Json& object, const WriteOptions& options) {
    detail::WriteMembers(dynamic_cast<const Derived&>(*static_cast<const Base*>(base)), object, options);
  };
  binding.writeText = +[](const void* base, TextWriter& writer) {
    detail::WriteMembersText(dynamic_cast<const Derived&>(*static_cast<const Base*>(base)), writer);
  };
  binding.read = +[](const Json& object, void* base, const ReadOptions& options) {
    detail::ReadMembers(object, dynamic_cast<Derived&>(*static_cast<Base*>(base)), options);
  };
  Add(typeid(Derived), typeid(Base), detail::TypeNameOf(typeid(Derived)), std::move(binding));
}

// ---- Top level ----------------------------------------------------------------------------------

// The document of a record (or of any supported value). A record is written as its static type:
// to write a derived object through a base with its "$type", use ToJsonPolymorphic.
template <class T>
Json ToJson(const T& value, const AssetDictionary* dictionary = nullptr) {
  detail::CheckWrittenAsItself(value);
  return detail::WriteValue(value, WriteOptions{dictionary});
}

// As a member declared as Base: "$type" first when the runtime type is another.
template <class Base>
Json ToJsonPolymorphic(const Base& value, const AssetDictionary* dictionary = nullptr) {
  static_assert(detail::Record<Base>, "ToJsonPolymorphic() takes a record");
  return detail::WritePolymorphic(value, WriteOptions{dictionary});
}

// Reads the document into the existing record: present keys replace, absent keys keep.
template <class T>
void Populate(const Json& json, T& record, const ReadOptions& options) {
  if constexpr (detail::Record<T>) {
    if constexpr (std::is_polymorphic_v<T>) {
      if (typeid(record) != typeid(T)) {
        throw JsonError(detail::kReader, "Populate() - a " + detail::TypeNameOf(typeid(record)) + " seen as a " +
                                             detail::TypeNameOf(typeid(T)));
      }
    }
    if (!json.is_object()) detail::ThrowKind("an object", json);
    detail::CheckOwnTag<T>(json);
    detail::ReadMembers(json, record, options);
  } else {
    detail::ReadValue(json, record, options);
  }
}

template <class T>
void Populate(const Json& json, T& record, const AssetDictionary* dictionary = nullptr) {
  ReadOptions options;
  options.dictionary = dictionary;
  Populate(json, record, options);
}

// A new value from the document; for std::unique_ptr<Base> the "$type" picks the class.
template <class T>
T FromJson(const Json& json, const ReadOptions& options) {
  T value{};
  detail::ReadValue(json, value, options);
  return value;
}

template <class T>
T FromJson(const Json& json, const AssetDictionary* dictionary = nullptr) {
  ReadOptions options;
  options.dictionary = dictionary;
  return FromJson<T>(json, options);
}

// "JSON inside a string": a value's text, compact unless `indented`. The compact text is written
// without a document, and is the text Dump(ToJson(value)) gives.
template <class T>
std::string SerializeText(const T& value, bool indented = false, const AssetDictionary* dictionary = nullptr) {
  if (indented) return Dump(ToJson(value, dictionary), true);
  detail::CheckWrittenAsItself(value);
  std::string out;
  out.reserve(256);
  detail::WriteText(out, value, WriteOptions{dictionary}, 0);
  return out;
}

template <class Base>
std::string SerializePolymorphicText(const Base& value, bool indented = false,
                                     const AssetDictionary* dictionary = nullptr) {
  static_assert(detail::Record<Base>, "SerializePolymorphicText() takes a record");
  if (indented) return Dump(ToJsonPolymorphic(value, dictionary), true);
  std::string out;
  out.reserve(256);
  detail::WritePolymorphicText(out, value, WriteOptions{dictionary}, 0);
  return out;
}

template <class T>
T DeserializeText(std::string_view text, const ReadOptions& options = {}) {
  return FromJson<T>(Parse(text), options);
}

template <class T>
void PopulateText(std::string_view text, T& record, const ReadOptions& options = {}) {
  Populate(Parse(text), record, options);
}

}  // namespace engine::json
