// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding terminal key bytes into BIOS key words.
#include "host/terminal/keydecode.h"

#include <limits>

#include "platform/cp437.h"
#include "platform/keywords.h"
#include "platform/unaccented.h"

namespace host {
namespace {

constexpr char kEsc = '\x1b';

// The key of a "CSI n ~" sequence (also rxvt's "CSI n $" and "CSI n ^"); 0 when unknown.
std::uint16_t tilde_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return kw::home;
    case 2:
      return kw::ins;
    case 3:
      return kw::del;
    case 4:
    case 8:
      return kw::end;
    case 5:
      return kw::pgup;
    case 6:
      return kw::pgdn;
    default:
      break;
  }
  if (n >= 11 && n <= 15) return kw::f(n - 10);
  if (n >= 17 && n <= 21) return kw::f(n - 11);
  if (n == 23 || n == 24) return kw::f(n - 12);
  return 0;
}

// The key of a sequence ending in `final` after CSI or SS3, with its first
// parameter; 0 when the sequence stands for no key the program knows.
std::uint16_t final_key(char final, int param, bool ss3) {
  switch (final) {
    case 'A':
    case 'a':
      return kw::up;
    case 'B':
    case 'b':
      return kw::down;
    case 'C':
    case 'c':
      return kw::right;
    case 'D':
    case 'd':
      return kw::left;
    case 'H':
      return kw::home;
    case 'F':
      return kw::end;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kw::f(final - 'P' + 1);
    case 'Z':
      return kw::word(0x0F, 0);  // Shift+Tab
    case '~':
    case '$':
    case '^':
      return ss3 ? 0 : tilde_key(param);
    default:
      break;
  }
  if (!ss3) return 0;
  // SS3 keypad keys of the application keypad.
  if (final >= 'p' && final <= 'y') return kw::keypad(static_cast<char>('0' + final - 'p'));
  switch (final) {
    case 'M':
      return kw::enter;
    case 'j':
      return kw::word(0x37, '*');
    case 'k':
      return kw::word(0x4E, '+');
    case 'l':
      return kw::word(0x33, ',');
    case 'm':
      return kw::word(0x4A, '-');
    case 'n':
      return kw::word(0x53, '.');
    case 'o':
      return kw::word(0x35, '/');
    case 'X':
      return kw::word(0x0D, '=');
    default:
      return 0;
  }
}

// The key word of a single byte below 0x80 that is not Esc; 0 when it gives no key.
std::uint16_t plain_key(unsigned char c) {
  switch (c) {
    case 13:
    case 10:
      return kw::enter;
    case 127:
    case 8:
      return kw::backspace;
    case 9:
      return kw::tab;
    case 0:
      return 0;
    default:
      return kw::ch(static_cast<char>(c));
  }
}

// The BIOS word of Alt with an ASCII key: letters and digits give their Alt
// scan codes with character 0; 0 for other keys.
std::uint16_t alt_key(unsigned char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return kw::word(kw::scan_of(static_cast<char>(c)), 0);
  if (c >= '1' && c <= '9') return kw::word(0x78 + (c - '1'), 0);
  if (c == '0') return kw::word(0x81, 0);
  return 0;
}

bool is_param_byte(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate_byte(unsigned char c) { return c >= 0x20 && c <= 0x2F && c != '$'; }
bool is_final_byte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }

}  // namespace

void KeyDecoder::add_sequence(std::string_view bytes, std::uint16_t word) {
  if (bytes.size() < 2 || bytes[0] != kEsc || word == 0) return;
  for (auto& e : extra_)
    if (e.bytes == bytes) {
      e.word = word;
      return;
    }
  extra_.push_back({std::string(bytes), word});
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_us) {
  const std::size_t before = buf_.size() + bytes.size();
  buf_.append(bytes);
  const bool was_holding = holding_;
  decode(false);
  // A key held back now that was not held before waits from now.
  if (holding_ && (!was_holding || buf_.size() < before)) held_since_us_ = now_us;
}

void KeyDecoder::expire(std::int64_t now_us) {
  if (!holding_ || now_us < deadline_us()) return;
  decode(true);
  if (holding_) held_since_us_ = now_us;
}

std::int64_t KeyDecoder::deadline_us() const {
  return holding_ ? held_since_us_ + kEscWaitUs : std::numeric_limits<std::int64_t>::max();
}

bool KeyDecoder::pop(std::uint16_t& word) {
  if (out_.empty()) return false;
  word = out_.front();
  out_.pop_front();
  return true;
}

// Decodes the buffer from its start; with `settle` the first incomplete key is
// settled as it stands instead of waiting for more bytes.
void KeyDecoder::decode(bool settle) {
  holding_ = false;
  while (!buf_.empty()) {
    const auto c = static_cast<unsigned char>(buf_[0]);
    Result r = Result::complete;
    if (c == static_cast<unsigned char>(kEsc)) {
      r = decode_escape(settle);
    } else if (c >= 0x80) {
      r = decode_utf8(settle);
    } else {
      if (const std::uint16_t w = plain_key(c); w != 0) emit(w);
      drop(1);
    }
    if (r == Result::incomplete) {
      holding_ = true;
      return;
    }
    settle = false;
  }
}

// Finds the longest sequence from the terminal description that the buffer
// starts with; `prefix` tells whether the buffer is the start of a longer one.
bool KeyDecoder::match_extra(std::size_t& length, std::uint16_t& word, bool& prefix) const {
  length = 0;
  prefix = false;
  for (const auto& e : extra_) {
    if (buf_.size() >= e.bytes.size()) {
      if (e.bytes.size() > length && buf_.compare(0, e.bytes.size(), e.bytes) == 0) {
        length = e.bytes.size();
        word = e.word;
      }
    } else if (e.bytes.compare(0, buf_.size(), buf_) == 0) {
      prefix = true;
    }
  }
  return length > 0;
}

// Decodes a key that starts with Esc: an escape sequence, Alt with a key, or
// the Esc key itself.
KeyDecoder::Result KeyDecoder::decode_escape(bool settle) {
  std::size_t length = 0;
  std::uint16_t word = 0;
  bool prefix = false;
  if (match_extra(length, word, prefix) && !(prefix && !settle && length == buf_.size())) {
    emit(word);
    drop(length);
    return Result::complete;
  }
  if (prefix && !settle) return Result::incomplete;

  if (buf_.size() == 1) {
    if (!settle) return Result::incomplete;
    emit(kw::esc);
    drop(1);
    return Result::complete;
  }
  const auto second = static_cast<unsigned char>(buf_[1]);
  if (second == '[' || second == 'O') {
    const bool ss3 = second == 'O';
    std::size_t i = 2;
    // The Linux console's F1-F5: Esc [ [ A-E.
    if (!ss3 && i < buf_.size() && buf_[i] == '[') {
      if (i + 1 >= buf_.size()) {
        if (!settle) return Result::incomplete;
        drop(buf_.size());
        return Result::complete;
      }
      const char f = buf_[i + 1];
      if (f >= 'A' && f <= 'E') emit(kw::f(f - 'A' + 1));
      drop(i + 2);
      return Result::complete;
    }
    int param = 0;  // the first parameter
    bool first = true;
    while (i < buf_.size() && is_param_byte(static_cast<unsigned char>(buf_[i]))) {
      const char p = buf_[i++];
      if (!first) continue;
      if (p >= '0' && p <= '9')
        param = param < 10000 ? param * 10 + (p - '0') : param;
      else
        first = false;
    }
    while (i < buf_.size() && !ss3 && is_intermediate_byte(static_cast<unsigned char>(buf_[i]))) ++i;
    if (i >= buf_.size()) {
      if (!settle) return Result::incomplete;
      // A fragment: Alt with '[' or 'O' when nothing followed, else dropped.
      if (buf_.size() == 2 && ss3) emit(alt_key('O'));
      drop(buf_.size());
      return Result::complete;
    }
    const auto final = static_cast<unsigned char>(buf_[i]);
    if (!is_final_byte(final)) {
      // Not a sequence after all: drop what was read and go on from this byte.
      drop(i);
      return Result::complete;
    }
    std::uint16_t key = 0;
    if (!ss3 && final == 'u') {
      // CSI code ; modifiers u: a key given by its character code.
      if (param == 27)
        key = kw::esc;
      else if (param > 0 && param < 128)
        key = plain_key(static_cast<unsigned char>(param));
    } else {
      key = final_key(static_cast<char>(final), param, ss3);
    }
    if (key != 0) emit(key);
    drop(i + 1);
    return Result::complete;
  }
  if (second == static_cast<unsigned char>(kEsc)) {
    emit(kw::esc);
    drop(1);
    return Result::complete;
  }
  if (second < 0x80) {
    if (const std::uint16_t w = alt_key(second); w != 0) {
      emit(w);
      drop(2);
      return Result::complete;
    }
  }
  // Esc followed by an ordinary key typed at once: both keys.
  emit(kw::esc);
  drop(1);
  return Result::complete;
}

// Decodes one UTF-8 character into its code page 437 byte; characters the
// code page lacks and malformed bytes give no key.
KeyDecoder::Result KeyDecoder::decode_utf8(bool settle) {
  const auto lead = static_cast<unsigned char>(buf_[0]);
  std::size_t len = 0;
  char32_t u = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    u = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    u = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    u = lead & 0x07;
  } else {
    drop(1);
    return Result::complete;
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (k >= buf_.size()) {
      if (!settle) return Result::incomplete;
      drop(buf_.size());
      return Result::complete;
    }
    const auto b = static_cast<unsigned char>(buf_[k]);
    if ((b & 0xC0) != 0x80) {
      drop(k);
      return Result::complete;
    }
    u = (u << 6) | (b & 0x3F);
  }
  drop(len);
  // Its code page 437 byte, or a Latin letter's plain letters (ł l, œ o e).
  unsigned char bytes[2];
  const int n = cp437::typed_bytes(u, bytes);
  for (int i = 0; i < n; ++i) emit(bytes[i] < 0x80 ? kw::ch(static_cast<char>(bytes[i])) : kw::word(0, bytes[i]));
  return Result::complete;
}

}  // namespace host
