/*
 * Holds the untemplated side of the serializer, which the header's templates call into. Writing
 * straight to text goes through a TextWriter per object, which appends to a shared output string
 * and checks keys against a per-thread list. Reading is bounded by a per-thread depth count and
 * ends each record with a check for undescribed keys. Both directions consult one process-wide
 * registry, guarded by a shared mutex, to turn runtime types into names and names back into types.
 * Types must be registered before a document that needs them is written or read.
 */
#include "platform/serialization/serializer.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace engine::json {
namespace detail {

std::string Demangle(const char* mangled) {
  int status = 0;
  // With a null buffer the result is allocated with malloc, hence std::free below, which also
  // accepts the null a failure gives.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return name;
}

std::string TypeNameOf(const std::type_info& type) { return Demangle(type.name()); }

namespace {
thread_local int t_recordDepth = 0;
}

DepthGuard::DepthGuard() {
  // Tested before the increment because a constructor that throws gets no destructor call, so a
  // refused record must leave the count alone. Counts 0 to 255 pass; the 257th nested record
  // throws.
  if (t_recordDepth >= kMaxRecordDepth) {
    throw JsonError(kReader, "records nest more than " + std::to_string(kMaxRecordDepth) + " deep");
  }
  ++t_recordDepth;
}

DepthGuard::~DepthGuard() { --t_recordDepth; }

void ThrowTooDeepToWrite() { throw JsonError("[Json]", "Dump() - the document nests too deep"); }

namespace {
// The keys of the objects being written on this thread, innermost last, end to end in one text
// with where each ends; each writer owns the tail it began, so a key described twice is found
// without a list per object or a string per key.
struct WrittenKeys {
  std::string text;
  // Keys "id" and "lvl" give the text "idlvl" and ends 2 and 5, so key 1 spans 2 to 5.
  std::vector<std::size_t> ends;

  std::size_t StartOf(std::size_t index) const { return index == 0 ? 0 : ends[index - 1]; }
};
thread_local WrittenKeys t_writtenKeys;
}  // namespace

}  // namespace detail

TextWriter::TextWriter(std::string& out, const WriteOptions& options, int depth)
    : out_(out), options_(options), depth_(depth), keysFrom_(detail::t_writtenKeys.ends.size()) {
  out_.push_back('{');
}

// Also runs when a member throws, so the thread's list returns to the enclosing object's keys.
// This relies on writers ending in reverse order of their construction, on the thread that made
// them.
TextWriter::~TextWriter() {
  auto& keys = detail::t_writtenKeys;
  keys.text.resize(keys.StartOf(keysFrom_));
  keys.ends.resize(keysFrom_);
}

void TextWriter::Key(std::string_view key) {
  auto& keys = detail::t_writtenKeys;
  std::size_t start = keys.StartOf(keysFrom_);
  // Writers of nested values have already cut their own keys off, so everything from keysFrom_ on
  // belongs to this object.
  for (std::size_t i = keysFrom_; i < keys.ends.size(); ++i) {
    const std::size_t end = keys.ends[i];
    if (detail::SameKey(std::string_view(keys.text).substr(start, end - start), key)) {
      throw std::logic_error("[JsonWriter] key '" + std::string(key) + "' is described twice");
    }
    start = end;
  }
  keys.text.append(key);
  keys.ends.push_back(keys.text.size());
  Separate();
  AppendString(out_, key);
  out_.push_back(':');
}

// Calls Key() directly because the member operator refuses "$type". It must precede the members
// for the tag to come first.
void TextWriter::TypeTag(const std::string& name) {
  Key(detail::kTypeKey);
  AppendString(out_, name);
}

void TextWriter::Close() { out_.push_back('}'); }

namespace detail {

void ThrowKind(const char* expected, const Json& json) {
  throw JsonError(kReader, std::string("expected ") + expected + ", got " + json.type_name());
}

}  // namespace detail

void JsonReader::Finish() const {
  // described_ is filled only under this same option, so without it every key would look unknown.
  if (!options_.errorOnUnknownMember) return;
  for (const auto& [key, value] : object_.items()) {
    (void)value;
    if (key == detail::kTypeKey) continue;
    if (std::find(described_.begin(), described_.end(), key) == described_.end()) {
      throw JsonError(detail::kReader, "unknown member '" + key + "'");
    }
  }
}

namespace {

struct RegistryState {
  std::shared_mutex mutex;
  std::unordered_map<std::string, std::type_index> typeByName;  // registered names and aliases
  std::unordered_map<std::type_index, std::string> nameByType;
  // Keyed by the pair because a binding's functions cast their void* to that exact base.
  std::map<std::pair<std::type_index, std::type_index>, TypeRegistry::Binding> bindings;
};

RegistryState& State() {
  // Built on first use, so registration during static initialization finds it ready.
  static RegistryState state;
  return state;
}

}  // namespace

void TypeRegistry::Add(std::type_index derived, std::type_index base, const std::string& derivedName, Binding binding) {
  const std::string& name = binding.name;
  if (name.empty()) throw std::invalid_argument("[TypeRegistry] Register<>() - the name of " + derivedName + " is empty");
  auto& s = State();
  std::unique_lock lock(s.mutex);
  // Both conflict checks come before the first insertion, so a refused registration changes
  // nothing.
  if (auto it = s.typeByName.find(name); it != s.typeByName.end() && it->second != derived) {
    throw std::invalid_argument("[TypeRegistry] Register<>() - name '" + name + "' already names " +
                                detail::Demangle(it->second.name()));
  }
  if (auto it = s.nameByType.find(derived); it != s.nameByType.end() && it->second != name) {
    throw std::invalid_argument("[TypeRegistry] Register<>() - " + derivedName + " is already registered as '" +
                                it->second + "'");
  }
  s.typeByName.emplace(name, derived);
  s.nameByType.emplace(derived, name);
  // Moves the binding last, since name refers into it. Repeating a pair replaces its binding,
  // while the emplaces above do nothing.
  s.bindings.insert_or_assign({derived, base}, std::move(binding));
}

bool TypeRegistry::AddAlias(const std::string& alias, const std::string& existingName) {
  auto& s = State();
  std::unique_lock lock(s.mutex);
  // Aliases sit in the same map, so an alias can itself be the existing name.
  auto target = s.typeByName.find(existingName);
  if (target == s.typeByName.end()) return false;
  const std::type_index type = target->second;
  if (auto it = s.typeByName.find(alias); it != s.typeByName.end()) {
    if (it->second == type) return true;
    throw std::invalid_argument("[TypeRegistry] AddAlias() - '" + alias + "' already names another type");
  }
  s.typeByName.emplace(alias, type);
  return true;
}

std::optional<std::type_index> TypeRegistry::TypeOf(std::string_view name) {
  auto& s = State();
  std::shared_lock lock(s.mutex);
  auto it = s.typeByName.find(std::string(name));
  if (it == s.typeByName.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> TypeRegistry::NameOf(std::type_index type) {
  auto& s = State();
  std::shared_lock lock(s.mutex);
  auto it = s.nameByType.find(type);
  if (it == s.nameByType.end()) return std::nullopt;
  return it->second;
}

std::optional<TypeRegistry::Binding> TypeRegistry::Find(std::type_index derived, std::type_index base) {
  auto& s = State();
  std::shared_lock lock(s.mutex);
  auto it = s.bindings.find({derived, base});
  if (it == s.bindings.end()) return std::nullopt;
  // Returns a copy, which stays usable after the lock is released and even after Reset().
  return it->second;
}

void TypeRegistry::Reset() {
  auto& s = State();
  std::unique_lock lock(s.mutex);
  s.typeByName.clear();
  s.nameByType.clear();
  s.bindings.clear();
}

}  // namespace engine::json
