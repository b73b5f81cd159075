#include "platform/driver/driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/driver/commands.h"

namespace pf {

// ---- the table ----

namespace {

// How many arguments a form takes: its words after the command, the [optional] ones at most.
std::pair<size_t, size_t> arity(const std::string& grammar) {
  std::istringstream in(grammar);
  std::string word;
  in >> word;  // the command itself
  // "call Class.operation [INT]" gives {1, 2} and "touch down|move|up X Y" gives {3, 3}. Words are
  // split at spaces, so alternatives and optional parts must be written without any.
  size_t least = 0, most = 0;
  while (in >> word) {
    ++most;
    if (word.front() != '[') ++least;
  }
  return {least, most};
}

}  // namespace

bool DriverCommand::accepts(size_t args) const {
  // Each form is tested on its own and the ranges are not merged: forms taking none and two would
  // still refuse one.
  return std::any_of(forms.begin(), forms.end(), [args](const Form& f) {
    auto [least, most] = arity(f.grammar);
    return args >= least && args <= most;
  });
}

std::string DriverCommand::usage() const {
  std::string s;
  for (const Form& f : forms) s += (s.empty() ? "" : " | ") + f.grammar;
  return s;
}

DriverCommands& DriverCommands::instance() {
  // The add functions receive the table as an argument, because calling instance() from inside
  // this initializer would enter it again before it has finished.
  static DriverCommands table = [] {
    DriverCommands t;
    driver::add_time_commands(t);
    driver::add_scene_commands(t);
    driver::add_input_commands(t);
    driver::add_prefs_commands(t);
    driver::add_app_commands(t);
    driver::add_back_commands(t);
    return t;
  }();
  return table;
}

bool DriverCommands::add(std::string name, DriverCommand cmd) {
  // Both checks come before any change, so a throw leaves order_ and commands_ naming the same
  // commands.
  if (commands_.count(name)) throw std::logic_error("driver command added twice: " + name);
  if (cmd.forms.empty() || !cmd.run) throw std::logic_error("driver command without a form or handler: " + name);
  // Copies the name first, since the next line moves it away.
  order_.push_back(name);
  commands_.emplace(std::move(name), std::move(cmd));
  return true;
}

const DriverCommand* DriverCommands::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::string driver_help() {
  const DriverCommands& table = DriverCommands::instance();
  // The widest grammar is found first, so the padding below, width + 2 minus a grammar's length,
  // is at least two and cannot wrap around.
  size_t width = 0;
  for (auto& [name, c] : table.all())
    for (auto& f : c.forms) width = std::max(width, f.grammar.size());
  std::string s = "Commands (one a line; # starts a comment):\n";
  // Follows the order of registration rather than the map's. Every name in it was also put in the
  // map, so find does not return null.
  for (const std::string& name : table.order())
    for (auto& f : table.find(name)->forms)
      s += "  " + f.grammar + std::string(width + 2 - f.grammar.size(), ' ') + f.help + "\n";
  return s;
}

// ---- numbers ----

namespace driver {

bool parse_int(std::string_view s, long long& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  // from_chars does not accept a leading plus, so it is stepped over by hand.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, s.data() + s.size(), out);
  // An overflow shows in ec, and trailing characters, as in 12x, leave p short of the end.
  return ec == std::errc() && p == s.data() + s.size();
}

// The whole text is one finite number, read by `convert` (strtof or strtod).
template <class T>
static bool parse_decimal(std::string_view s, T& out, T (*convert)(const char*, char**)) {
  if (s.empty()) return false;
  // The conversion functions need a terminating zero, which a string_view does not promise.
  std::string str(s);
  char* end = nullptr;
  out = convert(str.c_str(), &end);
  // Refuses trailing characters as well as inf, nan and numbers too large for the type, such as
  // 1e999.
  return end == str.c_str() + str.size() && std::isfinite(out);
}

bool parse_double(std::string_view s, double& out) { return parse_decimal(s, out, std::strtod); }

bool parse_float(std::string_view s, float& out) { return parse_decimal(s, out, std::strtof); }

int64_t Seconds::frames() const {
  // 60 x 0.fraction by long multiplication from the last digit: the carry out is its whole
  // part, any digit left over a remainder that needs one more frame.
  int carry = 0;
  // For .61 the digit 1 gives 60: digit 0, carry 6. The digit 6 then gives 366: digit 6, carry 36.
  // The digit left over asks for one more frame, so 37. The carry never exceeds 59.
  bool rest = false;
  for (auto it = fraction.rbegin(); it != fraction.rend(); ++it) {
    int p = (*it - '0') * 60 + carry;
    rest = rest || p % 10 != 0;
    carry = p / 10;
  }
  return whole * 60 + carry + (rest ? 1 : 0);
}

double Seconds::value() const {
  return static_cast<double>(whole) + (fraction.empty() ? 0.0 : std::strtod(("0." + fraction).c_str(), nullptr));
}

// Works on the digits and the place of the point, never on a floating value. 2.5e3 becomes digits
// 25 with the point moved from 1 to 4, padded to 2500; 5e-2 becomes 05 with the point at 0. A
// minus sign leaves no digits and is malformed. Read out only when the result is ok.
SecondsParse parse_seconds(std::string_view text, int64_t most, Seconds& out) {
  // Longer exponents name nothing a script means; they would only cost memory.
  constexpr long kLongestExponent = 4000;
  size_t i = 0;
  if (i < text.size() && text[i] == '+') ++i;
  std::string digits;  // every mantissa digit, the point left out
  long point = -1;     // digits before the point
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') digits += c;
    else if (c == '.' && point < 0) point = static_cast<long>(digits.size());
    else break;
  }
  if (digits.empty()) return SecondsParse::malformed;
  if (point < 0) point = static_cast<long>(digits.size());
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size()) return SecondsParse::malformed;
    long exponent = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return SecondsParse::malformed;
      // Held just above the limit, so a long run of exponent digits cannot overflow and is still
      // seen as too large.
      exponent = std::min(exponent * 10 + (text[i] - '0'), kLongestExponent + 1);
    }
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    // Zero is zero under any exponent, so 0e9999 passes and its point is left alone.
    if (exponent > kLongestExponent && !zero) return negative ? SecondsParse::malformed : SecondsParse::too_long;
    if (!zero) point += negative ? -exponent : exponent;
  }
  if (i != text.size()) return SecondsParse::malformed;
  // Put the point where the exponent says, padding with zeros either side.
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  } else if (point > static_cast<long>(digits.size())) {
    digits.append(static_cast<size_t>(point) - digits.size(), '0');
  }
  std::string whole = digits.substr(0, static_cast<size_t>(point));
  std::string fraction = digits.substr(static_cast<size_t>(point));
  // With zeros alone the search gives npos, and min turns that into erasing everything; the sum
  // below then stays 0.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  // With no digit but zero, npos + 1 wraps to 0 and the whole fraction goes. An empty fraction
  // therefore means an exact whole number, which the limit test relies on.
  fraction.erase(fraction.find_last_not_of('0') + 1);
  // Eighteen digits always fit in int64_t, so the loop below cannot overflow.
  if (whole.size() > 18) return SecondsParse::too_long;
  out.whole = 0;
  for (char c : whole) out.whole = out.whole * 10 + (c - '0');
  out.fraction = std::move(fraction);
  // With a limit of 86400, 86400.0 is accepted and 86400.5 is not.
  if (out.whole > most || (out.whole == most && !out.fraction.empty())) return SecondsParse::too_long;
  return SecondsParse::ok;
}

}  // namespace driver

// ---- words and values ----

Driver::Driver(Engine& engine, std::ostream& out, std::function<void()> step)
    : engine_(&engine), out_(out), step_(std::move(step)) {}

void Driver::carry(std::string name, std::function<void(Engine&)> steer) {
  steer(*engine_);
  for (auto& [n, s] : carried_)
    if (n == name) {
      s = std::move(steer);
      return;
    }
  carried_.emplace_back(std::move(name), std::move(steer));
}

void Driver::prepare(Engine& e) const {
  for (auto& [n, steer] : carried_) steer(e);
}

// Quoted texts and (X, Y, Z) groups stay one word in spite of their spaces, and keep their
// delimiters so that parse_value can tell what they are. One left unclosed runs to the end of the
// line.
std::vector<std::string> Driver::split(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {  // a quoted text, escapes kept for parse_value
      w += line[i++];
      while (i < line.size()) {
        char c = line[i++];
        w += c;
        // The escaped character is taken along with its backslash, so \" does not end the text.
        if (c == '\\' && i < line.size()) {
          w += line[i++];
          continue;
        }
        if (c == '"') break;
      }
    } else if (line[i] == '(') {
      while (i < line.size() && line[i] != ')') w += line[i++];
      if (i < line.size()) w += line[i++];
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    words.push_back(std::move(w));
  }
  return words;
}

std::optional<Value> Driver::parse_value(std::string_view t) {
  if (t == "true") return Value(true);
  if (t == "false") return Value(false);
  if (t == "null") return Value();
  // The length test keeps a single quote mark from serving as both ends.
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
    std::string s;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
      char c = t[i];
      // The bound keeps an escape from swallowing the closing quote. Characters other than n, t
      // and r stand for themselves, which covers \" and \\.
      if (c == '\\' && i + 2 < t.size()) {
        char n = t[++i];
        s += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
      } else {
        s += c;
      }
    }
    return Value(std::move(s));
  }
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    // Commas become spaces, so (1,2,3) and (1 2 3) read alike. A missing number leaves an empty
    // string that parse_float refuses, and a fourth word fails the test on extra.
    std::string inner(t.substr(1, t.size() - 2));
    for (char& c : inner)
      if (c == ',') c = ' ';
    std::istringstream in(inner);
    std::string a, b, c, extra;
    in >> a >> b >> c;
    Vec3 v;
    if (!(in >> extra) && driver::parse_float(a, v.x) && driver::parse_float(b, v.y) && driver::parse_float(c, v.z))
      return Value(v);
    return std::nullopt;
  }
  long long i;
  // Integers are tried first, so 5 is an int while 5.0 and 1e3 are doubles. One too large for 32
  // bits is refused rather than turned into a double.
  if (driver::parse_int(t, i)) {
    if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
    return Value(static_cast<int>(i));
  }
  // A decimal is read as a double, so a double field takes exactly what was typed; a float
  // field narrows it.
  double d = 0;
  if (driver::parse_double(t, d)) return Value(d);
  return std::nullopt;
}

// ---- running ----

void Driver::run_frames(long n) {
  for (long i = 0; i < n; ++i) {
    // Asked before each frame, so a quit during a long wait ends it at once.
    if (engine_->app().quit_requested()) return;
    // A step function given by the owner replaces the plain engine frame of 1/60 s.
    if (step_) step_();
    else engine_->frame(1.0f / 60.0f);
  }
}

void Driver::run_stream(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) run_line(line);
}

bool Driver::run_line(std::string_view line) {
  // '#' starts a comment, except inside a quoted text.
  bool quoted = false;
  size_t cut = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    // Skips the escaped character, so \" does not end the quoted state; split follows the same
    // rule.
    if (line[i] == '\\' && quoted) { ++i; continue; }
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) { cut = i; break; }
  }
  auto words = split(line.substr(0, cut));
  // Blank lines and lines with only a comment count as success.
  if (words.empty()) return true;
  if (auto err = dispatch(words)) {
    out_ << "error: " << *err << "\n";
    out_.flush();
    had_error_ = true;
    return false;
  }
  // Flushed after each command, so its answer is out before the next line runs.
  out_.flush();
  return true;
}

std::optional<std::string> Driver::dispatch(const std::vector<std::string>& w) {
  const DriverCommand* c = DriverCommands::instance().find(w[0]);
  if (!c) return "unknown command " + w[0];
  std::vector<std::string> args(w.begin() + 1, w.end());
  // Handlers rely on this check: they index their words up to the least count of their forms
  // without testing the size again.
  if (!c->accepts(args.size())) return "usage: " + c->usage();
  return c->run(*this, args);
}

}  // namespace pf
