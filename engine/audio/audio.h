#pragma once
// Sound: clips, the device that plays them, and AudioSource, the per-object
// sound player. One-shots overlap; each play has a volume and a pitch.
// Headless runs use RecordingAudio, which plays nothing and records every play.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/core/behaviour.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::filesystem::path file, float seconds, Mix_Chunk* chunk);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  float length() const { return seconds_; }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  std::string name_;
  std::filesystem::path file_;
  float seconds_;
  Mix_Chunk* chunk_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Length of a WAV or Ogg Vorbis file in seconds, read from its headers
// without decoding it; negative when unreadable.
float soundLength(const std::filesystem::path& file);

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // True when clips must carry decoded samples.
  virtual bool needsSamples() const = 0;
  virtual void play(const ClipPtr& clip, float volume, float pitch, bool loop, uintptr_t source) = 0;
  virtual void stopSource(uintptr_t source) = 0;
  virtual bool sourcePlaying(uintptr_t source) const = 0;
  virtual void stopAll() = 0;
};

// Plays through SDL_mixer. Pitch is applied by resampling the clip.
class MixerAudio final : public AudioDevice {
 public:
  // Opens the device; ok() tells whether it worked.
  MixerAudio();
  ~MixerAudio() override;
  bool ok() const { return ok_; }
  bool needsSamples() const override { return true; }
  void play(const ClipPtr& clip, float volume, float pitch, bool loop, uintptr_t source) override;
  void stopSource(uintptr_t source) override;
  bool sourcePlaying(uintptr_t source) const override;
  void stopAll() override;

 private:
  Mix_Chunk* pitched(const ClipPtr& clip, float pitch);
  bool ok_ = false;
  std::vector<uintptr_t> channelSource_;
  std::vector<ClipPtr> channelClip_;  // keeps a clip alive while it plays
  std::map<std::pair<const AudioClip*, int>, Mix_Chunk*> pitchedChunks_;
};

// Plays nothing; keeps the plays that still sound (each for its clip's length,
// a loop until stopped), so that sourcePlaying answers as a real device would.
class RecordingAudio final : public AudioDevice {
 public:
  bool needsSamples() const override { return false; }
  void play(const ClipPtr& clip, float volume, float pitch, bool loop, uintptr_t source) override;
  void stopSource(uintptr_t source) override;
  bool sourcePlaying(uintptr_t source) const override;
  void stopAll() override;

 private:
  struct Play {
    float pitch;
    bool loop;
    double at;  // real time of the play
    float length;
    uintptr_t source;
    bool stopped = false;
  };
  static bool sounding(const Play& p, double now);
  std::vector<Play> plays_;
};

// Every play asked of any sound player since the app started, on every device
// (scripts check it with "expect played"). A window keeps only the latest
// plays (limitPlayLog), so a child tapping for an hour never makes it grow.
struct PlayRecord {
  std::string clip;
  float volume;
  float pitch;
  std::filesystem::path file;  // the clip's file, which tells apart clips of one name
};
const std::vector<PlayRecord>& playLog();
void clearPlayLog();
// Keeps at most this many of the latest plays; 0 (the default) keeps every one.
void limitPlayLog(size_t latest);

AudioDevice& audio();
void setAudioDevice(std::unique_ptr<AudioDevice> device);

// The app's sound switch (the grown-ups' "sound off"). While muted every sound
// player stays silent: nothing is played or put in the play log, and what was
// sounding stops. Off (sound on) in a fresh app.
void setMuted(bool muted);
bool muted();

// The sound player of a scene object.
class AudioSource : public Behaviour {
 public:
  ClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void start() override;
  void onDestroy() override;
  // Plays a clip once, overlapping whatever plays, at volume × volumeScale.
  void playOneShot(const ClipPtr& c, float volumeScale = 1.0f);
  // Plays `clip`, replacing what this source played with play().
  void play();
  // Stops everything this source plays, one-shots included.
  void stop();
  bool isPlaying() const;

 private:
  uintptr_t id() const { return reinterpret_cast<uintptr_t>(this); }
  uintptr_t mainId() const { return reinterpret_cast<uintptr_t>(this) + 1; }
};

}  // namespace engine
