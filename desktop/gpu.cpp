#include "desktop/gpu.h"

#include <algorithm>
#include <vector>

#include "desktop/gl_flavour.h"

namespace desk {

namespace {

GLuint compile(GLenum type, std::string_view defines, std::string_view body, std::string& error) {
  std::string src = gl_flavour().version_line;
  src += defines;
  if (type == GL_FRAGMENT_SHADER) src += "precision mediump float;\n";
  src += body;
  GLuint s = gl::CreateShader(type);
  const char* text = src.c_str();
  gl::ShaderSource(s, 1, &text, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program::~Program() {
  if (id_) gl::DeleteProgram(id_);
}

std::string Program::build(std::string_view vertex_body, std::string_view fragment_body, std::string_view defines) {
  std::string error;
  GLuint vs = compile(GL_VERTEX_SHADER, defines, vertex_body, error);
  if (!vs) return error;
  GLuint fs = compile(GL_FRAGMENT_SHADER, defines, fragment_body, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return error;
  }
  // Stored before the link is checked, so after a failed link the destructor still frees the
  // program.
  id_ = gl::CreateProgram();
  gl::AttachShader(id_, vs);
  gl::AttachShader(id_, fs);
  gl::LinkProgram(id_);
  // An attached shader is only marked here; GL drops it together with the program.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetProgramInfoLog(id_, sizeof log, nullptr, log);
    return std::string("shader link: ") + log;
  }
  return {};
}

// Copies the rows in reverse: with h = 3, output row 0 is source row 2. The texture stays bound on
// return, and Font::upload relies on that to change the wrap mode afterwards.
void upload_rgba(GLuint tex, int w, int h, const uint8_t* rgba_top_down, bool mipmaps) {
  std::vector<uint8_t> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(rgba_top_down + static_cast<size_t>(h - 1 - y) * row, row, flipped.data() + static_cast<size_t>(y) * row);
  gl::BindTexture(GL_TEXTURE_2D, tex);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (mipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) gl::DeleteTextures(1, &e.id);
  if (white_) gl::DeleteTextures(1, &white_);
}

GLuint TextureCache::white() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &white_);
    upload_rgba(white_, 1, 1, px, false);
  }
  return white_;
}

GLuint TextureCache::get(std::string_view name) {
  if (name.empty() || !library_) return white();
  return get(library_->find(name));
}

GLuint TextureCache::get(const std::shared_ptr<pf::Texture>& tex) {
  if (!tex || tex->width <= 0 || tex->height <= 0 ||
      tex->rgba.size() < static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4)
    return white();
  Entry& e = entries_[tex.get()];
  if (e.source.lock() != tex) {
    // A new picture at an address an old one used: start over.
    e.source = tex;
    e.version = 0;
  }
  if (!e.id) gl::GenTextures(1, &e.id);
  if (e.version != tex->version) {
    upload_rgba(e.id, tex->width, tex->height, tex->rgba.data(), true);
    e.version = tex->version;
    ++uploads_;
  }
  return e.id;
}

void TextureCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      // The entry holds the only copy of the GL name, so the texture is deleted before the entry
      // is erased.
      gl::DeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace desk
