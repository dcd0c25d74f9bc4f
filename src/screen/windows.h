#pragma once
// Windows over the background, the screen stack, the value stack and the
// screen image used for composing screens off-screen.

#include <string>

#include "platform/video_memory.h"

namespace tabrook {

// Draws a window whose interior is rows top..bottom, columns left..right; the
// border stands one cell outside. border 0-4 (others count as 0); shadow and
// title_attr as the window conventions say.
void OpenWindow(int top, int left, int bottom, int right, int border, int fg, int bg, int grow,
                int shadow, int title_attr, const std::string& title);
// The same window drawn into the screen image.
void ImageWindow(int top, int left, int bottom, int right, int border, int fg, int bg, int grow,
                 int shadow, int title_attr, const std::string& title);

void pushscr();
void popscr();
void push(int value);
void pop(int& value);
// Depths, for tests and for checking that screens stay balanced.
int ScreenStackDepth();
int ValueStackDepth();
void ResetStacks();

void DimScreen();
void PushState(int value);
void PopState(int& value);

ScreenBuffer& ScreenImage();
void CaptureImage();
void ShowImage();
void ClearImage(int attr);
void PrintImage(const std::string& text, int row, int col, int attr);

}  // namespace tabrook
