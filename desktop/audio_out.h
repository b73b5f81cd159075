// Sound through SDL2_mixer: the generated clips, the scene's audio sources on channels of
// their own, and the one-shot cues. Without a device (or muted) the game runs silent.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "desktop/sounds.h"
#include "platform/core/object.h"

struct Mix_Chunk;

namespace pf {
class Engine;
class AudioSource;
}  // namespace pf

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
  // Follows the seam once a frame: sources that play, stop, change volume; one-shot cues.
  void update(pf::Engine& engine);

 private:
  struct Clip {
    std::vector<uint8_t> data;  // in the device's format
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    pf::Ref<pf::AudioSource> source;
    int channel = -1;  // -1 once a one-time clip has finished
    std::string clip;
  };
  Mix_Chunk* chunk(const std::string& clip);
  void stop(Voice& v);

  bool open_ = false;
  bool paused_ = false;
  std::map<Sound, Clip> clips_;
  std::map<const pf::AudioSource*, Voice> voices_;
};

}  // namespace desk
