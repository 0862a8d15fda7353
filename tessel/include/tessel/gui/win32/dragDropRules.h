#pragma once

#include <cstdint>

// The rules by which drags end and drops choose their effect. Effects are the drop-effect
// bits (copy 1, move 2, link 4); key states the modifier bits below.
namespace tessel::gui::win32 {

constexpr int32_t kKeyShift = 4;
constexpr int32_t kKeyControl = 8;

// 1, 2 and 4 stay; everything else, combinations included, is 0.
int32_t normalizeDropEffect(int32_t effect);

// Ctrl+Shift links and Ctrl copies where both sides allow it; otherwise move wins over
// copy and copy over link among what is both accepted and offered; none is 0.
int32_t chooseDropEffect(int32_t keyState, int32_t accepted, int32_t offered);

// The effect of a wxDragResult (none, copy, move, link; error and cancel are 0).
int32_t dropEffectOfDragResult(int32_t result);
// The wxDragResult of an effect.
int32_t dragResultOfDropEffect(int32_t effect);

} // namespace tessel::gui::win32
