/*
 * Checks the decoder that turns terminal bytes into key strings. Bytes go in through Feed, time
 * passes only through Elapse, and Drain takes out the keys that are ready, so no test waits on a
 * real clock. One table of byte strings and expected keys is run both in one read and byte by
 * byte, because the result must not depend on how the bytes are split over reads. The later tests
 * cover the Esc delay, dropped keys, UTF-8 and sequences that do not end.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace tabrook {
namespace {

using Keys = std::vector<std::string>;

// Builds the expected string of a key that has no character, from its PC scan code: X(72) is the
// up arrow.
std::string X(int scan) {
  return ExtendedKey(scan);
}
// A key of one byte, for control characters and code page 437 characters: C(3) is Ctrl-C.
std::string C(char c) {
  return std::string(1, c);
}

Keys Drain(KeyDecoder& d) {
  Keys out;
  while (d.HasKey()) out.push_back(d.Next());
  return out;
}

// Feeds the bytes in one read, then lets the Esc delay pass.
Keys DecodeAll(const std::string& bytes, bool utf8 = true) {
  KeyDecoder d(utf8);
  d.Feed(bytes);
  d.Elapse(KeyDecoder::kEscDelayMs);
  return Drain(d);
}

// Feeds one byte per read with a gap shorter than the Esc delay.
Keys DecodeByteByByte(const std::string& bytes, int gap_ms) {
  KeyDecoder d;
  Keys out;
  for (char c : bytes) {
    d.Feed(std::string_view(&c, 1));
    // The gap has to be shorter than kEscDelayMs, or an Esc would be given out as a key of its own
    // before the rest of its sequence arrives.
    d.Elapse(gap_ms);
  }
  d.Elapse(KeyDecoder::kEscDelayMs);
  return Drain(d);
}

struct Case {
  const char* what;
  std::string bytes;
  Keys keys;
};

// Puts an Esc byte in front of the rest of a sequence.
std::string E(const std::string& rest) {
  return "\x1b" + rest;
}

// In the xterm forms the number after the semicolon is the modifier: 2 is Shift, 3 is Alt and 5 is
// Ctrl. So Esc [1;5P is F1 with Ctrl, scan code 94, where plain F1 is 59 and Shift-F1 is 84. Rows
// for sequences without a key end in z to show that decoding goes on right after them. A literal
// is split before a b that follows a hex escape, because b is a hex digit and would join the
// escape.
const std::vector<Case>& Table() {
  static const std::vector<Case> cases = {
      // Plain keys and control characters.
      {"enter CR", "\r", {"\r"}},
      {"enter LF", "\n", {"\r"}},
      {"backspace DEL", "\x7f", {"\b"}},
      {"backspace BS", "\b", {"\b"}},
      {"tab", "\t", {"\t"}},
      {"ctrl C S Q V Z", "\x03\x13\x11\x16\x1a", {C(3), C(19), C(17), C(22), C(26)}},
      {"ctrl-@", std::string(1, '\0'), {X(3)}},
      {"text", "aZ9 ~", {"a", "Z", "9", " ", "~"}},
      // Function keys: xterm, VT220 (rxvt, PuTTY), Linux console, screen/tmux.
      {"xterm F1-F4", E("OP") + E("OQ") + E("OR") + E("OS"), {X(59), X(60), X(61), X(62)}},
      {"vt220 F1-F4", E("[11~") + E("[12~") + E("[13~") + E("[14~"), {X(59), X(60), X(61), X(62)}},
      {"F5-F10",
       E("[15~") + E("[17~") + E("[18~") + E("[19~") + E("[20~") + E("[21~"),
       {X(63), X(64), X(65), X(66), X(67), X(68)}},
      {"linux F1-F5",
       E("[[A") + E("[[B") + E("[[C") + E("[[D") + E("[[E"),
       {X(59), X(60), X(61), X(62), X(63)}},
      {"F11 F12", E("[23~") + E("[24~"), {X(133), X(134)}},
      {"xterm shift/ctrl/alt F1", E("[1;2P") + E("[1;5P") + E("[1;3P"), {X(84), X(94), X(104)}},
      {"old xterm shift F1", E("O2P"), {X(84)}},
      {"xterm shift F5, ctrl F10", E("[15;2~") + E("[21;5~"), {X(88), X(103)}},
      {"rxvt ctrl F1, shift F3", E("[11^") + E("[25~"), {X(94), X(86)}},
      {"esc digit is a function key",
       E("1") + E("5") + E("9") + E("0"),
       {X(59), X(63), X(67), X(68)}},
      // Cursor block in every common form.
      {"arrows normal", E("[A") + E("[B") + E("[C") + E("[D"), {X(72), X(80), X(77), X(75)}},
      {"arrows application", E("OA") + E("OB") + E("OC") + E("OD"), {X(72), X(80), X(77), X(75)}},
      {"home end xterm", E("[H") + E("[F") + E("OH") + E("OF"), {X(71), X(79), X(71), X(79)}},
      {"home end vt220", E("[1~") + E("[4~") + E("[7~") + E("[8~"), {X(71), X(79), X(71), X(79)}},
      {"pgup pgdn ins del",
       E("[5~") + E("[6~") + E("[2~") + E("[3~"),
       {X(73), X(81), X(82), X(83)}},
      {"xterm ctrl left right end", E("[1;5D") + E("[1;5C") + E("[1;5F"), {X(115), X(116), X(117)}},
      {"rxvt ctrl left right end", E("Od") + E("Oc") + E("[8^"), {X(115), X(116), X(117)}},
      {"old modifier forms", E("[5D") + E("O5C") + E("[4;5~"), {X(115), X(116), X(117)}},
      {"ctrl home pgdn pgup", E("[1;5H") + E("[6;5~") + E("[5;5~"), {X(119), X(118), X(132)}},
      {"shift arrows are arrows", E("[1;2A") + E("[a") + E("[d"), {X(72), X(72), X(75)}},
      {"rxvt shift del", E("[3$"), {X(83)}},
      {"alt up", E("[1;3A") + E("\x1b[A"), {X(152), X(152)}},
      {"shift tab", E("[Z"), {X(15)}},
      {"keypad application mode", E("Op") + E("Oy") + E("OM") + E("Ok"), {"0", "9", "\r", "+"}},
      // Alt-letters as Esc + letter; either case.
      {"alt letters",
       E("a") + E("P") + E("s") + E("X") + E("m"),
       {X(30), X(25), X(31), X(45), X(50)}},
      {"esc then non-letter", E(" ") + E("\r"), {C(27), " ", C(27), "\r"}},
      {"two escs", E("\x1b"), {C(27), C(27)}},
      {"lone esc O is alt-O", E("O"), {X(24)}},
      // Modified characters when the terminal reports them as sequences.
      {"modifyOtherKeys", E("[27;5;97~") + E("[27;3;120~"), {C(1), X(45)}},
      {"kitty form", E("[97;5u") + E("[13u") + E("[9;2u"), {C(1), "\r", X(15)}},
      // Unknown sequences are swallowed whole.
      {"paste marks", E("[200~") + "ab" + E("[201~"), {"a", "b"}},
      {"device reply", E("[?1;2c") + "z", {"z"}},
      {"sgr mouse", E("[<0;10;5M") + "z", {"z"}},
      {"x10 mouse", E("[M !!") + "z", {"z"}},
      {"focus", E("[I") + E("[O") + "z", {"z"}},
      {"unknown tilde", E("[99~") + E("[1;5X") + E("OE") + "z", {"z"}},
      {"intermediate bytes", E("[1 q") + "z", {"z"}},
      // UTF-8 characters become code page 437 bytes or are refused.
      {"utf8 accents", "\xC3\xA9\xC3\x87\xC2\xA3", {C('\x82'), C('\x80'), C('\x9C')}},
      {"utf8 box and shade", "\xE2\x94\x80\xE2\x96\x91", {C('\xC4'), C('\xB0')}},
      {"utf8 without cp437", "\xE2\x82\xAC\xF0\x9F\x98\x80z", {"z"}},
      {"utf8 mixed",
       "a\xC3\xA9"
       "b",
       {"a", C('\x82'), "b"}},
      {"stray continuation", "\x80\xBFz", {"z"}},
      {"meta letter", "\xC1", {X(30)}},
      {"meta letter before text", "\xE1z", {X(30), "z"}},
      {"surrogate refused", "\xED\xA0\x80z", {"z"}},
      {"several at once", E("[A") + E("[B") + "q", {X(72), X(80), "q"}},
  };
  return cases;
}

TEST(KeyDecoder, TableInOneRead) {
  for (const Case& c : Table()) EXPECT_EQ(DecodeAll(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, TableByteByByteWithinTheDelay) {
  for (const Case& c : Table()) {
    EXPECT_EQ(DecodeByteByByte(c.bytes, 0), c.keys) << c.what;
    // The longest gap that must still keep a sequence together; with the 0 above, both ends of the
    // permitted range are tried.
    EXPECT_EQ(DecodeByteByByte(c.bytes, KeyDecoder::kEscDelayMs - 1), c.keys) << c.what;
  }
}

TEST(KeyDecoder, AltGivesThePcScanCodeOfEveryLetter) {
  // The letters stand in keyboard order, parallel to scans: Q to P are 16 to 25, A to L are 30 to
  // 38 and Z to M are 44 to 50. Both lists must keep the same order and length. The meta case sets
  // the top bit, so a (0x61) becomes 0xE1; it needs utf8 off, since in UTF-8 that byte starts a
  // character and would wait for more.
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const int scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                       33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (size_t i = 0; i < letters.size(); ++i) {
    const char upper = letters[i], lower = char(upper - 'A' + 'a');
    EXPECT_EQ(DecodeAll(E(C(lower))), Keys{X(scans[i])}) << upper;
    EXPECT_EQ(DecodeAll(E(C(upper))), Keys{X(scans[i])}) << upper;
    // The meta bit, on a terminal that is not UTF-8.
    EXPECT_EQ(DecodeAll(C(char(lower | 0x80)), false), Keys{X(scans[i])}) << upper;
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
  KeyDecoder d;
  // -1 means that no timeout is running. While an Esc is pending the value is the time left before
  // it counts as a key, and it falls by what Elapse is given.
  EXPECT_EQ(d.MillisecondsUntilTimeout(), -1);
  d.Feed("\x1b");
  EXPECT_FALSE(d.HasKey());
  EXPECT_TRUE(d.Pending());
  EXPECT_EQ(d.MillisecondsUntilTimeout(), KeyDecoder::kEscDelayMs);
  d.Elapse(KeyDecoder::kEscDelayMs - 1);
  EXPECT_FALSE(d.HasKey());
  EXPECT_EQ(d.MillisecondsUntilTimeout(), 1);
  d.Elapse(1);
  EXPECT_EQ(Drain(d), Keys{C(27)});
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(d.MillisecondsUntilTimeout(), -1);
}

TEST(KeyDecoder, BytesWithinTheDelayJoinTheEsc) {
  KeyDecoder d;
  d.Feed("\x1b");
  d.Elapse(30);
  d.Feed("[");
  d.Elapse(30);  // each new byte starts the delay again
  d.Feed("D");
  // No further Elapse is needed: D ends the sequence and gives the left arrow at once. In the same
  // way x right after Esc completes Alt-X, scan code 45.
  EXPECT_EQ(Drain(d), Keys{X(75)});

  d.Feed("\x1b");
  d.Elapse(30);
  d.Feed("x");
  EXPECT_EQ(Drain(d), Keys{X(45)});
}

TEST(KeyDecoder, ALetterAfterTheDelayIsTypedAfterEsc) {
  KeyDecoder d;
  d.Feed("\x1b");
  // The Esc is already a key of its own by the time x arrives, so x is plain text and not Alt-X.
  d.Elapse(KeyDecoder::kEscDelayMs + 100);
  d.Feed("x");
  EXPECT_EQ(Drain(d), (Keys{C(27), "x"}));
}

// The final byte never comes. Unlike a lone Esc this gives no key at all, and the [1;5 is not
// typed as text either.
TEST(KeyDecoder, UnfinishedSequenceIsSwallowedAfterTheDelay) {
  KeyDecoder d;
  d.Feed("\x1b[1;5");
  d.Elapse(KeyDecoder::kEscDelayMs);
  EXPECT_FALSE(d.HasKey());
  EXPECT_FALSE(d.Pending());
}

// DropKeys discards the ready keys and also marks the pending one to be dropped when it is
// complete. In the first case a and b go at once, A then finishes the arrow key and goes with it,
// and x is typed. In the third case 1 joins the Esc as F1, so both bytes go as one key.
TEST(KeyDecoder, DroppingKeysDropsTheKeyStillPendingAndNothingTypedLater) {
  struct Case {
    const char* what;
    std::string before, after;
    Keys keys;
  } cases[] = {
      // The rest of the arrow key is not typed as text either.
      {"half an arrow key", "ab\x1b[", "Ax", {"x"}},
      {"a lone Esc", "v\x1b", "", {}},
      {"Esc, then a key after the flush", "\x1b", "1", {}},
      {"nothing pending", "ab", "\x1b[A", {X(72)}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    d.Feed(c.before);
    d.DropKeys();
    EXPECT_FALSE(d.HasKey()) << c.what;
    d.Feed(c.after);
    // Lets a lone Esc run out and be dropped here; otherwise the z below would join it as Alt-Z.
    d.Elapse(KeyDecoder::kEscDelayMs);
    EXPECT_EQ(Drain(d), c.keys) << c.what;
    d.Feed("z");  // the flush is over
    EXPECT_EQ(Drain(d), Keys{"z"}) << c.what;
  }
}

// The bytes C3 A9 are é, which is 0x82 in code page 437. In the last check 0xB1 without its top
// bit is the digit 1, not a letter, so it gives no key.
TEST(KeyDecoder, Utf8SplitOverReadsAndMetaAfterTheDelay) {
  KeyDecoder d;
  d.Feed("\xC3");
  EXPECT_FALSE(d.HasKey());
  d.Feed("\xA9");
  EXPECT_EQ(Drain(d), Keys{C('\x82')});
  // A lead byte alone is a meta letter once the delay has passed (0xE1 is
  // 'a' with the meta bit).
  d.Feed("\xE1");
  EXPECT_FALSE(d.HasKey());
  d.Elapse(KeyDecoder::kEscDelayMs);
  EXPECT_EQ(Drain(d), Keys{X(30)});
  // Not UTF-8: meta on anything but a letter is refused.
  EXPECT_TRUE(DecodeAll("\xB1", false).empty());
}

// With character keys on, a character is handed out as its own UTF-8 bytes instead of a code page
// 437 byte. Characters outside that code page, which the table shows as refused, therefore become
// keys. ED A0 80 encodes a surrogate, which is not a character, and is still refused.
TEST(KeyDecoder, CharacterKeysGiveTheUtf8BytesOfEveryCharacter) {
  KeyDecoder d;
  d.SetCharacterKeys(true);
  // é, Greek alpha, a Cyrillic letter, a wide East Asian one and one past
  // the basic plane; ASCII and broken bytes as without character keys.
  d.Feed("\xC3\xA9\xCE\xB1\xD0\x96\xE6\x9D\xB1\xF0\x9F\x98\x80z\xED\xA0\x80");
  EXPECT_EQ(Drain(d),
            (Keys{"\xC3\xA9", "\xCE\xB1", "\xD0\x96", "\xE6\x9D\xB1", "\xF0\x9F\x98\x80", "z"}));
}

// z could itself end a sequence, and no time passes before it arrives. That it comes out as text
// shows that the decoder gives up on overlong parameters by itself, and that none of the 200
// digits are typed.
TEST(KeyDecoder, EndlessParametersAreDropped) {
  KeyDecoder d;
  d.Feed("\x1b[" + std::string(200, '1'));
  d.Feed("z");
  EXPECT_EQ(Drain(d), Keys{"z"});
}

}  // namespace
}  // namespace tabrook
