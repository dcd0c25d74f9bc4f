#pragma once
// The key loop of the operation screens. Each screen says which keys it
// answers and how; the loop reads the keys, gives F1 its help, ends the
// screen on Esc and drops the keys typed ahead after each key it answered.
//
// A key is a code, as the field editors give them: a typed character as its
// byte, an extended key as minus its scan code, 0 for a key that is none of
// these (a character of several UTF-8 bytes, given while character keys are
// on).

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace tabrook {

int KeyCode(const std::string& k);

enum class KeyOutcome { kStay, kLeave };

struct OperationKeys {
  // The next key: WaitKey's when unset. A screen that edits a form or
  // draws before each key reads it here, and gives 0 for a key that is to
  // have no effect.
  std::function<int()> read;

  // The settings keys '1' up to the number of settings: each asks for its
  // setting (0-based), then the settings are shown again.
  int settings = 0;
  std::function<void(int setting)> ask_setting;
  std::function<void()> show_settings;

  // F2 to F10 by number (f_keys[5] answers F5). F1 shows the help of
  // HelpTag unless the screen answers it.
  std::array<std::function<KeyOutcome()>, 11> f_keys;

  // Any other key but Esc and 0; unset, such keys are ignored.
  std::function<KeyOutcome(int code)> other_key;

  // Before the screen ends on Esc.
  std::function<void()> escape;

  // Whether keys typed ahead are dropped after the key that ends the screen
  // too, and not only after those it stays on.
  bool drop_keys_on_leaving = false;
};

// An F-key action after which the screen always stays.
inline std::function<KeyOutcome()> Staying(std::function<void()> action) {
  return [action = std::move(action)] {
    action();
    return KeyOutcome::kStay;
  };
}

// The keys of a screen over the list's record sample: F7 and F8 step it,
// `show` drawing it after a step that moved; Esc closes it.
void SetSampleKeys(OperationKeys& keys, std::function<void()> show);

// Answers keys until one ends the screen.
void RunOperationKeys(const OperationKeys& keys);

}  // namespace tabrook
