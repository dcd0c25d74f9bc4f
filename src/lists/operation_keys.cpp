/*
 * Runs a screen's key loop from a table of actions. Each key becomes one int code, tried as Esc,
 * as a settings digit and as an F key before other_key sees it. The outcome that comes back
 * decides whether the loop reads on.
 */
#include "lists/operation_keys.h"

#include "globals/globals.h"
#include "lists/record_sample.h"
#include "platform/console.h"
#include "screen/help.h"
#include "screen/primitives.h"

namespace tabrook {

namespace {

// The F-key number of a code, or 0.
int FunctionKey(int code) {
  // Extended keys have negative codes, so a typed character turns negative here and matches no F
  // key.
  const int scan = -code;
  return scan >= key::kF1 && scan <= key::kF10 ? scan - key::kF1 + 1 : 0;
}

KeyOutcome Answer(const OperationKeys& keys, int code) {
  if (code == 0) return KeyOutcome::kStay;
  if (code == key::kEsc) {
    if (keys.escape) keys.escape();
    return KeyOutcome::kLeave;
  }
  // With 3 settings, '1' to '3' ask for settings 0 to 2 and '4' goes on to other_key.
  if (code >= '1' && code < '1' + keys.settings) {
    keys.ask_setting(code - '1');
    if (keys.show_settings) keys.show_settings();
    return KeyOutcome::kStay;
  }
  if (const int f = FunctionKey(code); f > 0) {
    if (keys.f_keys[size_t(f)]) return keys.f_keys[size_t(f)]();
    if (f == 1) ShowHelp(HelpTag);
    return KeyOutcome::kStay;
  }
  return keys.other_key ? keys.other_key(code) : KeyOutcome::kStay;
}

}  // namespace

int KeyCode(const std::string& k) {
  if (IsExtendedKey(k)) return -ScanCode(k);
  // Taken unsigned, since a byte above 127 could otherwise come out negative and pass for an
  // extended key.
  return k.size() == 1 ? (unsigned char)k[0] : 0;
}

void SetSampleKeys(OperationKeys& keys, std::function<void()> show) {
  keys.f_keys[7] = Staying([show] {
    if (SamplePrior()) show();
  });
  keys.f_keys[8] = Staying([show] {
    if (SampleNext()) show();
  });
  keys.escape = [] { CloseSample(); };
}

void RunOperationKeys(const OperationKeys& keys) {
  for (;;) {
    const int code = keys.read ? keys.read() : KeyCode(WaitKey());
    if (Answer(keys, code) == KeyOutcome::kLeave) {
      if (keys.drop_keys_on_leaving) FlushKeys();
      return;
    }
    FlushKeys();
  }
}

}  // namespace tabrook
