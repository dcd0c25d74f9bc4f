#pragma once
// The cursor on the ruler of the fixed-to-delimited screen: column c of the
// record under a view of 71 screen columns (5 to 75) that starts at record
// column v. The cursor moves on the screen until it meets an edge of the
// view; there the view scrolls instead.

namespace tabrook {

class RulerView {
 public:
  static constexpr int kFirstColumn = 5, kLastColumn = 75;
  static constexpr int kWidth = kLastColumn - kFirstColumn + 1;

  explicit RulerView(int record_length = 1) : length_(record_length) {}

  void Right() {
    if (c_ >= length_) return;
    ++c_;
    if (screen_ == kLastColumn)
      ++v_;
    else
      ++screen_;
  }
  void Left() {
    if (c_ <= 1) return;
    --c_;
    if (screen_ == kFirstColumn)
      --v_;
    else
      --screen_;
  }

  int column() const { return c_; }       // the record column under the cursor
  int first() const { return v_; }        // the record column at screen column 5
  int screen() const { return screen_; }  // the cursor's screen column

 private:
  int length_;
  int c_ = 1, v_ = 1, screen_ = kFirstColumn;
};

}  // namespace tabrook
