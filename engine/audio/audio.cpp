/*
 * Sound requests go from an AudioSource, which checks for a clip and for muting, into a play log
 * and then to the current AudioDevice. MixerAudio sounds them on SDL_mixer channels, while
 * RecordingAudio makes no sound and works out from the clock what would still be playing. The
 * device, the log and the mute flag share one State service, so they belong to the program and not
 * to a source. Devices tell sounds apart by a source number: a source passes id() for one-shots
 * and mainId() for its main clip, so the two can be stopped separately. Clip lengths are read from
 * the file headers without decoding the audio.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::filesystem::path file, float seconds, Mix_Chunk* chunk)
    : name_(std::move(name)), file_(std::move(file)), seconds_(seconds), chunk_(chunk) {}

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

namespace {
// Walks the RIFF chunks until "data" and divides its size by the byte rate from "fmt ": 352800
// bytes at 176400 a second give 2 seconds. A "data" chunk that comes before "fmt " leaves the rate
// at 0 and yields -1, the mark for "not readable as WAV".
float wavLength(std::ifstream& in) {
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return -1;
  uint32_t byteRate = 0;
  while (in) {
    char id[4];
    uint32_t size = 0;
    if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) break;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return -1;
      std::memcpy(&byteRate, fmt + 8, 4);
      // Chunks are padded to an even length, and 16 bytes of this one are already consumed: a size
      // of 18 skips 2 more, a size of 17 skips 1 and the pad byte.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(id, "data", 4) == 0) {
      return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : -1.0f;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return -1;
}

// An Ogg Vorbis stream: the sample rate is in the identification header on
// the first page, and the granule position of the last page is the number of
// samples per channel.
float oggLength(std::ifstream& in) {
  constexpr size_t kFirstPage = 28;  // page header with one segment
  char first[kFirstPage + 16];
  in.seekg(0);
  if (!in.read(first, sizeof first) || std::memcmp(first, "OggS", 4) != 0 ||
      std::memcmp(first + kFirstPage + 1, "vorbis", 6) != 0) {
    return -1;
  }
  uint32_t rate = 0;
  // Past the page header come the packet type (1 byte), "vorbis" (6), the version (4) and the
  // channel count (1), hence 12.
  std::memcpy(&rate, first + kFirstPage + 12, 4);
  // The last page starts within the last 64 KiB (a page holds at most 65307 bytes).
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff from = std::max<std::streamoff>(0, size - 65536);
  std::string tail(static_cast<size_t>(size - from), '\0');
  in.seekg(from);
  if (rate == 0 || !in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return -1;
  const size_t last = tail.rfind("OggS");
  // The granule position is 8 bytes at offset 6 of the page header, so 14 bytes must remain after
  // the match.
  if (last == std::string::npos || last + 14 > tail.size()) return -1;
  int64_t granule = 0;
  std::memcpy(&granule, tail.data() + last + 6, 8);
  return granule > 0 ? static_cast<float>(static_cast<double>(granule) / rate) : -1.0f;
}
}  // namespace

// Length in seconds, or -1 if the file cannot be opened or is neither format. The format is found
// by content, not by file extension.
float soundLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return -1;
  const float wav = wavLength(in);
  if (wav >= 0) return wav;
  // The failed WAV attempt may have left the stream in a failed state, in which the Ogg reader's
  // seek and read would fail too.
  in.clear();
  return oggLength(in);
}

// ---- device selection ----

namespace {
// Until setAudioDevice() is called the device is a RecordingAudio, so audio() has something to
// return from the start. A limit of 0 leaves the log unbounded.
struct State {
  std::vector<PlayRecord> plays;
  size_t limit = 0;
  bool muted = false;
  std::unique_ptr<AudioDevice> device = std::make_unique<RecordingAudio>();
};
std::vector<PlayRecord>& plays() { return service<State>().plays; }
std::unique_ptr<AudioDevice>& device() { return service<State>().device; }

void record(PlayRecord play) {
  State& s = service<State>();
  // Leaves limit - 1 entries to make room for the new one: with a limit of 3 and 5 entries, the
  // oldest 3 go and the push brings it back to 3. A lowered limit therefore takes effect at the
  // next play.
  if (s.limit > 0 && s.plays.size() >= s.limit) s.plays.erase(s.plays.begin(), s.plays.end() - static_cast<long>(s.limit - 1));
  s.plays.push_back(std::move(play));
}
}  // namespace

const std::vector<PlayRecord>& playLog() { return plays(); }
void clearPlayLog() { plays().clear(); }
void limitPlayLog(size_t latest) { service<State>().limit = latest; }

AudioDevice& audio() { return *device(); }
// Muting cuts off what is sounding now; plays asked for while muted are dropped, so unmuting
// brings nothing back.
void setMuted(bool on) {
  service<State>().muted = on;
  if (on) audio().stopAll();
}
bool muted() { return service<State>().muted; }

// The old device is silenced before it is replaced. The new one must not be null, since audio()
// dereferences it unchecked.
void setAudioDevice(std::unique_ptr<AudioDevice> d) {
  if (device()) device()->stopAll();
  device() = std::move(d);
}

// ---- SDL_mixer ----

MixerAudio::MixerAudio() {
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::info("no sound device (", Mix_GetError(), "): sounds are off");
    return;
  }
  const int channels = Mix_AllocateChannels(32);
  // Both tables are indexed by the mixer's channel number, so they must have as many entries as
  // there are channels.
  channelSource_.assign(static_cast<size_t>(channels), 0);
  channelClip_.resize(static_cast<size_t>(channels));
  ok_ = true;
}

// Channels are halted first so that none still reads a chunk being freed, and the chunks go before
// the mixer closes.
MixerAudio::~MixerAudio() {
  if (!ok_) return;
  Mix_HaltChannel(-1);
  channelClip_.clear();
  for (auto& [k, c] : pitchedChunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
}

// Returns the clip's samples resampled for the pitch, made once per clip and hundredth of pitch
// and then kept in pitchedChunks_, which owns them. A pitch that rounds to 1.00, or to zero or
// below, gets the clip's own chunk, as does an output format other than signed 16-bit.
Mix_Chunk* MixerAudio::pitched(const ClipPtr& clip, float pitch) {
  Mix_Chunk* base = clip->chunk();
  const int key = static_cast<int>(std::lround(pitch * 100.0f));
  if (key == 100 || key <= 0) return base;
  auto id = std::make_pair(clip.get(), key);
  if (auto it = pitchedChunks_.find(id); it != pitchedChunks_.end()) return it->second;
  int freq = 0, chans = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &chans);
  if (format != AUDIO_S16SYS || chans <= 0) return base;
  const auto* src = reinterpret_cast<const int16_t*>(base->abuf);
  const size_t frames = base->alen / (sizeof(int16_t) * static_cast<size_t>(chans));
  const double step = key / 100.0;
  const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
  const size_t bytes = outFrames * static_cast<size_t>(chans) * sizeof(int16_t);
  auto* out = static_cast<int16_t*>(SDL_malloc(bytes));
  for (size_t f = 0; f < outFrames; ++f) {
    // Linear interpolation between neighbouring source frames: at pitch 1.5, output frame 3 lies
    // at 4.5, halfway between frames 4 and 5. The clamps keep the last frames inside the source.
    const double pos = static_cast<double>(f) * step;
    const size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
    const size_t i1 = std::min(i0 + 1, frames - 1);
    const double k = pos - static_cast<double>(i0);
    for (int c = 0; c < chans; ++c) {
      const double a = src[i0 * static_cast<size_t>(chans) + static_cast<size_t>(c)];
      const double b = src[i1 * static_cast<size_t>(chans) + static_cast<size_t>(c)];
      out[f * static_cast<size_t>(chans) + static_cast<size_t>(c)] = static_cast<int16_t>(a + (b - a) * k);
    }
  }
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
  if (chunk) chunk->allocated = 1;  // Mix_FreeChunk releases the samples
  pitchedChunks_[id] = chunk;
  return chunk ? chunk : base;
}

void MixerAudio::play(const ClipPtr& clip, float volume, float pitch, bool loop, uintptr_t source) {
  if (!ok_ || !clip || !clip->chunk()) return;
  Mix_Chunk* chunk = pitched(clip, pitch);
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0) return;  // every channel busy: the sound is dropped
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  channelSource_[static_cast<size_t>(ch)] = source;
  channelClip_[static_cast<size_t>(ch)] = clip;
}

void MixerAudio::stopSource(uintptr_t source) {
  if (!ok_) return;
  for (size_t ch = 0; ch < channelSource_.size(); ++ch) {
    // A channel's source number stays in the table after its sound ends, so Mix_Playing must
    // confirm that the channel is still in use.
    if (channelSource_[ch] == source && Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
  }
}

bool MixerAudio::sourcePlaying(uintptr_t source) const {
  if (!ok_) return false;
  for (size_t ch = 0; ch < channelSource_.size(); ++ch) {
    if (channelSource_[ch] == source && Mix_Playing(static_cast<int>(ch))) return true;
  }
  return false;
}

void MixerAudio::stopAll() {
  if (ok_) Mix_HaltChannel(-1);
}

// ---- recording ----

void RecordingAudio::play(const ClipPtr& clip, float, float pitch, bool loop, uintptr_t source) {
  if (!clip) return;
  const double now = Time::realtime();
  // Finished and stopped plays are dropped here, which keeps the list from growing with every
  // sound.
  std::erase_if(plays_, [&](const Play& p) { return !sounding(p, now); });
  plays_.push_back({pitch, loop, now, clip->length(), source});
}

bool RecordingAudio::sounding(const Play& p, double now) {
  // Pitch shortens the play: a 2 second clip at pitch 2 sounds for 1 second. The floor of 0.01
  // avoids dividing by zero, and a loop lasts until it is stopped.
  return !p.stopped && (p.loop || now < p.at + p.length / std::max(0.01f, p.pitch));
}

void RecordingAudio::stopSource(uintptr_t source) {
  for (Play& p : plays_) {
    if (p.source == source) p.stopped = true;
  }
}

bool RecordingAudio::sourcePlaying(uintptr_t source) const {
  const double now = Time::realtime();
  return std::any_of(plays_.begin(), plays_.end(), [&](const Play& p) { return p.source == source && sounding(p, now); });
}

void RecordingAudio::stopAll() {
  for (Play& p : plays_) p.stopped = true;
}

// ---- AudioSource ----

void AudioSource::start() {
  if (playOnAwake && clip) play();
}

// Stops the main clip only; one-shots run under id() and may finish after their source is gone.
void AudioSource::onDestroy() { audio().stopSource(mainId()); }

// Does not stop earlier one-shots, so they can overlap. A missing clip is reported even while
// muted, but a muted play is not logged.
void AudioSource::playOneShot(const ClipPtr& c, float volumeScale) {
  if (!c) {
    Log::error("sound player on \"", object().name(), "\" was asked to play a missing clip");
    return;
  }
  if (muted()) return;
  record({c->name(), volume * volumeScale, pitch, c->file()});
  audio().play(c, volume * volumeScale, pitch, false, id());
}

void AudioSource::play() {
  if (!clip || muted()) return;
  record({clip->name(), volume, pitch, clip->file()});
  // Restarts instead of layering: the source's previous main clip ends before the new play begins,
  // while its one-shots continue.
  audio().stopSource(mainId());
  audio().play(clip, volume, pitch, loop, mainId());
}

void AudioSource::stop() {
  audio().stopSource(id());
  audio().stopSource(mainId());
}

bool AudioSource::isPlaying() const { return audio().sourcePlaying(id()) || audio().sourcePlaying(mainId()); }

}  // namespace engine
