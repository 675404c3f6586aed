/*
 * Decides whether a sound or music track starts, and with what settings, and keeps a bounded
 * record of the outcome. Setup comes first: a bus must be registered before a group that names it,
 * and a playlist before it is started. Play() and PlayAt() meet in Request(), which stamps the
 * request, asks Decide() for the result and stores both. The music calls end in StartTrack(),
 * which keeps a separate record under the same capacity. Setup mistakes throw, while playing or
 * muting something unknown is reported through the return value.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/random.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const char* operation, const std::string& what) {
  throw std::invalid_argument(std::string("[AudioMixer] ") + operation + "() - " + what);
}

bool IsFinite(float v) { return std::isfinite(v); }

// A random share of the value in [-variation, +variation]; no draw when there is no variation, so
// groups without it leave the shared stream alone.
float Vary(float value, float variation) {
  if (variation <= 0.0f) return value;
  // With a value of 0.8 and a variation of 0.25 the factor lies between 0.75 and 1.25, so the
  // result lies between 0.6 and 1.0.
  return value * (1.0f + Random::Range(-variation, variation));
}

}  // namespace

const char* ToString(PlayStatus status) {
  switch (status) {
    case PlayStatus::Played: return "Played";
    case PlayStatus::UnknownGroup: return "UnknownGroup";
    case PlayStatus::UnknownVariation: return "UnknownVariation";
    case PlayStatus::InvalidRequest: return "InvalidRequest";
    case PlayStatus::MasterMuted: return "MasterMuted";
    case PlayStatus::BusMuted: return "BusMuted";
    case PlayStatus::GroupMuted: return "GroupMuted";
  }
  return "Unknown";
}

AudioMixer& AudioMixer::Shared() {
  static AudioMixer shared;
  return shared;
}

void AudioMixer::ResetShared() { Shared().Reset(); }

// Registrations go as well as playback state, so groups, buses and playlists must be registered
// again. The request counter restarts too, and the next request gets id 1.
void AudioMixer::Reset() {
  groups_.clear();
  buses_.clear();
  busMuted_.clear();
  playlists_.clear();
  playlistOrder_.clear();
  masterMuted_ = false;
  currentPlaylist_.clear();
  trackIndex_ = -1;
  musicPlaying_ = false;
  clock_ = nullptr;
  history_.clear();
  tracks_.clear();
  requests_ = 0;
  capacity_ = kDefaultHistoryCapacity;
}

void AudioMixer::RegisterBus(std::string name) {
  if (name.empty()) Fail("RegisterBus", "the bus name is empty");
  if (busMuted_.count(name) != 0) Fail("RegisterBus", "bus '" + name + "' is already registered");
  // The map takes a copy of the name here because the next line moves it away.
  busMuted_.emplace(name, false);
  buses_.push_back(std::move(name));
}

// The checks all run before the group is stored, so a throw leaves the mixer as it was.
void AudioMixer::RegisterGroup(std::string name, SoundGroupSettings settings) {
  if (name.empty()) Fail("RegisterGroup", "the group name is empty");
  if (groups_.count(name) != 0) Fail("RegisterGroup", "group '" + name + "' is already registered");
  const std::string of = " of group '" + name + "'";
  if (!IsFinite(settings.volume) || settings.volume < 0.0f) Fail("RegisterGroup", "bad volume" + of);
  if (!IsFinite(settings.pitch) || settings.pitch <= 0.0f) Fail("RegisterGroup", "bad pitch" + of);
  if (!IsFinite(settings.volumeVariation) || settings.volumeVariation < 0.0f || settings.volumeVariation > 1.0f) {
    Fail("RegisterGroup", "bad volume variation" + of);
  }
  // Unlike the volume variation, this must stay below 1: at 1 the random factor could reach 0, and
  // a pitch has to be above zero. A volume of 0 is allowed.
  if (!IsFinite(settings.pitchVariation) || settings.pitchVariation < 0.0f || settings.pitchVariation >= 1.0f) {
    Fail("RegisterGroup", "bad pitch variation" + of);
  }
  if (!IsFinite(settings.delay) || settings.delay < 0.0f) Fail("RegisterGroup", "bad delay" + of);
  if (!settings.bus.empty() && busMuted_.count(settings.bus) == 0) {
    Fail("RegisterGroup", "unknown bus '" + settings.bus + "'" + of);
  }
  // A group with no variations gets one named after itself, so Decide() can count on having at
  // least one to choose.
  if (settings.variations.empty()) settings.variations.push_back(name);
  for (std::size_t i = 0; i < settings.variations.size(); ++i) {
    const std::string& v = settings.variations[i];
    if (v.empty()) Fail("RegisterGroup", "empty variation name" + of);
    // Only the entries before i are searched. For "a", "b", "a" the check at i = 2 finds the first
    // "a" and fails.
    if (std::find(settings.variations.begin(), settings.variations.begin() + static_cast<std::ptrdiff_t>(i), v) !=
        settings.variations.begin() + static_cast<std::ptrdiff_t>(i)) {
      Fail("RegisterGroup", "variation '" + v + "' listed twice" + of);
    }
  }
  groups_.emplace(std::move(name), Group{std::move(settings), false});
}

void AudioMixer::RegisterPlaylist(std::string name, std::vector<std::string> tracks) {
  if (name.empty()) Fail("RegisterPlaylist", "the playlist name is empty");
  if (playlists_.count(name) != 0) Fail("RegisterPlaylist", "playlist '" + name + "' is already registered");
  if (tracks.empty()) Fail("RegisterPlaylist", "playlist '" + name + "' has no track");
  for (const std::string& t : tracks) {
    if (t.empty()) Fail("RegisterPlaylist", "playlist '" + name + "' has a track without a name");
  }
  // The first playlist registered becomes current without starting, so NextTrack() and
  // PlayRandomTrack() work before any StartPlaylist().
  if (currentPlaylist_.empty()) currentPlaylist_ = name;
  playlists_.emplace(name, Playlist{std::move(tracks), false});
  playlistOrder_.push_back(std::move(name));
}

bool AudioMixer::HasGroup(std::string_view name) const { return groups_.find(name) != groups_.end(); }

// The pointer refers to the stored settings and must not be used after Reset(). It is null for an
// unknown group.
const SoundGroupSettings* AudioMixer::FindGroup(std::string_view name) const {
  const auto it = groups_.find(name);
  return it == groups_.end() ? nullptr : &it->second.settings;
}

std::vector<std::string> AudioMixer::Groups() const {
  std::vector<std::string> out;
  out.reserve(groups_.size());
  for (const auto& entry : groups_) out.push_back(entry.first);
  return out;
}

void AudioMixer::SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

// Without a clock the time is 0, and a sound's start time is then just its delay.
double AudioMixer::Now() const { return clock_ ? clock_() : 0.0; }

PlayResult AudioMixer::Play(std::string_view group, const SoundRequest& request) {
  return Request(group, std::nullopt, request);
}

PlayResult AudioMixer::PlayAt(std::string_view group, const glm::vec3& position, const SoundRequest& request) {
  return Request(group, position, request);
}

// Refused requests also take an id and enter the history, so gaps in the ids of played sounds are
// normal.
PlayResult AudioMixer::Request(std::string_view group, const std::optional<glm::vec3>& position,
                               const SoundRequest& request) {
  PlayRecord record;
  record.id = ++requests_;
  record.group = std::string(group);
  record.time = Now();
  record.position = position;
  record.request = request;
  record.result = Decide(group, position, request);
  record.result.id = record.id;
  // Only a sound that starts gets a start time: at time 12.0, with a group delay of 0.1 and a
  // request delay of 0.4, it is 12.5.
  if (record.result.Played()) record.result.startTime = record.time + record.result.delay;
  // Copied before the record is moved into the history.
  PlayResult result = record.result;
  history_.push_back(std::move(record));
  while (history_.size() > capacity_) history_.pop_front();
  return result;
}

// The first failing check gives the status, so the order matters: a request with an unknown
// variation reports UnknownVariation even while the master is muted. A refusal returns before any
// random draw.
PlayResult AudioMixer::Decide(std::string_view name, const std::optional<glm::vec3>& position,
                              const SoundRequest& request) {
  PlayResult result;
  const auto it = groups_.find(name);
  if (it == groups_.end()) {
    result.status = PlayStatus::UnknownGroup;
    return result;
  }
  const Group& group = it->second;
  const SoundGroupSettings& s = group.settings;

  // One NaN or infinite coordinate refuses the whole request, even for a group that is not
  // spatial.
  const bool badPoint = position && !(std::isfinite(position->x) && std::isfinite(position->y) && std::isfinite(position->z));
  const bool badPitch = request.pitch && (!IsFinite(*request.pitch) || *request.pitch <= 0.0f);
  if (!IsFinite(request.volume) || request.volume < 0.0f || badPitch || !IsFinite(request.delay) ||
      request.delay < 0.0f || badPoint) {
    result.status = PlayStatus::InvalidRequest;
    return result;
  }
  if (!request.variation.empty() &&
      std::find(s.variations.begin(), s.variations.end(), request.variation) == s.variations.end()) {
    result.status = PlayStatus::UnknownVariation;
    return result;
  }
  if (masterMuted_) {
    result.status = PlayStatus::MasterMuted;
    return result;
  }
  if (!s.bus.empty() && IsBusMuted(s.bus)) {
    result.status = PlayStatus::BusMuted;
    return result;
  }
  if (group.muted) {
    result.status = PlayStatus::GroupMuted;
    return result;
  }

  // Random draws in a fixed order (variation, volume, pitch), and only for a sound that starts.
  if (!request.variation.empty()) {
    result.variation = request.variation;
  } else if (s.variations.size() == 1) {
    // A single variation needs no draw, which leaves the shared random stream where it was.
    result.variation = s.variations.front();
  } else {
    // The integer range excludes its upper bound, so the index stays inside the list.
    result.variation = s.variations[static_cast<std::size_t>(Random::Range(0, static_cast<int>(s.variations.size())))];
  }
  // The request scales the group's volume: 0.5 in a group without variation and 0.8 in the request
  // give 0.4.
  result.volume = Vary(s.volume, s.volumeVariation) * request.volume;
  // A requested pitch replaces the group's instead of scaling it, but the group's variation still
  // applies to it.
  result.pitch = Vary(request.pitch.value_or(s.pitch), s.pitchVariation);
  result.delay = s.delay + request.delay;
  result.spatial = s.spatial && position.has_value();
  result.status = PlayStatus::Played;
  return result;
}

// Affects later requests only; results already in the history stay as they are. False means the
// bus is not registered.
bool AudioMixer::SetBusMuted(std::string_view bus, bool muted) {
  const auto it = busMuted_.find(bus);
  if (it == busMuted_.end()) return false;
  it->second = muted;
  return true;
}

// An unknown bus reads as not muted, the same answer as for a registered one that is audible.
bool AudioMixer::IsBusMuted(std::string_view bus) const {
  const auto it = busMuted_.find(bus);
  return it != busMuted_.end() && it->second;
}

bool AudioMixer::SetGroupMuted(std::string_view group, bool muted) {
  const auto it = groups_.find(group);
  if (it == groups_.end()) return false;
  it->second.muted = muted;
  return true;
}

bool AudioMixer::IsGroupMuted(std::string_view group) const {
  const auto it = groups_.find(group);
  return it != groups_.end() && it->second.muted;
}

bool AudioMixer::SetPlaylistMuted(std::string_view playlist, bool muted) {
  const auto it = playlists_.find(playlist);
  if (it == playlists_.end()) return false;
  it->second.muted = muted;
  return true;
}

bool AudioMixer::IsPlaylistMuted(std::string_view playlist) const {
  const auto it = playlists_.find(playlist);
  return it != playlists_.end() && it->second.muted;
}

// Reaches the playlists registered so far. One registered afterwards starts unmuted.
void AudioMixer::SetAllPlaylistsMuted(bool muted) {
  for (auto& entry : playlists_) entry.second.muted = muted;
}

bool AudioMixer::StartPlaylist(std::string_view playlist) {
  const auto it = playlists_.find(playlist);
  if (it == playlists_.end()) return false;
  // Set before StartTrack(), which takes its tracks from the current playlist.
  currentPlaylist_ = it->first;
  StartTrack(0);
  return true;
}

bool AudioMixer::PlayRandomTrack() {
  const auto it = playlists_.find(currentPlaylist_);
  if (it == playlists_.end()) return false;
  // The draw can pick the track that is already current. Registration refuses empty playlists, so
  // the range has at least one index.
  StartTrack(Random::Range(0, static_cast<int>(it->second.tracks.size())));
  return true;
}

bool AudioMixer::NextTrack() {
  const auto it = playlists_.find(currentPlaylist_);
  if (it == playlists_.end()) return false;
  const int count = static_cast<int>(it->second.tracks.size());
  // Wraps at the end: with three tracks, index 2 is followed by (2 + 1) % 3 = 0. Before any track
  // has started the index is -1, and the first track is chosen.
  StartTrack(trackIndex_ < 0 ? 0 : (trackIndex_ + 1) % count);
  return true;
}

// Does no checks itself: callers make sure the current playlist is registered and the index is
// within its tracks.
void AudioMixer::StartTrack(int index) {
  const Playlist& playlist = playlists_.find(currentPlaylist_)->second;
  trackIndex_ = index;
  musicPlaying_ = true;
  TrackRecord record;
  record.playlist = currentPlaylist_;
  record.track = playlist.tracks[static_cast<std::size_t>(index)];
  record.index = index;
  record.time = Now();
  // Relies on musicPlaying_ being set above. A muted playlist still advances and is recorded as
  // not audible, and later unmuting does not change that record.
  record.audible = IsMusicAudible();
  tracks_.push_back(std::move(record));
  while (tracks_.size() > capacity_) tracks_.pop_front();
}

bool AudioMixer::IsMusicAudible() const {
  return musicPlaying_ && !masterMuted_ && !IsPlaylistMuted(currentPlaylist_);
}

// Gives the selected track whether or not it can be heard, and nothing until one has been started.
std::optional<std::string> AudioMixer::CurrentTrack() const {
  const auto it = playlists_.find(currentPlaylist_);
  if (it == playlists_.end() || trackIndex_ < 0) return std::nullopt;
  return it->second.tracks[static_cast<std::size_t>(trackIndex_)];
}

// Built from the history, so it runs from oldest to newest, repeats a group for each start and
// misses starts already dropped for capacity.
std::vector<std::string> AudioMixer::PlayedGroups() const {
  std::vector<std::string> out;
  for (const PlayRecord& r : history_) {
    if (r.result.Played()) out.push_back(r.group);
  }
  return out;
}

// The request counter is kept, so ids go on rising and are not reused after a clear.
void AudioMixer::ClearHistory() {
  history_.clear();
  tracks_.clear();
}

void AudioMixer::SetHistoryCapacity(std::size_t capacity) {
  // At least one entry is kept, so the latest request can be inspected even when 0 is asked for. A
  // smaller capacity drops the oldest entries at once.
  capacity_ = std::max<std::size_t>(capacity, 1);
  while (history_.size() > capacity_) history_.pop_front();
  while (tracks_.size() > capacity_) tracks_.pop_front();
}

}  // namespace engine
