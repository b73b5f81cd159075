// Sound through SDL2_mixer: the mixer's samples (desktop/mixer.h) handed to the device, the
// game's sources and cues given to the mixer once a frame. Without a device (or muted) the
// game runs silent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/mixer.h"

namespace pf {
class Engine;
}

namespace desk {

class AudioOut {
 public:
  AudioOut() = default;
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  // Opens the device and makes the clips; false (with one log line) when there is none.
  bool open(pf::Engine& engine);
  bool is_open() const { return open_; }
  // Follows the seam once a frame: the sources that play and how, the one-shot cues.
  void update(pf::Engine& engine);

 private:
  // The device's thread asks for `len` bytes of samples.
  static void feed(void* self, uint8_t* stream, int len);

  bool open_ = false;
  int channels_ = 2;
  bool float_samples_ = false;  // else 16-bit
  std::unique_ptr<Mixer> mixer_;
  std::vector<float> mono_;  // the device thread's scratch, sized once
};

}  // namespace desk
