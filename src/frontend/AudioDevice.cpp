#include "frontend/AudioDevice.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <cmath>

#include "platform/World.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace taman {

namespace {
// What the device holds ahead of the frame being mixed: enough to ride out a slow frame, little
// enough that a tap's sound is not late.
constexpr double kCushion = 0.05;
constexpr double kTooMuch = 0.25;
// ALSA writes its own lines to stderr for every card it cannot find ("cannot find card '0'"),
// on top of the one line the app prints. SDL loads the library itself; the same copy is asked
// to keep quiet before SDL opens it.
void NoAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void AudioDevice::QuietenAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;  // no ALSA: nothing will print
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
    set(&NoAlsaMessage);
  // Kept loaded: SDL uses the same library, and the handler must outlive it.
}

AudioDevice::~AudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioDevice::Open(std::string& why) {
  QuietenAlsa();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!device_) {
    why = SDL_GetError();
    // Left running, the subsystem would keep probing for sound cards in a thread of its own.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  channels_ = have.channels;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

double AudioDevice::queuedSeconds() const {
  if (!device_) return 0;
  return static_cast<double>(SDL_GetQueuedAudioSize(device_)) /
         (sizeof(float) * channels_ * static_cast<double>(rate_));
}

void AudioDevice::Pump(World& world, float dt) {
  if (!device_) return;
  const double wanted = static_cast<double>(dt) * rate_ + carry_;
  const auto frames = static_cast<std::size_t>(std::floor(wanted));
  carry_ = wanted - static_cast<double>(frames);
  const double queued = queuedSeconds();
  // Ran dry (a long frame): put a little silence first so playback does not stutter each frame.
  if (queued < 0.005) {
    buffer_.assign(static_cast<std::size_t>(kCushion * rate_) * channels_, 0.0f);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
  }
  buffer_.assign(frames * channels_, 0.0f);
  if (frames > 0) world.audio().Mix(buffer_.data(), frames, rate_, channels_);
  // The device's clock and ours drift apart slowly; drop a frame's sound rather than lag behind.
  if (queued > kTooMuch || frames == 0) return;
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace taman
