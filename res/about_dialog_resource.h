#pragma once
// Dialog 100, the About box, as a template of the same kind as the settings dialogs.

#include "res/dialog_templates.h"

namespace zrt {

constexpr int kAboutDialogResource = 100;

// Where the application icon stands in the About box, in dialog units.
struct IconPlacement {
    int x, y, width, height;
    const char* path;
};

constexpr IconPlacement kAboutIcon = {11, 17, 18, 20, ":/res/images/zrt_app_32.png"};

// The template of dialog resource 100: its texts and the OK button.
const DialogTemplate& aboutDialogTemplate();

}  // namespace zrt
