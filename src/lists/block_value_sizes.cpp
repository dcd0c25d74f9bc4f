#include "lists/block_value_sizes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lists/block_forms.h"

namespace tabrook {

namespace {

using namespace block_forms;

// The value positions of a block's separators are gathered first and its
// records measured from them after, a run of records with the field count
// (nearly all of them) at once by the form. Records are measured only once
// thousands of positions are gathered: the wide forms read 8 or 16 at once,
// which would wait on positions stored just before.
template <typename Form>
class ValueEnds {
 public:
  explicit ValueEnds(std::span<int> widths) : n_(widths.size()), widths_(widths) {
    // Room for whole groups, which the wide forms measure at once.
    slots_.assign((n_ + kGroup - 1) / kGroup * kGroup + kGroup, 0);
    for (size_t k = 0; k < n_; ++k) slots_[k] = widths[k];
    ends_[0] = uint32_t(0) - 1;  // the first record starts at value position 0
  }
  // Measures the records whose ends were given, and gives the widths back.
  void Finish() {
    MeasureRecords();
    for (size_t k = 0; k < n_; ++k) widths_[k] = slots_[k];
  }

  // Where a chunk's value positions go: room for a whole chunk's.
  uint32_t* next() {
    if (count_ + kChunk > kCapacity) MakeRoom();
    return ends_ + 1 + count_;
  }
  void Added(size_t count) { count_ += count; }
  size_t count() const { return count_; }
  // Where the separators that end records go, counted as Added counts
  // them: room for a whole chunk's.
  uint32_t* next_record_ends() { return record_ends_ + records_; }
  void EndedRecords(size_t count) { records_ += count; }

 private:
  static constexpr size_t kCapacity = 4096;

  void MeasureRecords() {
    for (size_t r = 0; r < records_; ++r) {
      if (measured_ == 0) {
        r += Form::WidenWholeRecords(ends_ + 1, record_ends_ + r, records_ - r, record_, n_,
                                     slots_.data());
        if (r == records_) break;
      }
      const size_t last = record_ends_[r];
      WidenByEnds(ends_ + 1 + record_, last - record_ + 1, measured_, slots_.data(), n_);
      record_ = last + 1;
      measured_ = 0;
    }
    records_ = 0;
  }

  // Measures the records ended so far and moves the separators of the one
  // being read to the front; if they would leave no room, that record is
  // measured so far and only its last separator kept.
  void MakeRoom() {
    MeasureRecords();
    if (count_ - record_ + kChunk > kCapacity) {
      WidenByEnds(ends_ + 1 + record_, count_ - record_, measured_, slots_.data(), n_);
      measured_ += count_ - record_;
      record_ = count_;
    }
    const size_t keep = count_ - record_ + 1;  // with the one before it
    std::memmove(ends_, ends_ + record_, keep * sizeof(uint32_t));
    count_ = keep - 1;
    record_ = 0;
  }

  const size_t n_;
  std::span<int> widths_;
  std::vector<int> slots_;
  size_t count_ = 0;     // the value positions gathered
  size_t record_ = 0;    // where the first record not yet measured starts
  size_t measured_ = 0;  // its values measured before a MakeRoom moved them
  size_t records_ = 0;   // the records ended and not yet measured
  uint32_t record_ends_[kCapacity];
  // One before the first, for the value before it, and room past the last
  // for a whole group read at once.
  uint32_t ends_[1 + kCapacity + kGroup] = {};
};

// The record-end rules of record_reader.h and the quote rules of
// delimited.h's value sizes, over a chunk's masks. A field's value size is
// the distance between its separators less the quotes taken out of it, so
// positions are counted as value positions: a byte's position less the
// bytes taken out before it (those quotes, and the LF of each CR-LF, so
// that the field after a record end starts right after it as after a
// comma). Positions are kept in 32 bits: a value's size is the difference
// of two, which wraps around right.
template <typename Form, bool kCrLf>
inline RecordsMeasured Measure(std::string_view bytes, std::span<int> widths) {
  const char* const data = bytes.data();
  const size_t size = bytes.size();
  ValueEnds<Form> gathered(widths);
  RecordsMeasured done;
  // A CR-LF list's last CR may have its LF after the bytes: where the reader
  // must read on, as at a Ctrl-Z.
  const size_t cr_last = kCrLf && size != 0 && data[size - 1] == kCr ? size - 1 : size;
  size_t dropped = 0;   // the bytes taken out before the chunk
  size_t last_end = 0;  // one past the last record end, as a byte position
  // What the chunk before ended with: inside quotes, a quote, a record end.
  bool inside = false, after_quote = false, after_end = false;
  char tail[kChunk];
  for (size_t base = 0; base < size; base += kChunk) {
    const char* at = data + base;
    if (size - base < kChunk) {
      std::memset(tail, 0, kChunk);  // NUL bytes: nothing to the measure
      std::memcpy(tail, at, size - base);
      at = tail;
    }
    const Masks m = Form::template Of<kCrLf>(at);
    // Where the reader must read on carefully: the record that holds it is
    // left to the reader.
    uint64_t stops = m.ctrl_zs;
    uint64_t line_feeds = 0;  // the LFs of CR-LFs
    if constexpr (kCrLf) {
      const uint64_t after_cr = (m.ends << 1) | uint64_t(after_end);
      line_feeds = m.lfs & after_cr;
      stops |= m.lfs & ~after_cr;
      if (cr_last - base < kChunk) stops |= uint64_t(1) << (cr_last - base);
    }
    after_end = m.ends >> 63;
    // Inside quotes: an odd number of quotes since the record's start,
    // which is outside them; a record that ends inside them leaves the
    // bytes after it flipped. Worked out for every chunk, quotes or not: a
    // branch on them would be guessed wrong too often.
    uint64_t within = Form::PrefixXor(m.quotes) ^ (inside ? kAll : 0);
    for (uint64_t odd = m.ends & within; odd != 0; odd = m.ends & within)
      within ^= kAll << __builtin_ctzll(odd);
    // A quote is kept only as the second of a doubled quote inside quotes.
    const uint64_t taken_out =
        (m.quotes & ~(((m.quotes << 1) | uint64_t(after_quote)) & within)) | line_feeds;
    inside = within >> 63;
    after_quote = m.quotes >> 63;
    uint64_t ends = m.ends, separators = (m.commas & ~within) | m.ends;
    if (stops != 0) {
      const uint64_t before = (stops & (0 - stops)) - 1;
      separators &= before;
      ends &= before;
    }
    const size_t value_base = base - dropped;
    uint32_t* const out = gathered.next();
    const size_t before_chunk = gathered.count();
    gathered.Added(Form::Gather(separators, taken_out, uint32_t(value_base), out));
    if (ends != 0) last_end = base + 64 - size_t(__builtin_clzll(ends));
    const size_t records =
        Form::GatherEnds(ends, separators, uint32_t(before_chunk), gathered.next_record_ends());
    gathered.EndedRecords(records);
    done.records += int64_t(records);
    if (stops != 0) break;
    dropped += size_t(__builtin_popcountll(taken_out));
  }
  gathered.Finish();
  if (done.records != 0)
    done.taken = last_end + size_t(kCrLf && last_end < size && data[last_end] == kLf);
  return done;
}

template <typename Form>
RecordsMeasured MeasureBy(std::string_view bytes, LineEnd line_end, std::span<int> widths) {
  return line_end == LineEnd::kCrLf ? Measure<Form, true>(bytes, widths)
                                    : Measure<Form, false>(bytes, widths);
}

#if defined(__x86_64__)
// Flattened so that the measure, written for any machine, is compiled here
// with these instructions (popcount, tzcnt, bzhi and the carry-less
// multiply among them), and below with AVX-512's too.
TABROOK_WIDE __attribute__((flatten)) RecordsMeasured MeasureWide(std::string_view bytes,
                                                                  LineEnd line_end,
                                                                  std::span<int> widths) {
  return MeasureBy<Form32>(bytes, line_end, widths);
}

TABROOK_WIDEST __attribute__((flatten)) RecordsMeasured MeasureWidest(std::string_view bytes,
                                                                      LineEnd line_end,
                                                                      std::span<int> widths) {
  return MeasureBy<Form64>(bytes, line_end, widths);
}
#endif

}  // namespace

RecordsMeasured WidenToValueSizesOfRecords(std::string_view bytes, LineEnd line_end,
                                           std::span<int> widths, int step) {
#if defined(__x86_64__)
  if (step >= 64 && HasWidestVectors()) return MeasureWidest(bytes, line_end, widths);
  if (step >= 32 && HasWideVectors()) return MeasureWide(bytes, line_end, widths);
#endif
#if defined(__SSE2__)
  if (step >= 16) return MeasureBy<Form16>(bytes, line_end, widths);
#endif
  return MeasureBy<PlainForm>(bytes, line_end, widths);
}

RecordsMeasured WidenToValueSizesOfRecords(std::string_view bytes, LineEnd line_end,
                                           std::span<int> widths) {
  return WidenToValueSizesOfRecords(bytes, line_end, widths, 64);
}

}  // namespace tabrook
