#pragma once
// The game's sound mixer. Nothing is heard: every request is decided (played or not, and why),
// its variation, volume, pitch and start time are worked out, and the whole request is kept in a
// history that tests and the program read. Main thread only; deterministic under engine::Random.
//
// Sound effects are named groups, each with its own settings and variations, optionally routed to
// a bus. Music is a set of named playlists of which one is current and plays one track at a time.
// A request is silent when the master, its group's bus or its group is muted; music is silent when
// the master or its playlist is muted.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct SoundGroupSettings {
  float volume = 1.0f;  // 0 or more
  float pitch = 1.0f;   // above 0
  // Fractions: each play moves the volume, and the pitch, by a random share of itself in
  // [-variation, +variation]. Volume variation at most 1, pitch variation below 1.
  float volumeVariation = 0.0f;
  float pitchVariation = 0.0f;
  float delay = 0.0f;    // seconds between the request and the start
  bool spatial = false;  // 3D: placed where it is played; 2D groups ignore the point
  std::string bus;       // a registered bus, or empty for none
  // Names of the group's variations; none means one variation named after the group.
  std::vector<std::string> variations;
};

// What a caller may change for one play.
struct SoundRequest {
  float volume = 1.0f;         // a fraction of the group's volume
  std::optional<float> pitch;  // replaces the group's pitch; the group's variation still applies
  float delay = 0.0f;          // added to the group's delay
  std::string variation;       // a named variation; empty for a random one
};

enum class PlayStatus {
  Played,
  UnknownGroup,
  UnknownVariation,
  InvalidRequest,  // a negative or non-finite volume, pitch, delay or point
  MasterMuted,
  BusMuted,
  GroupMuted,
};

const char* ToString(PlayStatus status);

struct PlayResult {
  PlayStatus status = PlayStatus::UnknownGroup;
  std::uint64_t id = 0;   // the request's number, counted from 1 since the last reset
  std::string variation;  // the variation that started; empty when nothing did
  float volume = 0.0f;
  float pitch = 0.0f;
  float delay = 0.0f;
  double startTime = 0.0;  // when it is heard: the request's time plus the delay
  bool spatial = false;    // started at a point in 3D

  bool Played() const { return status == PlayStatus::Played; }
};

struct PlayRecord {
  std::uint64_t id = 0;
  std::string group;
  double time = 0.0;
  std::optional<glm::vec3> position;  // none for a 2D request
  SoundRequest request;
  PlayResult result;
};

struct TrackRecord {
  std::string playlist;
  std::string track;
  int index = 0;
  double time = 0.0;
  bool audible = false;  // neither the master nor the playlist was muted when it started
};

class AudioMixer {
 public:
  static constexpr std::size_t kDefaultHistoryCapacity = 10000;

  // The process-wide mixer the game plays through.
  static AudioMixer& Shared();
  // Back to an empty mixer: no groups, buses, playlists, mutes, history or clock.
  static void ResetShared();

  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  void Reset();

  // Set-up. Each throws std::invalid_argument for an empty or taken name or bad settings.
  void RegisterBus(std::string name);
  void RegisterGroup(std::string name, SoundGroupSettings settings);
  // The first playlist registered is the current one until another is started.
  void RegisterPlaylist(std::string name, std::vector<std::string> tracks);

  bool HasGroup(std::string_view name) const;
  const SoundGroupSettings* FindGroup(std::string_view name) const;
  // Sorted.
  std::vector<std::string> Groups() const;
  // In registration order: the mixer's order.
  const std::vector<std::string>& Buses() const { return buses_; }
  const std::vector<std::string>& Playlists() const { return playlistOrder_; }

  // The time requests are stamped with, in seconds; 0 while no clock is set.
  void SetClock(std::function<double()> clock);
  double Now() const;

  // A group in 2D, or at a world point (in 3D when the group is spatial). The request is recorded
  // whatever its outcome.
  PlayResult Play(std::string_view group, const SoundRequest& request = {});
  PlayResult PlayAt(std::string_view group, const glm::vec3& position, const SoundRequest& request = {});

  void SetMasterMuted(bool muted) { masterMuted_ = muted; }
  bool IsMasterMuted() const { return masterMuted_; }
  // Each answers false for a name that is not registered.
  bool SetBusMuted(std::string_view bus, bool muted);
  bool IsBusMuted(std::string_view bus) const;
  bool SetGroupMuted(std::string_view group, bool muted);
  bool IsGroupMuted(std::string_view group) const;
  bool SetPlaylistMuted(std::string_view playlist, bool muted);
  bool IsPlaylistMuted(std::string_view playlist) const;
  // Every playlist registered so far.
  void SetAllPlaylistsMuted(bool muted);

  // Makes the playlist current and starts its first track; false for an unknown playlist.
  bool StartPlaylist(std::string_view playlist);
  // Starts a random track of the current playlist; false when there is none.
  bool PlayRandomTrack();
  // Starts the track after the one last played in the current playlist (wrapping), or its first
  // track when none has played; false when there is no playlist.
  bool NextTrack();
  void StopPlaylist() { musicPlaying_ = false; }
  bool IsMusicPlaying() const { return musicPlaying_; }
  // Playing, and neither the master nor the current playlist muted.
  bool IsMusicAudible() const;
  // Empty when no playlist is registered.
  const std::string& CurrentPlaylist() const { return currentPlaylist_; }
  // The track playing or last played; none before the first one.
  std::optional<std::string> CurrentTrack() const;
  int CurrentTrackIndex() const { return trackIndex_; }

  // Every request, oldest first; past the capacity the oldest are dropped.
  const std::deque<PlayRecord>& History() const { return history_; }
  // The groups of the requests that played, oldest first.
  std::vector<std::string> PlayedGroups() const;
  // Requests made since the last reset, including any dropped from the history.
  std::uint64_t TotalRequests() const { return requests_; }
  // Every track started, oldest first, under the same capacity.
  const std::deque<TrackRecord>& TrackHistory() const { return tracks_; }
  void ClearHistory();
  // At least 1.
  void SetHistoryCapacity(std::size_t capacity);
  std::size_t HistoryCapacity() const { return capacity_; }

 private:
  struct Group {
    SoundGroupSettings settings;
    bool muted = false;
  };
  struct Playlist {
    std::vector<std::string> tracks;
    bool muted = false;
  };

  PlayResult Decide(std::string_view group, const std::optional<glm::vec3>& position, const SoundRequest& request);
  PlayResult Request(std::string_view group, const std::optional<glm::vec3>& position, const SoundRequest& request);
  void StartTrack(int index);

  std::map<std::string, Group, std::less<>> groups_;
  std::vector<std::string> buses_;
  std::map<std::string, bool, std::less<>> busMuted_;
  std::map<std::string, Playlist, std::less<>> playlists_;
  std::vector<std::string> playlistOrder_;
  bool masterMuted_ = false;

  std::string currentPlaylist_;
  int trackIndex_ = -1;
  bool musicPlaying_ = false;

  std::function<double()> clock_;
  std::deque<PlayRecord> history_;
  std::deque<TrackRecord> tracks_;
  std::uint64_t requests_ = 0;
  std::size_t capacity_ = kDefaultHistoryCapacity;
};

}  // namespace engine
