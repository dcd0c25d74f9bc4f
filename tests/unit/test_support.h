#pragma once
// Shared set-up for tests that drive screens through the scripted console.

#include <gtest/gtest.h>

#include <string>

#include "globals/globals.h"
#include "platform/scripted_console.h"
#include "platform/video_memory.h"
#include "screen/windows.h"
#include "tools/help.h"

namespace tabrook {

// Every test starts with the globals as before start-up, empty stacks, the
// help window installed as start-up installs it, a blank screen and a fresh
// scripted console.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    ResetGlobals();
    ResetStacks();
    InstallHelp();
    VideoMemory().fill(Cell{});
    ScreenImage().fill(Cell{});
  }
  ScriptedConsole console;
};

}  // namespace tabrook
