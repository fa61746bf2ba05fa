/*
 * Holds the main menu as constant tables: one item array per popup, gathered in kMainMenu, which
 * mainMenuResource() hands out as a span. The spans point into arrays with static storage, so a
 * caller may keep them for as long as the program runs.
 */
#include "res/menu_resource.h"

#include "res/command_ids.h"

namespace zrt {

namespace {

// Command number of a separator entry; a real command must therefore never be 0.
constexpr int kSeparator = 0;

const MenuItemResource kFileItems[] = {
    {ID_FILE_SAVE_AS, "Save As..."},
    {ID_FILE_OPEN_SETTINGS, "Open...\tCtrl+O"},
    {kSeparator, ""},
    {ID_PLAY, "&Play\tCtrl+P"},
    {kSeparator, ""},
    {ID_COPY_CLIPBOARD, "Copy to Clipboard..."},
    {ID_DXF_OUTPUT, "DXF output.."},
    {ID_AVI_OUTPUT, "AVI output..."},
    {kSeparator, ""},
    {ID_APP_EXIT, "E&xit"},
};

// The keys in parentheses are part of the label itself, not set off by a tab as Ctrl+O is in
// kFileItems.
const MenuItemResource kCameraItems[] = {
    {ID_CAMERA_UP, "up (U)"},          {ID_CAMERA_DOWN, "down (D)"},
    {ID_CAMERA_LEFT, "left (L)"},      {ID_CAMERA_RIGHT, "right (R)"},
    {ID_CAMERA_FAR, "far (F)"},        {ID_CAMERA_NEAR, "near (N)"},
    {ID_CAMERA_BIG, "big (B)"},        {ID_CAMERA_SMALL, "small (S)"},
    {ID_CAMERA_RESET, "Reset(space)"}, {kSeparator, ""},
};

const MenuItemResource kSetItems[] = {
    {ID_SETTING_ALL, "&Setting [All]\tCtrl+S"},
    {ID_SETTING_GRAPH1, "Setting[Graph&1] "},
    {ID_SETTING_GRAPH2, "Setting[Graph&2]"},
    {ID_SETTING_PROJECT, "Setting[&Project(描画)]"},
    {ID_SHOW_GRAPH2, "Setting[Graph2の表示/非表示]"},
};

const MenuItemResource kViewItems[] = {
    {ID_VIEW_TOOLBAR, "&Toolbar"},
};

const MenuItemResource kHelpItems[] = {
    {ID_APP_ABOUT, "&About ZRT..."},
};

const MenuPopupResource kMainMenu[] = {
    {"&File", kFileItems}, {"&Camera", kCameraItems}, {"&Set", kSetItems},
    {"&View", kViewItems}, {"&Help", kHelpItems},
};

}  // namespace

std::span<const MenuPopupResource> mainMenuResource() {
    return kMainMenu;
}

}  // namespace zrt
