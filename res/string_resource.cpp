/*
 * Finds the text that belongs to a command or string id by searching one constant table. Menu
 * commands use the same ids here as in the menu tables, so a single number leads to both the menu
 * item and its prompt.
 */
#include "res/string_resource.h"

#include "res/command_ids.h"

namespace zrt {

namespace {

struct StringEntry {
    int id;
    const char* text;
};

// Ids should stay unique, because the search stops at the first match. An entry without "\n", such
// as "down", carries no tool tip part.
const StringEntry kStrings[] = {
    {IDR_MAINFRAME, "ZRT\n\nZRT\nZRT ﾌｧｲﾙ (*.zrt)\n.zrt\nZRT.Document\nZRT Document"},
    {ID_PLAY, "自動移動\nカメラの自動移動"},
    {ID_CAMERA_DOWN, "down"},
    {ID_CAMERA_LEFT, "left"},
    {ID_CAMERA_RIGHT, "right"},
    {ID_CAMERA_FAR, "far"},
    {ID_CAMERA_NEAR, "near"},
    {ID_CAMERA_BIG, "big"},
    {ID_CAMERA_SMALL, "small"},
    {ID_CAMERA_RESET, "std"},
    {ID_CAMERA_UP, "up"},
    {ID_SETTING_ALL, "Setting"},
    {ID_FILE_OPEN_SETTINGS, "Open file"},
    {ID_COPY_CLIPBOARD, "copy"},
    {ID_DXF_OUTPUT, "dxf-form output"},
    {ID_SETTING_PROJECT, "Setting-Project"},
    {ID_SETTING_GRAPH2, "Setting-Graph2"},
    {ID_SETTING_GRAPH1, "Setting-Graph1"},
    {ID_SHOW_GRAPH2, "Show Graph2"},
    {IDS_APP_TITLE, "ZRT"},
    {IDS_IDLE_PROMPT, "Ready"},
    {ID_FILE_SAVE_AS, "Save file"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {61190, "Close the active window and prompts to save the documents"},
};

}  // namespace

// The result points to a string literal: the caller must not free it, and must test it for null
// before building a string from it.
const char* loadString(int id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) return entry.text;
    }
    return nullptr;
}

}  // namespace zrt
