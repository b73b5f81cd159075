/*
 * Builds an escaped copy of a text one byte at a time, with append_escaped adding to the caller's
 * string.
 */
#include "platform/core/events.h"

namespace pf {

void append_escaped(std::string& out, char c) {
  switch (c) {
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    default: break;
  }
  // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20 and be escaped.
  auto u = static_cast<unsigned char>(c);
  if (u >= 0x20) {
    out += c;
    return;
  }
  const char* hex = "0123456789abcdef";
  out += "\\x";
  out += hex[u >> 4];
  out += hex[u & 15];
}

std::string escape_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) append_escaped(out, c);
  return out;
}

}  // namespace pf
