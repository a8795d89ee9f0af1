/*
 * Plays voices through OpenAL sources and keeps the matching records in Impl. play() finds or
 * uploads the clip's buffer, takes a source from the pool, applies the parameters and starts it,
 * or holds it back while the listener is paused. Later calls look the id up in the voice map and
 * make this backend's context current before they touch OpenAL. A voice's end is noticed by asking
 * its source for its state, but the source goes back to the pool only through stop() or advance(),
 * so advance() has to be called regularly.
 */
#include "engine/audio/openal_backend.h"

#include <algorithm>
#include <cmath>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
// The loopback device (rendering the mix into memory, for tests and tools) is an OpenAL Soft
// extension; an OpenAL without its header (the browser's) has no loopback.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define SNIPER_AL_LOOPBACK 1
#endif

#include <map>
#include <unordered_map>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"

namespace eng::audio {

// Gains above 1 (a cue "at 5") are passed through; OpenAL clamps a source's gain to its maximum,
// which is 1 unless raised.
constexpr float kMaxSourceGain = 16.f;

struct OpenALBackend::Impl {
  struct Buffer {
    // Weak, so the cache does not keep a clip alive; its expiry tells advance() to delete the
    // buffer.
    std::weak_ptr<const AudioClip> clip;
    ALuint name = 0;
  };
  struct Voice {
    ALuint source = 0;
    // Holding the clip also keeps its buffer from being deleted while the source plays it.
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    bool paused = false;   // paused on its own
    bool waiting = false;  // started while the listener was paused; not handed to OpenAL yet
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::map<VoiceId, Voice> voices;
  std::vector<ALuint> free_sources;
  // Never goes down: released sources wait in free_sources for reuse and are deleted only with the
  // backend.
  int sources_made = 0;
  float listener_gain = 1;
  bool listener_paused = false;

  // The order matters. Sources are stopped and detached first, because OpenAL refuses to delete a
  // buffer that is still attached to one; the context is let go before it is destroyed, and the
  // device is closed last. The null checks cover an open function that gave up halfway.
  ~Impl() {
    if (context) {
      bind();
      for (auto& [id, v] : voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        free_sources.push_back(v.source);
      }
      voices.clear();
      if (!free_sources.empty()) alDeleteSources(static_cast<ALsizei>(free_sources.size()), free_sources.data());
      for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.name);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // Several worlds (tests) may each hold a backend; make ours current before any al* call.
  void bind() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  ALint state(const Voice& v) const {
    // Starts as stopped, so a query that fails reads as a finished voice.
    ALint s = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &s);
    return s;
  }

  // A paused source still counts, or advance() would take it back. A waiting voice has not been
  // started, so its source reports neither state and the flag has to be tested first.
  bool sounding(const Voice& v) const {
    if (v.waiting) return true;
    ALint s = state(v);
    return s == AL_PLAYING || s == AL_PAUSED;
  }

  // Gives the clip's cached buffer or uploads a new one. The result 0 means there is nothing to
  // play, and play() then gives up before taking a source.
  ALuint buffer_for(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      // The map key is a bare address, which a later clip can reuse, so the entry counts only if
      // its weak pointer still leads to this clip. No voice can be using a stale buffer, since it
      // would have kept the old clip alive.
      if (it->second.clip.lock() == clip) return it->second.name;
      alDeleteBuffers(1, &it->second.name);  // an old clip that lived at the same address
      buffers.erase(it);
    }
    // The first play of an Ogg clip decodes it here; a damaged one has no samples (already logged).
    if (clip->samples().empty()) return 0;
    // OpenAL holds on to an error until it is read; clearing it here keeps an earlier failure from
    // being blamed on this upload.
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes, two per sample: one second of stereo at 44100 Hz is 88200 samples, so
    // 176400 bytes.
    alBufferData(name, format, clip->samples().data(), static_cast<ALsizei>(clip->samples().size() * 2),
                 clip->sample_rate());
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
      log::warn("audio: OpenAL refused the samples of '" + clip->name() + "' (error " + std::to_string(e) + ")");
      if (name) alDeleteBuffers(1, &name);
      return 0;
    }
    buffers[clip.get()] = Buffer{clip, name};
    return name;
  }

  // Prefers a pooled source and makes a new one only below kMaxVoices. Returns 0 at that limit or
  // when OpenAL cannot make another. Voices that have finished still hold their sources until
  // advance() runs.
  ALuint take_source() {
    if (!free_sources.empty()) {
      ALuint s = free_sources.back();
      free_sources.pop_back();
      return s;
    }
    if (sources_made >= kMaxVoices) return 0;
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++sources_made;
    return s;
  }

  // Detaching the buffer allows it to be deleted later. The caller must erase the voice
  // afterwards, or its source could be handed to a second voice while the first still refers to
  // it.
  void release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    free_sources.push_back(v.source);
  }

  // A fully positioned mono voice is placed where it is, relative to the listener, and OpenAL's
  // inverse-distance model (clamped) fades it. Anything else (flat, partly blended, stereo clips,
  // which OpenAL does not place) sits on the unit circle around the listener by its side, at the
  // gain the same model gives, with OpenAL's own fading off.
  static void apply(ALuint source, const VoiceParams& p, bool mono) {
    // Sources are reused and voices can change between the two cases, so both branches set gain,
    // rolloff and position. Distances left over from a placed voice have no effect once rolloff is
    // 0.
    alSourcef(source, AL_PITCH, clamp_pitch(p.pitch));
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    const Spatial& s = p.spatial;
    const bool placed = mono && s.on && s.blend >= 1 && std::isfinite(s.x) && std::isfinite(s.y) &&
                        std::isfinite(s.z) && std::isfinite(s.reference_distance) && std::isfinite(s.max_distance) &&
                        std::isfinite(s.rolloff);
    if (placed) {
      // The model divides by a sum that starts with the reference distance, so that is kept above
      // zero. With reference 2, rolloff 1 and distance 6 the gain is 2 / (2 + 1 * (6 - 2)), about
      // 0.33. The maximum is raised to at least the reference so the clamping range is never
      // inverted.
      const float ref = std::max(s.reference_distance, 1e-3f);
      alSourcef(source, AL_GAIN, p.gain < 0 ? 0.f : p.gain);
      alSourcef(source, AL_REFERENCE_DISTANCE, ref);
      alSourcef(source, AL_MAX_DISTANCE, std::max(s.max_distance, ref));
      alSourcef(source, AL_ROLLOFF_FACTOR, std::max(s.rolloff, 0.f));
      // OpenAL's listener looks down -z; ours looks down +z.
      alSource3f(source, AL_POSITION, s.x, s.y, -s.z);
      return;
    }
    alSourcef(source, AL_GAIN, heard_gain(p));
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
    const float pan = heard_pan(p);
    // Keeps the point at distance 1: a pan of 0.6 gives (0.6, 0, -0.8), ahead and to the right. A
    // pan outside -1..1 would put a negative number under the root.
    alSource3f(source, AL_POSITION, pan, 0.f, -std::sqrt(1.f - pan * pan));
  }

  // Starts a voice only when neither its own pause nor the listener's holds it, so callers store
  // the changed flag first. A stopped source is left alone, because playing it again would start
  // the clip over.
  void resume(Voice& v) {
    if (v.paused || listener_paused) return;
    if (v.waiting) {
      v.waiting = false;
      alSourcePlay(v.source);
    } else if (state(v) == AL_PAUSED) {
      alSourcePlay(v.source);
    }
  }
};

namespace {
std::string alc_error_text(ALCdevice* device) {
  // Reading the error also clears it, so it is fetched once and used for both the text and the
  // fallback number.
  ALCenum e = alcGetError(device);
  const ALCchar* s = alcGetString(device, e);
  return s ? s : ("error " + std::to_string(e));
}
}  // namespace

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<OpenALBackend> OpenALBackend::open_device(std::string* why) {
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    if (why) *why = "no audio output device could be opened";
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context) {
    // The text is built before returning, while impl still keeps the device open; the return then
    // closes it.
    if (why) *why = "OpenAL context could not be created: " + alc_error_text(impl->device);
    return nullptr;
  }
  impl->bind();
  // The distance model belongs to the current context, so bind() has to come first.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

std::unique_ptr<OpenALBackend> OpenALBackend::open_loopback(int sample_rate, int channels, std::string* why) {
#ifndef SNIPER_AL_LOOPBACK
  (void)sample_rate;
  (void)channels;
  if (why) *why = "this OpenAL has no loopback device";
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (why) *why = "this OpenAL has no loopback device";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->loopback = true;
  impl->device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!impl->device) {
    if (why) *why = "the loopback device could not be opened";
    return nullptr;
  }
  ALCint layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
  if (!alcIsRenderFormatSupportedSOFT(impl->device, sample_rate, layout, ALC_FLOAT_SOFT)) {
    if (why) *why = "the loopback device cannot render " + std::to_string(channels) + " channels of float at " +
                    std::to_string(sample_rate) + " Hz";
    return nullptr;
  }
  // No head-related filtering and no output limiter: what is rendered is the plain mix.
  std::vector<ALCint> attrs = {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sample_rate, ALC_HRTF_SOFT, ALC_FALSE};
  if (alcIsExtensionPresent(impl->device, "ALC_SOFT_output_limiter")) {
    attrs.push_back(ALC_OUTPUT_LIMITER_SOFT);
    attrs.push_back(ALC_FALSE);
  }
  // A zero ends the attribute list.
  attrs.push_back(0);
  impl->context = alcCreateContext(impl->device, attrs.data());
  if (!impl->context) {
    if (why) *why = "loopback context could not be created: " + alc_error_text(impl->device);
    return nullptr;
  }
  impl->bind();
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
#endif
}

bool OpenALBackend::is_loopback() const { return impl_->loopback; }

void OpenALBackend::render(float* out, int frames) {
  // On a device backend, or for no frames, out is left untouched.
  if (!impl_->loopback || frames <= 0) return;
#ifdef SNIPER_AL_LOOPBACK
  impl_->bind();
  alcRenderSamplesSOFT(impl_->device, out, frames);
#else
  (void)out;
#endif
}

VoiceId OpenALBackend::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  if (!clip) return 0;
  Impl& m = *impl_;
  m.bind();
  ALuint buffer = m.buffer_for(clip);
  if (!buffer) return 0;
  ALuint source = m.take_source();
  if (!source) {
    log::warn("audio: " + std::to_string(kMaxVoices) + " voices already sounding; '" + clip->name() + "' dropped");
    return 0;
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // Voices are placed relative to the listener (the sources say where, seen from it).
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
  // Reads the channel count here because clip is moved into the voice below.
  Impl::apply(source, params, clip->channels() == 1);

  VoiceId id = next_voice_id();
  Impl::Voice v;
  v.source = source;
  v.clip = std::move(clip);
  v.params = params;
  // resume() starts the source once the listener runs again, unless the voice has been paused on
  // its own by then.
  v.waiting = m.listener_paused;
  if (!v.waiting) alSourcePlay(source);
  m.voices.emplace(id, std::move(v));
  return id;
}

void OpenALBackend::stop(VoiceId id) {
  Impl& m = *impl_;
  auto it = m.voices.find(id);
  if (it == m.voices.end()) return;
  m.bind();
  m.release(it->second);
  m.voices.erase(it);
}

void OpenALBackend::set_params(VoiceId id, const VoiceParams& params) {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end()) return;
  impl_->bind();
  it->second.params = params;
  Impl::apply(it->second.source, params, it->second.clip->channels() == 1);
}

void OpenALBackend::set_paused(VoiceId id, bool paused) {
  Impl& m = *impl_;
  auto it = m.voices.find(id);
  if (it == m.voices.end()) return;
  m.bind();
  Impl::Voice& v = it->second;
  v.paused = paused;
  if (paused) {
    // A waiting voice only records the flag, as its source has not started yet.
    if (!v.waiting && m.state(v) == AL_PLAYING) alSourcePause(v.source);
  } else {
    m.resume(v);
  }
}

bool OpenALBackend::is_playing(VoiceId id) const {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end()) return false;
  impl_->bind();
  return impl_->sounding(it->second);
}

// Seconds into the clip, and 0 for an unknown, waiting or finished voice. The offset counts
// frames, so 22050 at 44100 Hz is 0.5 s, whatever the pitch.
double OpenALBackend::position(VoiceId id) const {
  auto it = impl_->voices.find(id);
  if (it == impl_->voices.end() || it->second.waiting) return 0.0;
  impl_->bind();
  const Impl::Voice& v = it->second;
  if (!impl_->sounding(v)) return 0.0;
  ALint offset = 0;
  alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
  return static_cast<double>(offset) / v.clip->sample_rate();
}

void OpenALBackend::set_listener_gain(float gain) {
  impl_->bind();
  impl_->listener_gain = gain < 0 ? 0 : gain;
  alListenerf(AL_GAIN, impl_->listener_gain);
}

void OpenALBackend::set_listener_paused(bool paused) {
  Impl& m = *impl_;
  if (m.listener_paused == paused) return;
  m.bind();
  m.listener_paused = paused;
  for (auto& [id, v] : m.voices) {
    if (paused) {
      if (!v.waiting && m.state(v) == AL_PLAYING) alSourcePause(v.source);
    } else {
      // A voice with its own pause stays silent here, because resume() checks that flag as well.
      m.resume(v);
    }
  }
}

void OpenALBackend::advance(double) {
  // The device keeps its own clock; here finished voices give their sources back, and buffers of
  // clips nobody holds any more are freed.
  Impl& m = *impl_;
  m.bind();
  for (auto it = m.voices.begin(); it != m.voices.end();) {
    if (!m.sounding(it->second)) {
      m.release(it->second);
      it = m.voices.erase(it);
    } else {
      ++it;
    }
  }
  // Comes after the voices: releasing one may drop the last hold on its clip, and the buffer can
  // then go in the same call.
  for (auto it = m.buffers.begin(); it != m.buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.name);
      it = m.buffers.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<VoiceState> OpenALBackend::voices() const {
  impl_->bind();
  std::vector<VoiceState> out;
  for (const auto& [id, v] : impl_->voices) {
    // Finished voices stay in the map until advance() removes them, so they are left out here.
    if (!impl_->sounding(v)) continue;
    VoiceState s;
    s.id = id;
    s.clip = v.clip;
    s.params = v.params;
    // Reports either kind of pause, although the two are stored apart.
    s.paused = v.paused || impl_->listener_paused;
    s.position = position(id);
    out.push_back(std::move(s));
  }
  return out;
}

std::unique_ptr<AudioBackend> make_device_backend() {
  std::string why;
  // On success the pointer converts to the base type; why is filled in only on failure.
  if (auto b = OpenALBackend::open_device(&why)) return b;
  log::warn("audio: " + why + "; running without sound");
  return std::make_unique<NullAudioBackend>();
}

}  // namespace eng::audio
