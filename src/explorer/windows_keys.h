#pragma once
/// Keys as the explorer's `KeyDown` event reports them: the Windows virtual-key codes (116 for
/// F5) and shift state (1 shift, 2 control, 4 alt) that stored handlers compare with.

#include <Qt>

namespace drf::explorer {

/// 0 for a key without a code of its own here.
int windowsKeyCode(int qtKey);
int windowsShiftState(Qt::KeyboardModifiers modifiers);

} // namespace drf::explorer
