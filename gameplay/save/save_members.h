#pragma once
// How the game's save records describe their members to the shared serializer.
//
// A save file outlives the code that wrote it: a reward kind may be gone after an update, a hand
// edit may leave a wrong value. Read through these helpers, a member that cannot be read keeps the
// value it held before the read (its default, when a file is loaded) and the fault is logged; the
// other members of the file are read as usual. Only a file that is not a record at all (it does
// not decrypt, is not JSON or not an object) counts as unreadable, and the storage then keeps its
// defaults and a copy of the bad file.
//
// Date-times are written as their round-trip text ("2026-12-27T15:16:49.0000000Z" for a UTC time,
// "+hh:mm" in place of "Z" for a local one), null when there is none.

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/util/date_time.h"
#include "platform/engine/log.h"
#include "platform/serialization/serializer.h"

namespace zindle {

namespace save_members_detail {

// Whether a member can be copied aside before it is read. The standard containers declare their
// copy operations whatever their elements, so the elements are looked at.
template <class T>
struct Copyable : std::bool_constant<std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>> {};
template <class T, class D>
struct Copyable<std::unique_ptr<T, D>> : std::false_type {};
template <class T>
struct Copyable<std::optional<T>> : Copyable<T> {};
template <class T, class A>
struct Copyable<std::vector<T, A>> : Copyable<T> {};
template <class T, class A>
struct Copyable<std::list<T, A>> : Copyable<T> {};
template <class K, class T, class C, class A>
struct Copyable<std::map<K, T, C, A>> : Copyable<T> {};
template <class K, class T, class H, class E, class A>
struct Copyable<std::unordered_map<K, T, H, E, A>> : Copyable<T> {};

}  // namespace save_members_detail

class SaveMembers {
 public:
  template <class T>
  static constexpr bool kCopyable = save_members_detail::Copyable<T>::value;

  template <class V>
  static constexpr bool kReading = std::is_same_v<V, engine::json::JsonReader>;

  // One member; `owner` names the record in the log.
  template <class V, class T>
  static void Member(V& v, const char* owner, std::string_view key, T& member) {
    if constexpr (kReading<V>) {
      if constexpr (kCopyable<T>) {
        // Records held by value are populated in place and would keep half a read.
        T before = member;
        try {
          v(key, member);
        } catch (const engine::json::JsonError& e) {
          if (IsUnknownMember(e)) throw;
          member = std::move(before);
          Report(owner, key, e.what());
        }
      } else {
        // Move-only members (owned pointers and maps of them) are only assigned once read whole.
        try {
          v(key, member);
        } catch (const engine::json::JsonError& e) {
          if (IsUnknownMember(e)) throw;
          Report(owner, key, e.what());
        }
      }
    } else {
      v(key, member);
    }
  }

  // An integer member that only takes values within low .. high. Any other value in the file is
  // treated as one that cannot be read: it is reported and the member keeps its value.
  template <class V>
  static void RangeMember(V& v, const char* owner, std::string_view key, int& member, int low, int high) {
    if constexpr (kReading<V>) {
      const int before = member;
      Member(v, owner, key, member);
      if (member < low || member > high) {
        Report(owner, key,
               std::to_string(member) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
        NoteUnread(v);
        member = before;
      }
    } else {
      v(key, member);
    }
  }

  // An optional date-time.
  template <class V>
  static void DateMember(V& v, const char* owner, std::string_view key, std::optional<DateTime>& member) {
    if constexpr (kReading<V>) {
      std::optional<std::optional<std::string>> text(std::in_place, std::nullopt);
      if (!ReadWrittenForm(v, owner, key, text, [&] { member.reset(); })) return;
      DateTime parsed;
      if (DateTime::TryParseRoundTrip(**text, parsed)) {
        member = parsed;
      } else {
        Report(owner, key, "'" + **text + "' is not a date-time");
        NoteUnread(v);
      }
    } else {
      std::optional<std::string> text;
      if (member) text = member->ToRoundTripString();
      v(key, text);
    }
  }

  // A map of ids to date-times. An entry that is not a date-time is dropped, the others are kept.
  template <class V>
  static void DateMapMember(V& v, const char* owner, std::string_view key, std::map<std::string, DateTime>& member) {
    if constexpr (kReading<V>) {
      std::optional<std::optional<std::map<std::string, std::optional<std::string>>>> text(std::in_place,
                                                                                             std::nullopt);
      if (!ReadWrittenForm(v, owner, key, text, [&] { member.clear(); })) return;
      std::map<std::string, DateTime> fresh;
      for (const auto& [id, value] : **text) {
        DateTime parsed;
        if (value && DateTime::TryParseRoundTrip(*value, parsed)) {
          fresh.emplace(id, parsed);
        } else {
          Report(owner, std::string(key) + "." + id, "the entry is not a date-time and is dropped");
          NoteUnread(v);
        }
      }
      member = std::move(fresh);
    } else {
      std::map<std::string, std::string> text;
      for (const auto& [id, value] : member) text.emplace(id, value.ToRoundTripString());
      v(key, text);
    }
  }

 private:
  // Reads the written form of a member into `text`, which must start as an empty inner value;
  // true when there is a form to convert. Otherwise the member is settled: a failed read is
  // reported and keeps the member, a null empties it through `clear` (the outer value is empty),
  // and an absent key keeps it (the inner value stays empty).
  template <class V, class Text, class Clear>
  static bool ReadWrittenForm(V& v, const char* owner, std::string_view key, std::optional<std::optional<Text>>& text,
                              Clear clear) {
    try {
      v(key, text);
    } catch (const engine::json::JsonError& e) {
      if (IsUnknownMember(e)) throw;
      Report(owner, key, e.what());
      return false;
    }
    if (!text) {
      clear();
      return false;
    }
    return text->has_value();
  }

  // A key no member describes is an error only while the storages are told to treat it as one;
  // that setting decides what happens to the rest of the file, so it is not absorbed here.
  static bool IsUnknownMember(const engine::json::JsonError& e) {
    return e.Detail().rfind("unknown member '", 0) == 0;
  }

  // A value read but not taken counts like a member that could not be read: the storage keeps the
  // file aside before it is saved over.
  template <class V>
  static void NoteUnread(V& v) {
    if constexpr (requires { v.NoteUnreadMember(); }) v.NoteUnreadMember();
  }

  static void Report(const char* owner, std::string_view key, const std::string& why) {
    engine::Log::Warning("[" + std::string(owner) + "] '" + std::string(key) +
                         "' could not be read and keeps its previous value: " + why);
  }
};

}  // namespace zindle
