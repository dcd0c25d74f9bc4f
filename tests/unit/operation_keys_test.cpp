#include "lists/operation_keys.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEsc(1, key::kEsc);

TEST(KeyCodeTest, CharactersAsTheirByteExtendedKeysAsMinusTheirScanCode) {
  struct Case {
    std::string key;
    int code;
  };
  for (const Case& c : std::vector<Case>{{"", 0},
                                         {"1", '1'},
                                         {kEsc, 27},
                                         {"\x82", 0x82},  // a code page 437 byte stays positive
                                         {ExtendedKey(key::kF5), -key::kF5},
                                         {ExtendedKey(key::kDel), -key::kDel},
                                         {"\xC3\xA9", 0}})  // a UTF-8 character key is none
    EXPECT_EQ(KeyCode(c.key), c.code) << "key of " << c.key.size() << " bytes";
}

class OperationKeysTest : public ScreenTest {
 protected:
  // Keys that log what they are asked to do.
  OperationKeys Logged() {
    OperationKeys keys;
    keys.settings = 2;
    keys.ask_setting = [this](int setting) { log.push_back("ask " + std::to_string(setting)); };
    keys.show_settings = [this] { log.push_back("show"); };
    keys.f_keys[5] = Staying([this] { log.push_back("F5"); });
    keys.f_keys[10] = [this] {
      log.push_back("F10");
      return KeyOutcome::kLeave;
    };
    keys.other_key = [this](int code) {
      log.push_back("other " + std::to_string(code));
      return KeyOutcome::kStay;
    };
    keys.escape = [this] { log.push_back("escape"); };
    return keys;
  }

  std::vector<std::string> log;
};

TEST_F(OperationKeysTest, EachKeyGoesToItsHookUntilEsc) {
  // "x" is typed ahead while "1" is answered: it is dropped, never answered.
  console.Press("1").TypeAhead("x").Press("2").Press("3").Press(ExtendedKey(key::kF5));
  console.Press(ExtendedKey(key::kF6)).Press(ExtendedKey(key::kRight)).Press(kEsc);
  RunOperationKeys(Logged());
  const std::vector<std::string> expected = {
      "ask 0",     "show",  "ask 1", "show", "other 51",  // '3' is past the two settings
      "F5",                                               // F6 has no action: nothing
      "other -77", "escape"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(OperationKeysTest, KeysTypedAheadOfTheLeavingKeyAreDroppedOnlyWhenAsked) {
  for (const bool drop : {false, true}) {
    ResetStacks();
    log.clear();
    OperationKeys keys = Logged();
    keys.drop_keys_on_leaving = drop;
    console.Press(ExtendedKey(key::kF10)).TypeAhead("y");
    RunOperationKeys(keys);
    EXPECT_EQ(log, std::vector<std::string>{"F10"});
    EXPECT_EQ(console.KeysLeft(), drop ? 0u : 1u) << "drop " << drop;
    console.FlushInput();
  }
}

TEST_F(OperationKeysTest, TheScreensOwnReadGivesTheKeys) {
  // A form gives 0 for a key that it refused: nothing answers that.
  std::vector<int> codes = {0, '1', -key::kF10};
  OperationKeys keys = Logged();
  keys.read = [&codes] {
    const int code = codes.front();
    codes.erase(codes.begin());
    return code;
  };
  RunOperationKeys(keys);
  const std::vector<std::string> expected = {"ask 0", "show", "F10"};
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace tabrook
