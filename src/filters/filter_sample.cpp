/*
 * Shows one record of the list as a filter would change it and serves the keys of the filter
 * screens. StartFilterScreen opens the sample and settles the target field, then
 * RunFilterScreenKeys ties the keys to the screen's callbacks. Each draw splits the sample record
 * again, so the changes of one draw do not carry into the next.
 */
#include "filters/filter_sample.h"

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/operation_keys.h"
#include "lists/operation_screen.h"
#include "lists/record_sample.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/text_form.h"

namespace tabrook {

bool FilterSample::Open() {
  if (!OpenSample()) return false;
  // The count has to be taken right after OpenSample, while the sample is record 1; later it could
  // come from another record.
  fields_ = FieldRewrite(CountFields(SampleRecord()));
  top = 1;
  return true;
}

void FilterSample::Close() {
  CloseSample();
}

std::span<const std::string> FilterSample::Fields() {
  return fields_.Split(SampleRecord());
}

void FilterSample::Show(int target, const FieldChange& change) {
  ShowSampleLabel();
  const std::span<std::string> fields = fields_.Split(SampleRecord());
  // The change may be an empty function, as in the first draw by StartFilterScreen, and calling
  // that would throw.
  if (SampleNumber() > 1 && change) change(fields);
  ShowFieldColumn(kPickWidth, std::span<const std::string>(fields), target, top);
}

void FilterSample::Prior(int target, const FieldChange& change) {
  if (SamplePrior()) Show(target, change);
}

void FilterSample::Next(int target, const FieldChange& change) {
  if (SampleNext()) Show(target, change);
}

void RunFilterScreenKeys(FilterSample& sample, int target, const FieldChange& change,
                         const FilterScreenKeys& screen) {
  // The callbacks below refer to this object and to the parameters, so they are valid only until
  // this function returns.
  OperationKeys keys;
  keys.settings = screen.settings;
  keys.ask_setting = screen.ask_setting;
  keys.show_settings = [&] {
    screen.show_settings();
    sample.Show(target, change);  // the sample as the new settings make it
  };
  keys.f_keys[5] = Staying([&] {
    screen.load();
    keys.show_settings();
  });
  keys.f_keys[6] = Staying(screen.save);
  keys.f_keys[7] = Staying([&] { sample.Prior(target, change); });
  keys.f_keys[8] = Staying([&] { sample.Next(target, change); });
  keys.f_keys[10] = [&] {
    sample.Close();
    screen.run();
    return KeyOutcome::kLeave;
  };
  keys.escape = [&sample] { sample.Close(); };
  RunOperationKeys(keys);
}

bool StartFilterScreen(bool pick, FilterSample& sample, int& target) {
  target = 0;
  DrawOperationScreen(key_bar::kStandard);
  if (!AcceptDelimitedList()) return false;
  if (!sample.Open()) return false;
  sample.Show(0, nullptr);
  if (!pick) return true;
  int current = 1;
  {
    const ScopedHelpTag tag;
    PickField(sample.Fields(), current, sample.top, "SELECT_FIELD");
  }
  // Below 1 means no field was picked. The caller does not reach the key loop then, so the sample
  // is closed here.
  if (current < 1) {
    sample.Close();
    return false;
  }
  target = current;
  return true;
}

void ShowSettingText(const std::string& text, int row, int col, int width) {
  PrintTextIn(ListTextHead(text, size_t(width)), row, col, width, WindowText);
}

}  // namespace tabrook
