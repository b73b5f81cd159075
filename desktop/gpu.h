// Small GPU helpers shared by the scene, canvas and overlay drawing: shader programs, the
// texture cache and the draw-call counter.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/gl_api.h"
#include "platform/media/render.h"

namespace desk {

// Draw calls issued since the counter was last reset (once a frame).
struct DrawCounter {
  int draw_calls = 0;
  int instances = 0;
  long triangles = 0;  // of meshes, before back faces are culled
  void reset() { *this = {}; }
};

// A linked program. Shader bodies are written once for both GLSL 3.30 core and GLSL ES 3.00:
// the version line and default precision are put in front here.
class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // An error text with the compiler's log on failure. `defines` go right after the version
  // line of both shaders ("#define TEXTURED 1\n").
  std::string build(std::string_view vertex_body, std::string_view fragment_body, std::string_view defines = {});
  void use() const { gl::UseProgram(id_); }
  GLint uniform(const char* name) const { return gl::GetUniformLocation(id_, name); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

// GL textures for the scenes' pictures, uploaded on first use and again when the picture's
// version changes; freed when the picture itself is gone.
class TextureCache {
 public:
  ~TextureCache();
  // Names are looked up in this library (the engine's, set before each drawing).
  void use_library(const pf::TextureLibrary& lib) { library_ = &lib; }
  // The texture for a picture name from the library; the 1x1 white one when the name
  // is empty or unknown (so a missing picture shows its colour instead of nothing).
  GLuint get(std::string_view name);
  GLuint get(const std::shared_ptr<pf::Texture>& tex);
  GLuint white();
  // Drops textures whose picture was released.
  void collect();
  // Counts the uploads so far: a picture drawn under the same texture may have changed since
  // this was last read.
  uint64_t uploads() const { return uploads_; }

 private:
  const pf::TextureLibrary* library_ = nullptr;
  struct Entry {
    std::weak_ptr<pf::Texture> source;
    GLuint id = 0;
    uint64_t version = 0;
  };
  std::map<const pf::Texture*, Entry> entries_;
  GLuint white_ = 0;
  uint64_t uploads_ = 0;
};

// Uploads RGBA pixels whose first row is the top of the picture so that v = 0 is its bottom.
void upload_rgba(GLuint tex, int w, int h, const uint8_t* rgba_top_down, bool mipmaps);

}  // namespace desk
