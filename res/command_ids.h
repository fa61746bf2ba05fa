#pragma once
// Command numbers of menu items, accelerators and tool bar buttons, and the numbers of the
// program's other resources.

namespace zrt {

constexpr int ID_PLAY = 32772;
constexpr int ID_CAMERA_DOWN = 32773;
constexpr int ID_CAMERA_LEFT = 32774;
constexpr int ID_CAMERA_RIGHT = 32775;
constexpr int ID_CAMERA_FAR = 32776;
constexpr int ID_CAMERA_NEAR = 32777;
constexpr int ID_CAMERA_BIG = 32778;
constexpr int ID_CAMERA_SMALL = 32779;
constexpr int ID_CAMERA_RESET = 32780;
constexpr int ID_CAMERA_UP = 32781;
constexpr int ID_SETTING_ALL = 32783;
constexpr int ID_FILE_OPEN_SETTINGS = 32785;
constexpr int ID_COPY_CLIPBOARD = 32786;
constexpr int ID_DXF_OUTPUT = 32787;
constexpr int ID_AVI_OUTPUT = 32789;
constexpr int ID_SETTING_PROJECT = 32790;
constexpr int ID_SETTING_GRAPH2 = 32791;
constexpr int ID_SETTING_GRAPH1 = 32792;
constexpr int ID_SHOW_GRAPH2 = 32793;

// Numbers that the application framework's standard commands carry.
constexpr int ID_FILE_SAVE_AS = 57603;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_VIEW_TOOLBAR = 59392;

constexpr int IDD_ABOUTBOX = 100;

}  // namespace zrt
