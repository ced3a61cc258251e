/*
 * Turns Qt keys and modifiers into Windows key codes and shift bits, by arithmetic or identity
 * where the two numberings run alike and by table for the rest.
 */
#include "explorer/windows_keys.h"

#include <array>
#include <utility>

namespace drf::explorer {

namespace {

constexpr std::array<std::pair<int, int>, 19> namedKeys{{
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},    {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
}};

} // namespace

int windowsKeyCode(int qtKey)
{
    // Function keys are consecutive in both numberings: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // Qt numbers these keys by their capital ASCII characters, as Windows does: Key_A is 65 in
    // both.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    for (const auto& [qt, windows] : namedKeys)
        if (qt == qtKey)
            return windows;
    return 0;
}

int windowsShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace drf::explorer
