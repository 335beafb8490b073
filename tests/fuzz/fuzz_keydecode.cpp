// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the terminal's key decoder with any bytes arriving in pieces at any
// moments, as a terminal sends them: each piece comes after a gap (none, less
// or more than the Esc wait), and the decoder is woken at its own deadlines as
// the terminal host wakes it. Every key word it gives is one a PC keyboard
// makes, and once the bytes stop it settles everything it held back within a
// bounded number of wake-ups.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <string_view>

#include "host/terminal/keydecode.h"
#include "platform/keywords.h"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_keydecode: %s\n", what);
  std::abort();
}

// Every key word a PC keyboard gives that a terminal can send.
const std::set<std::uint16_t>& valid_words() {
  static const std::set<std::uint16_t> words = [] {
    std::set<std::uint16_t> w;
    for (int c = 1; c < 128; ++c) w.insert(kw::ch(static_cast<char>(c)));
    // A UTF-8 character as its code page 437 byte (1-31 and 127 are pictures
    // such as ☺ and ⌂), with no scan code, as Alt with the keypad's digits types it.
    for (int b = 1; b < 0x100; ++b) w.insert(kw::word(0, b));
    for (const std::uint16_t k : {kw::esc, kw::enter, kw::backspace, kw::tab, kw::up, kw::down, kw::left, kw::right,
                                  kw::home, kw::end, kw::pgup, kw::pgdn, kw::ins, kw::del, kw::word(0x0F, 0)})
      w.insert(k);
    for (int n = 1; n <= 12; ++n) w.insert(kw::f(n));
    for (char d = '0'; d <= '9'; ++d) w.insert(kw::keypad(d));
    for (const std::uint16_t k : {kw::word(0x37, '*'), kw::word(0x4E, '+'), kw::word(0x33, ','), kw::word(0x4A, '-'),
                                  kw::word(0x53, '.'), kw::word(0x35, '/'), kw::word(0x0D, '=')})
      w.insert(k);
    // Alt with a letter or a digit.
    for (char c = 'a'; c <= 'z'; ++c) w.insert(kw::word(kw::scan_of(c), 0));
    for (int s = 0x78; s <= 0x81; ++s) w.insert(kw::word(s, 0));
    return w;
  }();
  return words;
}

// Gaps before a piece, around the Esc wait and well past it.
constexpr std::int64_t kGapsUs[8] = {0,
                                     1000,
                                     10000,
                                     host::KeyDecoder::kEscWaitUs - 1,
                                     host::KeyDecoder::kEscWaitUs,
                                     host::KeyDecoder::kEscWaitUs + 1,
                                     100000,
                                     1000000};

void take_keys(host::KeyDecoder& d) {
  std::uint16_t w = 0;
  while (d.pop(w)) {
    if (valid_words().count(w) == 1) continue;
    std::fprintf(stderr, "fuzz_keydecode: key word %04x\n", w);
    require(false, "a key word no keyboard makes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::KeyDecoder d;
  // Sequences a terminal description adds, as the host learns them (xterm and rxvt forms).
  d.add_sequence("\x1bOA", kw::up);
  d.add_sequence("\x1b[11~", kw::f(1));
  d.add_sequence("\x1b[H", kw::home);
  d.add_sequence("\x1bOM", kw::enter);
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  std::int64_t now = 1000000;
  std::size_t i = 0;
  while (i < size) {
    // A piece: a control byte (gap in the top three bits, length 1-32 in the
    // low five), then its bytes.
    const std::uint8_t ctl = data[i++];
    const std::int64_t arrives = now + kGapsUs[ctl >> 5];
    // The host wakes at every deadline the decoder names before the piece arrives.
    for (int wakes = 0; d.deadline_us() <= arrives; ++wakes) {
      require(wakes < 64, "the decoder keeps asking to be woken");
      now = std::max(now, d.deadline_us());
      d.expire(now);
      take_keys(d);
    }
    now = arrives;
    const std::size_t n = std::min<std::size_t>((ctl & 0x1F) + 1, size - i);
    d.feed(std::string_view(reinterpret_cast<const char*>(data + i), n), now);
    i += n;
    take_keys(d);
    require(d.deadline_us() == kNever || d.deadline_us() <= now + host::KeyDecoder::kEscWaitUs,
            "a deadline beyond the Esc wait");
  }
  // No more bytes: everything held back is settled within a few wake-ups.
  for (int wakes = 0; d.deadline_us() != kNever; ++wakes) {
    require(wakes <= static_cast<int>(size) + 1, "bytes held back for ever");
    now = std::max(now, d.deadline_us());
    d.expire(now);
    take_keys(d);
  }
  return 0;
}
