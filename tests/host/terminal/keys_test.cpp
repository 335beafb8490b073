// SPDX-License-Identifier: GPL-3.0-or-later
// Key bytes a terminal sends become BIOS key words, in order, through a real
// pseudo-terminal, and through the key decoder's own table alone.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/terminal/keydecode.h"
#include "platform/keywords.h"
#include "tests/host/terminal/support.h"

namespace {

// Sends one shared table of byte sequences down two paths and expects the same BIOS key words from
// both: through the probe in a pseudo-terminal, which reports each word as hex, and straight into
// a KeyDecoder with no terminal. Words are turned into four-digit hex text before they are
// compared, so a failure prints them in readable form. Further tests cover what a table cannot:
// the time between bytes that tells Esc from a sequence, and keys typed while the program is in a
// pause.
std::string hex(std::uint16_t w) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04x", w);
  return buf;
}

std::vector<std::string> hexes(const std::vector<std::uint16_t>& ws) {
  std::vector<std::string> out;
  for (auto w : ws) out.push_back(hex(w));
  return out;
}

// Bytes sent in one go and the complete list of words they must give, in order.
struct KeyCase {
  const char* what;
  std::string bytes;
  std::vector<std::uint16_t> words;
};

// Both ends are included: f_keys(1, 4) gives F1, F2, F3 and F4.
std::vector<std::uint16_t> f_keys(int from, int to) {
  std::vector<std::uint16_t> out;
  for (int n = from; n <= to; ++n) out.push_back(kw::f(n));
  return out;
}

// Where a sequence must give no key, an ordinary key follows it, so that a stray word or a
// swallowed byte shows up: "\x1b[99~\x1b[200zq" must give q alone.
const std::vector<KeyCase>& key_cases() {
  // A hex escape takes in every hex digit after it, so a literal is split where a letter such as b
  // follows: "\xac" "b" is two characters, "\xacb" would be one escape.
  static const std::vector<KeyCase> cases = {
      {"arrows, CSI form", "\x1b[A\x1b[B\x1b[C\x1b[D", {kw::up, kw::down, kw::right, kw::left}},
      {"arrows, SS3 form", "\x1bOA\x1bOB\x1bOC\x1bOD", {kw::up, kw::down, kw::right, kw::left}},
      {"arrows with Ctrl or Shift", "\x1b[1;5A\x1b[1;2D", {kw::up, kw::left}},
      {"Home and End in their forms",
       "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {kw::home, kw::end, kw::home, kw::end, kw::home, kw::end, kw::home, kw::end}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {kw::pgup, kw::pgdn, kw::ins, kw::del}},
      {"F1-F4, SS3 form", "\x1bOP\x1bOQ\x1bOR\x1bOS", f_keys(1, 4)},
      {"F1-F5, CSI form", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", f_keys(1, 5)},
      {"F1-F5, Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", f_keys(1, 5)},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~", f_keys(5, 12)},
      {"Enter as CR, as LF, keypad Enter", "\r\n\x1bOM", {kw::enter, kw::enter, kw::enter}},
      {"Backspace as DEL and as ^H", "\x7f\x08", {kw::backspace, kw::backspace}},
      {"Tab", "\t", {kw::tab}},
      {"printable keys with scan codes",
       "aZ7! ~/",
       {kw::ch('a'), kw::ch('Z'), kw::ch('7'), kw::ch('!'), kw::space, kw::ch('~'), kw::ch('/')}},
      {"keypad digits",
       "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
       {kw::keypad('0'), kw::keypad('1'), kw::keypad('2'), kw::keypad('3'), kw::keypad('4'), kw::keypad('5'),
        kw::keypad('6'), kw::keypad('7'), kw::keypad('8'), kw::keypad('9')}},
      {"keypad operators",
       "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn",
       {kw::word(0x4E, '+'), kw::word(0x4A, '-'), kw::word(0x37, '*'), kw::word(0x35, '/'), kw::word(0x53, '.')}},
      {"control keys are keys, not flow control",
       "\x13\x11\x16\x0f",
       {kw::ch('\x13'), kw::ch('\x11'), kw::ch('\x16'), kw::ch('\x0f')}},
      {"UTF-8 characters become their CP437 byte",
       "\xc3\xa9\xc3\xb7\xe2\x96\x91",
       {kw::word(0, 0x82), kw::word(0, 0xF6), kw::word(0, 0xB0)}},
      {"a character CP437 lacks gives no key",
       "\xe2\x82\xac"
       "b",
       {kw::ch('b')}},
      {"a Latin letter CP437 lacks gives its plain letters: \u0142, \u0153",
       "\xc5\x82\xc5\x93",
       {kw::ch('l'), kw::ch('o'), kw::ch('e')}},
      {"Alt with a letter", "\x1bx", {kw::word(0x2D, 0)}},
      {"a lone Esc", "\x1b", {kw::esc}},
      {"two Esc keys at once", "\x1b\x1b", {kw::esc, kw::esc}},
      {"an unknown sequence gives no key", "\x1b[99~\x1b[200zq", {kw::ch('q')}},
  };
  return cases;
}

class TerminalKeys : public ::testing::Test {
 protected:
  // Collects n key words the test program reports.
  std::vector<std::uint16_t> words(std::size_t n) {
    std::vector<std::uint16_t> out;
    std::string line;
    // The count is tested first, so no report is awaited once n words are in. A timeout of 3
    // seconds for one word ends the loop early and gives a shorter list, which then fails the
    // caller's comparison.
    while (out.size() < n && t.report(line, 3000))
      out.push_back(static_cast<std::uint16_t>(std::stoul(line, nullptr, 16)));
    return out;
  }
  ptytest::PtyTerminal t{80, 25};
};

TEST_F(TerminalKeys, SequencesOfTheCommonTerminalsGiveBiosKeyWords) {
  const termios before = t.modes();
  termtest::start_probe(t, {"keys", "0"});
  termtest::expect_report(t, "ready");
  // One probe serves all the cases, so an extra word from one case turns up as the first word of
  // the next.
  for (const auto& c : key_cases()) {
    SCOPED_TRACE(c.what);
    t.send(c.bytes);
    // Waiting for the words before the next send also lets a lone Esc settle; bytes sent right
    // behind it could be read as part of its sequence.
    EXPECT_EQ(hexes(words(c.words.size())), hexes(c.words));
  }
  // The probe's key loop has no end of its own, so a signal stops it.
  t.kill(SIGTERM);
  const int status = t.wait_exit(5000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  termtest::expect_restored(t, before);
}

// The same bytes through a decoder that has learned no terminal description:
// its own table, which reads the keys of every terminal whose description
// does not name them (above, xterm's terminfo names most of them and wins).
TEST(KeyDecoderTable, ReadsTheSequencesOfTheCommonTerminalsWithoutATerminalDescription) {
  for (const auto& c : key_cases()) {
    SCOPED_TRACE(c.what);
    // A new decoder for each case, so no half-read sequence is carried over.
    host::KeyDecoder keys;
    // Times are plain numbers passed in by the test, so the wait after an Esc goes by without any
    // sleeping.
    keys.feed(c.bytes, 0);
    keys.expire(host::KeyDecoder::kEscWaitUs);  // a lone Esc settles
    std::vector<std::uint16_t> got;
    for (std::uint16_t w = 0; keys.pop(w);) got.push_back(w);
    EXPECT_EQ(hexes(got), hexes(c.words));
  }
}

TEST_F(TerminalKeys, EscIsToldFromASequenceByTheTimeBetweenBytes) {
  termtest::start_probe(t, {"keys", "0"});
  termtest::expect_report(t, "ready");
  // A sequence split in two arrives as one key.
  t.send("\x1b[");
  // The gap has to stay shorter than the decoder's wait after an Esc, or the first half would be
  // settled as separate keys.
  t.pump(3);
  t.send("A");
  EXPECT_EQ(hexes(words(1)), hexes({kw::up}));
  // Esc, then a long while later "[A": three keys.
  t.send("\x1b");
  // Receiving this word proves the Esc is already settled, so the "[A" sent later can no longer
  // join it and arrives as two ordinary keys.
  EXPECT_EQ(hexes(words(1)), hexes({kw::esc}));
  t.pump(200);
  t.send("[A");
  EXPECT_EQ(hexes(words(2)), hexes({kw::ch('['), kw::ch('A')}));
}

TEST_F(TerminalKeys, KeysTypedDuringAPauseStayQueuedInOrder) {
  termtest::start_probe(t, {"keys", "400"});
  // The probe reports "ready" just before its 400 ms pause, so the keys sent next arrive while it
  // is not reading any.
  termtest::expect_report(t, "ready");
  t.send("x");
  t.send("\x1b[A");
  t.send("y\r");
  t.send("\x7f");
  // Reports come in order, so this also shows that no key word was reported before the pause
  // ended.
  termtest::expect_report(t, "paused");
  EXPECT_EQ(hexes(words(5)), hexes({kw::ch('x'), kw::up, kw::ch('y'), kw::enter, kw::backspace}));
}

}  // namespace
