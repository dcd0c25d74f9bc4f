#pragma once
// The console: keyboard, presentation of video memory, cursor, bell and
// pauses. Two backends implement it: the real terminal and a scripted one for
// tests. Everything above platform/ reaches the console only through here.

#include <string>

namespace tabrook {

// Key strings: "" (no key), one character, or NUL + PC scan code.
inline std::string ExtendedKey(int scan) {
  return std::string(1, '\0') + char(scan);
}
inline bool IsExtendedKey(const std::string& k) {
  return k.size() == 2 && k[0] == '\0';
}
inline int ScanCode(const std::string& k) {
  return IsExtendedKey(k) ? (unsigned char)k[1] : 0;
}
// A typed character outside ASCII as its UTF-8 bytes: given only while
// character keys are on (Console::SetCharacterKeys).
inline bool IsCharacterKey(const std::string& k) {
  return k.size() >= 2 && k[0] != '\0';
}

namespace key {
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
              kF9 = 67, kF10 = 68;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
              kPgDn = 81, kIns = 82, kDel = 83;
constexpr int kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117;
constexpr int kAltA = 30, kAltP = 25, kAltS = 31, kAltX = 45, kAltM = 50;
constexpr char kEnter = 13, kEsc = 27, kBackspace = 8, kTab = 9;
}  // namespace key

enum class CursorShape { kHidden, kUnderline, kBlock };

class Console {
 public:
  virtual ~Console() = default;

  // The next key string, or "" when none is waiting. Never waits. Ins
  // toggles the keyboard's insert state as it passes.
  std::string ReadKeyString();
  // Whether a key is waiting, without taking it.
  virtual bool KeyWaiting() = 0;
  // Discards every key waiting.
  virtual void FlushInput() = 0;
  // Presents the screen, then blocks until input may be waiting. The
  // scripted backend fails the test here when its keys have run out.
  virtual void WaitForInput() = 0;

  // Shows video memory on the device now.
  virtual void Present() = 0;
  // Shows video memory if enough time has passed since the last showing;
  // cheap enough to call once per record.
  virtual void PresentThrottled() = 0;

  virtual void SetCursor(int row, int col, CursorShape shape) = 0;
  virtual void Bell() = 0;
  // A pause of the given milliseconds (growing windows, tones, ticks).
  virtual void Pause(int milliseconds) = 0;
  // Leaves the full screen, runs the user's shell in dir, takes it back.
  virtual void RunShell(const std::string& dir) = 0;
  // The text of the screen's title row, for a terminal that has no room for
  // that row and shows it as its window title instead.
  virtual void SetWindowTitle(const std::string& text) = 0;

  // Whether typed characters outside ASCII come as their UTF-8 bytes (on)
  // or as their code page 437 byte, refused where code page 437 has none
  // (off, at start).
  void SetCharacterKeys(bool on) {
    character_keys_ = on;
    CharacterKeysChanged(on);
  }
  bool CharacterKeys() const { return character_keys_; }

  // The keyboard's insert state, off at start.
  bool InsertOn() const { return insert_on_; }
  void ToggleInsert() { insert_on_ = !insert_on_; }

 protected:
  // The next decoded key from the device, or "".
  virtual std::string NextKey() = 0;
  virtual void CharacterKeysChanged(bool) {}

 private:
  bool insert_on_ = false;
  bool character_keys_ = false;
};

// The console in use; set once by the program entry or by a test.
Console& TheConsole();
void SetConsole(Console* console);

}  // namespace tabrook
