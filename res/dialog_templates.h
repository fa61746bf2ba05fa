#pragma once
// The settings dialogs' templates as data: frame, font and every control in creation (tab)
// order, positions in dialog units. Nothing here knows of a window system.

#include <span>

namespace zrt {

enum class ControlKind { DefaultPushButton, PushButton, Static, Edit, CheckBox };

struct ControlTemplate {
    int id;  // kNoControlId for controls nobody addresses
    ControlKind kind;
    int x, y, width, height;  // dialog units
    const char* text;         // UTF-8
};

struct DialogTemplate {
    int resourceId;
    int width, height;  // dialog units
    const char* caption;
    const char* fontFamily;
    int fontPoints;
    std::span<const ControlTemplate> controls;
};

constexpr int kNoControlId = -1;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

constexpr int kGraphDialogResource = 131;
constexpr int kProjectDialogResource = 132;

// Controls of the graph dialog (resource 131).
enum GraphDialogControl {
    kGraphX = 1016,
    kGraphY = 1017,
    kGraphZ = 1018,
    kGraphUMin = 1019,
    kGraphUMax = 1020,
    kGraphUDivisions = 1021,
    kGraphVMin = 1022,
    kGraphVMax = 1009,
    kGraphVDivisions = 1010,
    kGraphRed = 1011,
    kGraphGreen = 1012,
    kGraphBlue = 1023,
    kGraphAutoColor = 1025,
};

// Controls of the project dialog (resource 132).
enum ProjectDialogControl {
    kProjectXMin = 1012,
    kProjectXMax = 1002,
    kProjectYMin = 1013,
    kProjectYMax = 1003,
    kProjectZMin = 1014,
    kProjectZMax = 1004,
    kProjectWireframe = 1015,
    kProjectEyeX = 1005,
    kProjectEyeY = 1006,
    kProjectEyeZ = 1007,
    kProjectScale = 1008,
};

// The template of dialog resource 131 (graph settings).
const DialogTemplate& graphDialogTemplate();
// The template of dialog resource 132 (drawing settings).
const DialogTemplate& projectDialogTemplate();

}  // namespace zrt
