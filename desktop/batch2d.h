// Coloured, textured triangles in the 1280 x 720 reference frame (origin bottom left), batched
// until the texture changes. Canvases, text and the developer overlay all draw through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/gpu.h"
#include "platform/core/math.h"

namespace desk {

// What was batched while recording: the vertices, and the texture of each run of them.
struct Recording {
  static constexpr size_t kVertexFloats = 8;  // x, y, u, v, r, g, b, a
  struct Run {
    GLuint texture;
    size_t first, count;  // floats of `verts`
    friend bool operator==(const Run&, const Run&) = default;
  };
  std::vector<float> verts;
  std::vector<Run> runs;
  void clear() {
    verts.clear();
    runs.clear();
  }
  friend bool operator==(const Recording&, const Recording&) = default;
};

class Batch2D {
 public:
  Batch2D() = default;
  ~Batch2D();
  Batch2D(const Batch2D&) = delete;
  Batch2D& operator=(const Batch2D&) = delete;

  // `counter` (the renderer's, reset each frame) counts the draws this issues.
  std::string init(DrawCounter& counter);
  // Starts drawing into the current viewport, which shows the reference frame. `white` is the
  // plain white texture: what is drawn with it is drawn without reading a texture.
  void begin(GLuint white);
  // An axis-aligned rectangle; uv.x, uv.y is the texture point at the rectangle's bottom left.
  void rect(const pf::Rect& r, const pf::Rect& uv, const pf::Color& c, GLuint tex);
  void rect(const pf::Rect& r, const pf::Color& c, GLuint tex) { rect(r, {0, 0, 1, 1}, c, tex); }
  void triangle(pf::Vec2 a, pf::Vec2 b, pf::Vec2 c, pf::Vec2 uva, pf::Vec2 uvb, pf::Vec2 uvc, const pf::Color& col,
                GLuint tex);
  // The same with a colour per corner (soft edges fade their outer corners out).
  void triangle(pf::Vec2 a, pf::Vec2 b, pf::Vec2 c, pf::Vec2 uva, pf::Vec2 uvb, pf::Vec2 uvc, const pf::Color& ca,
                const pf::Color& cb, const pf::Color& cc, GLuint tex);
  // Turns everything drawn from now on by `radians` about `centre` (widgets turned about their
  // own z axis); radians 0 draws upright again.
  void set_turn(pf::Vec2 centre, float radians);
  // Scales everything drawn from now on by `scale` and then moves it by `offset` (after any
  // turn), and multiplies its alpha by `alpha`: a subtree popping in, a pressed button.
  struct Warp {
    float scale = 1;
    pf::Vec2 offset;
    float alpha = 1;
    // This warp applied after scaling by `s` about `centre` and fading by `a`.
    Warp about(pf::Vec2 centre, float s, float a) const {
      return {scale * s, {offset.x + scale * centre.x * (1 - s), offset.y + scale * centre.y * (1 - s)}, alpha * a};
    }
  };
  void set_warp(const Warp& w) { warp_ = w; }
  const Warp& warp() const { return warp_; }
  // Sends what is batched to the GPU, or to the recording while there is one.
  void flush();
  // What is batched from now on goes into `into` (cleared first) instead of the GPU, until
  // record(nullptr); what was batched before is sent first.
  void record(Recording* into);
  // Draws the floats `from` to `to` of a recording as they would have been drawn.
  void play(const Recording& r, size_t from = 0, size_t to = SIZE_MAX);
  // Rectangles of a picture whose colours are already multiplied by their alpha (a canvas
  // composed into a texture), each with the rectangle of the picture it shows.
  struct Piece {
    pf::Rect rect, uv;
  };
  void premultiplied(const std::vector<Piece>& pieces, GLuint tex);

 private:
  DrawCounter* counter_ = nullptr;
  void vertex(pf::Vec2 p, pf::Vec2 uv, const pf::Color& c);
  void use_texture(GLuint tex);
  void send(GLuint tex, const float* verts, size_t floats);

  Program prog_, solid_prog_;
  GLuint vao_ = 0, vbo_ = 0;
  GLuint texture_ = 0, white_ = 0;
  pf::Vec2 turn_centre_;
  float turn_cos_ = 1, turn_sin_ = 0;
  Warp warp_;
  std::vector<float> verts_;  // x, y, u, v, r, g, b, a
  Recording* recording_ = nullptr;
};

}  // namespace desk
