/*
 * Keeps the About box's two texts and OK button as constant data and hands out a reference that
 * stays valid while the program runs.
 */
#include "res/about_dialog_resource.h"

namespace zrt {

namespace {

const ControlTemplate kAboutControls[] = {
    {kNoControlId, ControlKind::Static, 40, 10, 119, 8, "ZRT Version 1.3"},
    {kNoControlId, ControlKind::Static, 40, 25, 119, 8, "Parametric surfaces in 3-D"},
    {kIdOk, ControlKind::DefaultPushButton, 176, 6, 32, 14, "OK"},
};

const DialogTemplate kAboutDialog = {
    kAboutDialogResource, 217, 55, "About ZRT", "MS Sans Serif", 8, kAboutControls,
};

}  // namespace

const DialogTemplate& aboutDialogTemplate() {
    return kAboutDialog;
}

}  // namespace zrt
