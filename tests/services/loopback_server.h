// A small HTTP/1.1 server on the loopback interface for the download tests: one thread, one
// connection at a time, each answered by the route of its path and then closed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stb/stb_image_write.h>

namespace services_test {

// A w x h PNG of one colour.
inline std::string png(int w, int h) {
  std::string pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, '\x7f');
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

// The first bytes of a PNG of w x h, no pixels: what the picture decoder reads first.
inline std::string png_header(uint32_t w, uint32_t h) {
  std::string out = "\x89PNG\r\n\x1a\n";
  auto be32 = [&out](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xff);
  };
  be32(13);
  out += "IHDR";
  be32(w);
  be32(h);
  out += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  uint32_t crc = 0xffffffffu;
  for (size_t k = 12; k < out.size(); ++k) {
    crc ^= static_cast<unsigned char>(out[k]);
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xedb88320u & (0u - (crc & 1)));
  }
  be32(~crc);
  return out;
}

// A body may say "$BASE" for the server's own address (http://127.0.0.1:PORT).
struct Reply {
  enum class Kind {
    normal,     // status, Content-Length and the body
    no_length,  // the body without a length, ended by closing the connection
    drop,       // the connection closes before any answer
    slow,       // the answer waits until released (or the server stops)
  };
  int status = 200;
  std::string body;
  Kind kind = Kind::normal;
  std::string header_fields{};  // more lines of the header, each ending in "\r\n"
};

class LoopbackServer {
 public:
  // Every route is known before the thread starts, so the thread reads them without a lock.
  explicit LoopbackServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listen_fd_, 16);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_fd_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Lets the slow answers go.
  void release() { released_ = true; }
  // Requests the server has read so far.
  int requests() const { return requests_.load(); }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd < 0) continue;
      answer(fd);
      ::close(fd);
    }
  }

  void answer(int fd) {
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) return;
      request.append(buf, static_cast<size_t>(n));
    }
    ++requests_;
    size_t a = request.find(' ');
    size_t b = request.find(' ', a + 1);
    std::string path = a == std::string::npos ? "" : request.substr(a + 1, b - a - 1);
    auto it = routes_.find(path);
    Reply r = it == routes_.end() ? Reply{404, "no such thing"} : it->second;
    // "$BASE" in a body stands for the server's own address, which its routes cannot know.
    for (size_t at; (at = r.body.find("$BASE")) != std::string::npos;) r.body.replace(at, 5, url(""));
    if (r.kind == Reply::Kind::drop) return;
    if (r.kind == Reply::Kind::slow) {
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!released_ && !stop_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n" + r.header_fields;
    if (r.kind != Reply::Kind::no_length) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    head += "\r\n";
    send_all(fd, head);
    send_all(fd, r.body);
  }

  static void send_all(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
      ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client went away (a body past its cap)
      sent += static_cast<size_t>(n);
    }
  }

  const std::map<std::string, Reply> routes_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> released_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace services_test
