#include "frontend/AudioCapture.hpp"

#include <SDL.h>

#include "frontend/AudioDevice.hpp"

namespace taman {

std::unique_ptr<AudioInput> AudioCapture::Open(std::string& why) {
  AudioDevice::QuietenAlsa();  // no microphone: the page's one line, not ALSA's
  // Left running when the take ends: the sound output may share it, and SDL_Quit ends it.
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no sound system (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts whatever the device records into mono float at kRate.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 1, &want, &got, 0);
  if (device == 0) {
    why = std::string("no microphone (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<AudioInput>(new AudioCapture(device));
}

AudioCapture::~AudioCapture() { SDL_CloseAudioDevice(device_); }

void AudioCapture::Read(std::vector<float>& out) {
  const Uint32 bytes = SDL_GetQueuedAudioSize(device_);
  const std::size_t count = bytes / sizeof(float);
  if (count == 0) return;
  const std::size_t at = out.size();
  out.resize(at + count);
  const Uint32 got =
      SDL_DequeueAudio(device_, out.data() + at, static_cast<Uint32>(count * sizeof(float)));
  out.resize(at + got / sizeof(float));
}

}  // namespace taman
