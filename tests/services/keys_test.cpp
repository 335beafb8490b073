// SPDX-License-Identifier: GPL-3.0-or-later
// Key reading: read_menu_key's kinds, getch's two reads of an extended key, getche's
// echo and the keyboard's type-ahead buffer.
#include <gtest/gtest.h>

#include "platform/conio.h"
#include "services/keys.h"
#include "services/menu.h"
#include "tests/support/fixture.h"

using namespace con;
using host::char_at;

namespace {

class KeysTest : public test::ProgramTest {};

TEST_F(KeysTest, MenuKeySortsKeysIntoOrdinaryAndExtended) {
  const struct {
    std::uint16_t word;
    int code;
    int num;
  } cases[] = {
      {kw::enter, 1, 13},        {kw::up, 2, 72},
      {kw::down, 2, 80},         {kw::keypad('8'), 1, '8'},
      {kw::keypad('2'), 1, '2'}, {kw::esc, 1, 27},
      {kw::space, 1, ' '},       {kw::ch('a'), 1, 'a'},
      {kw::ch('7'), 1, '7'},     {kw::left, 2, 75},
      {kw::home, 2, 71},         {kw::f(1), 2, 59},
      {kw::f(10), 2, 68},        {kw::word(0x48, 'H'), 1, 'H'},  // 'H' shares Up's scan code, yet is ordinary
  };
  for (const auto& c : cases) {
    host.key(c.word);
    const MenuKey key = read_menu_key();
    EXPECT_EQ(static_cast<int>(key.kind), c.code) << std::hex << c.word;
    EXPECT_EQ(key.code, static_cast<char>(c.num)) << std::hex << c.word;
    EXPECT_EQ(key.word, c.word);
    EXPECT_EQ(key.is_char(static_cast<char>(c.num)), c.code == 1) << std::hex << c.word;
  }
}

TEST_F(KeysTest, GetchOfAnExtendedKeyGivesZeroThenTheScanCode) {
  host.keys({kw::up, kw::ch('x')});
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(queued_keys(), 1);  // the scan code is still owed
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getch(), 72);
  EXPECT_EQ(host.script_left(), 1u);  // the scan code came without a new key
  EXPECT_EQ(getch(), 'x');
}

TEST_F(KeysTest, ReadKeyOfAnArrowReturnsZeroAndLeavesTheScanCode) {
  host.key(kw::down);
  EXPECT_EQ(read_key(g), 0);
  EXPECT_EQ(read_key(g), 80);
}

// A menu read while getch still owes a scan code waits for a new key; the
// owed scan code stays for the next getch.
TEST_F(KeysTest, MenuKeyWaitsForANewKeyOverAnOwedScanCode) {
  host.keys({kw::up, kw::enter});
  EXPECT_EQ(read_key(g), 0);
  const MenuKey key = read_menu_key();
  EXPECT_EQ(key.kind, KeyKind::ordinary);
  EXPECT_EQ(key.code, 13);
  EXPECT_EQ(getch(), 72);
}

TEST_F(KeysTest, GetcheEchoesAtTheCursorInTheCurrentAttribute) {
  window(10, 5, 30, 8);
  gotoxy(4, 2);
  textattr(0x2E);
  host.keys({kw::ch('q'), kw::left});
  EXPECT_EQ(getche(), 'q');
  EXPECT_EQ(char_at(13, 6), 'q');
  EXPECT_EQ(host::attr_at(13, 6), 0x2E);
  EXPECT_EQ(wherex(), 5);
  EXPECT_EQ(getche(), 0);  // the 0 of an extended key is not echoed
  EXPECT_EQ(char_at(14, 6), ' ');
  EXPECT_EQ(wherex(), 5);
  EXPECT_EQ(getch(), 75);
}

TEST_F(KeysTest, TheTypeAheadBufferHoldsFifteenKeys) {
  for (char c = 'a'; c < 'a' + 17; ++c) host.key_now(kw::ch(c));
  EXPECT_EQ(queued_keys(), 15);
  for (char c = 'a'; c < 'a' + 15; ++c) EXPECT_EQ(getch(), c);
  EXPECT_FALSE(kbhit());
  // After reading, the buffer takes keys again.
  host.key_now(kw::ch('z'));
  EXPECT_EQ(getch(), 'z');
}

TEST_F(KeysTest, KeysTypedDuringAPauseStayQueuedInOrder) {
  host.key_at(1000, kw::ch('1'));
  host.key_at(2000, kw::up);
  host.key_at(3000, kw::ch('2'));
  delay(10);
  EXPECT_EQ(queued_keys(), 3);
  EXPECT_EQ(getch(), '1');
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), 72);
  EXPECT_EQ(getch(), '2');
}

}  // namespace
