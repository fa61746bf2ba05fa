/*
 * Binds keys to command numbers in a constant table and hands it out as a span, which copies
 * nothing and stays valid while the program runs.
 */
#include "res/accelerator_resource.h"

#include <QtCore/qnamespace.h>

#include "res/command_ids.h"

namespace zrt {

namespace {

// S stands twice, told apart only by ctrl, so a lookup must compare both fields.
const AcceleratorResource kAccelerators[] = {
    {Qt::Key_B, false, ID_CAMERA_BIG},
    {Qt::Key_D, false, ID_CAMERA_DOWN},
    {Qt::Key_F, false, ID_CAMERA_FAR},
    {Qt::Key_L, false, ID_CAMERA_LEFT},
    {Qt::Key_N, false, ID_CAMERA_NEAR},
    {Qt::Key_O, true, ID_FILE_OPEN_SETTINGS},
    {Qt::Key_P, true, ID_PLAY},
    {Qt::Key_R, false, ID_CAMERA_RIGHT},
    {Qt::Key_S, false, ID_CAMERA_SMALL},
    {Qt::Key_S, true, ID_SETTING_ALL},
    {Qt::Key_U, false, ID_CAMERA_UP},
    {Qt::Key_Down, false, ID_CAMERA_DOWN},
    {Qt::Key_Left, false, ID_CAMERA_LEFT},
    {Qt::Key_Right, false, ID_CAMERA_RIGHT},
    {Qt::Key_Space, false, ID_CAMERA_RESET},
    {Qt::Key_Up, false, ID_CAMERA_UP},
};

}  // namespace

std::span<const AcceleratorResource> mainAcceleratorResource() {
    return kAccelerators;
}

}  // namespace zrt
