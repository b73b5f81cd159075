#include "desktop/batch2d.h"

#include <algorithm>
#include <cmath>

#include "desktop/letterbox.h"

namespace desk {

namespace {

// Dividing by the frame maps 0..1280 to -1..1: x = 960 gives 960 / 1280 * 2 - 1 = 0.5.
const char* const kVs = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_frame;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos / u_frame * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes drawn with the plain white texture get a program that reads no texture: white times
// the colour is the colour, and software GL pays for a texture read at every pixel.
const char* const kFs = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
#ifdef SOLID
void main() { o_color = v_color; }
#else
uniform sampler2D u_tex;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
#endif
)";

constexpr size_t kFloats = Recording::kVertexFloats;

const void* attrib_offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

Batch2D::~Batch2D() {
  gl::DeleteBuffers(1, &vbo_);
  gl::DeleteVertexArrays(1, &vao_);
}

std::string Batch2D::init(DrawCounter& counter) {
  counter_ = &counter;
  if (auto e = prog_.build(kVs, kFs); !e.empty()) return e;
  if (auto e = solid_prog_.build(kVs, kFs, "#define SOLID 1\n"); !e.empty()) return e;
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloats * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, attrib_offset(2 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, attrib_offset(4 * sizeof(float)));
  gl::BindVertexArray(0);
  return {};
}

void Batch2D::begin(GLuint white) {
  verts_.clear();
  texture_ = 0;
  white_ = white;
  set_turn({}, 0);
  warp_ = {};
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Program* p : {&solid_prog_, &prog_}) {
    p->use();
    gl::Uniform2f(p->uniform("u_frame"), static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight));
  }
  gl::Uniform1i(prog_.uniform("u_tex"), 0);
}

void Batch2D::use_texture(GLuint tex) {
  if (tex != texture_) {
    // The pending vertices belong to the old texture, so they go out before texture_ changes.
    flush();
    texture_ = tex;
  }
}

void Batch2D::set_turn(pf::Vec2 centre, float radians) {
  turn_centre_ = centre;
  turn_cos_ = std::cos(radians);
  turn_sin_ = std::sin(radians);
}

void Batch2D::vertex(pf::Vec2 p, pf::Vec2 uv, const pf::Color& c) {
  if (turn_sin_ != 0 || turn_cos_ != 1) {
    pf::Vec2 d = p - turn_centre_;
    p = {turn_centre_.x + d.x * turn_cos_ - d.y * turn_sin_, turn_centre_.y + d.x * turn_sin_ + d.y * turn_cos_};
  }
  if (warp_.scale != 1 || warp_.alpha != 1 || warp_.offset.x != 0 || warp_.offset.y != 0) {
    p = {p.x * warp_.scale + warp_.offset.x, p.y * warp_.scale + warp_.offset.y};
    verts_.insert(verts_.end(), {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a * warp_.alpha});
    return;
  }
  verts_.insert(verts_.end(), {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void Batch2D::rect(const pf::Rect& r, const pf::Rect& uv, const pf::Color& c, GLuint tex) {
  // Negative sizes pass; with face culling off, the reversed winding still draws.
  if (r.w == 0 || r.h == 0 || c.a <= 0) return;
  use_texture(tex);
  pf::Vec2 p0{r.x, r.y}, p1{r.x + r.w, r.y}, p2{r.x + r.w, r.y + r.h}, p3{r.x, r.y + r.h};
  pf::Vec2 t0{uv.x, uv.y}, t1{uv.x + uv.w, uv.y}, t2{uv.x + uv.w, uv.y + uv.h}, t3{uv.x, uv.y + uv.h};
  vertex(p0, t0, c);
  vertex(p1, t1, c);
  vertex(p2, t2, c);
  vertex(p0, t0, c);
  vertex(p2, t2, c);
  vertex(p3, t3, c);
}

void Batch2D::triangle(pf::Vec2 a, pf::Vec2 b, pf::Vec2 c, pf::Vec2 uva, pf::Vec2 uvb, pf::Vec2 uvc,
                       const pf::Color& col, GLuint tex) {
  if (col.a <= 0) return;
  use_texture(tex);
  vertex(a, uva, col);
  vertex(b, uvb, col);
  vertex(c, uvc, col);
}

void Batch2D::triangle(pf::Vec2 a, pf::Vec2 b, pf::Vec2 c, pf::Vec2 uva, pf::Vec2 uvb, pf::Vec2 uvc,
                       const pf::Color& ca, const pf::Color& cb, const pf::Color& cc, GLuint tex) {
  // One visible corner is enough to keep the triangle, as fading edges have transparent outer
  // corners.
  if (ca.a <= 0 && cb.a <= 0 && cc.a <= 0) return;
  use_texture(tex);
  vertex(a, uva, ca);
  vertex(b, uvb, cb);
  vertex(c, uvc, cc);
}

void Batch2D::flush() {
  if (verts_.empty()) return;
  if (recording_) {
    recording_->runs.push_back({texture_, recording_->verts.size(), verts_.size()});
    recording_->verts.insert(recording_->verts.end(), verts_.begin(), verts_.end());
  } else {
    send(texture_, verts_.data(), verts_.size());
  }
  verts_.clear();
}

void Batch2D::send(GLuint tex, const float* verts, size_t floats) {
  if (tex == white_ && white_ != 0) {
    solid_prog_.use();
  } else {
    prog_.use();
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, tex);
  }
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats * sizeof(float)), verts, GL_STREAM_DRAW);
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(floats / kFloats));
  ++counter_->draw_calls;
  gl::BindVertexArray(0);
}

void Batch2D::record(Recording* into) {
  flush();
  recording_ = into;
  if (into) into->clear();
}

void Batch2D::play(const Recording& r, size_t from, size_t to) {
  flush();
  for (const Recording::Run& run : r.runs) {
    const size_t a = std::max(run.first, from), b = std::min(run.first + run.count, to);
    if (a < b) send(run.texture, r.verts.data() + a, b - a);
  }
}

void Batch2D::premultiplied(const std::vector<Piece>& pieces, GLuint tex) {
  flush();
  if (pieces.empty()) return;
  const pf::Color white = pf::Color::white();
  for (const Piece& p : pieces) {
    const pf::Rect& r = p.rect;
    const pf::Rect& uv = p.uv;
    vertex({r.x, r.y}, {uv.x, uv.y}, white);
    vertex({r.x + r.w, r.y}, {uv.x + uv.w, uv.y}, white);
    vertex({r.x + r.w, r.y + r.h}, {uv.x + uv.w, uv.y + uv.h}, white);
    vertex({r.x, r.y}, {uv.x, uv.y}, white);
    vertex({r.x + r.w, r.y + r.h}, {uv.x + uv.w, uv.y + uv.h}, white);
    vertex({r.x, r.y + r.h}, {uv.x, uv.y + uv.h}, white);
  }
  gl::BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  send(tex, verts_.data(), verts_.size());
  verts_.clear();
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace desk
