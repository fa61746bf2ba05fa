#pragma once
// Menu 128: the popups of the main window's menu bar with their items, in order.

#include <span>

namespace zrt {

struct MenuItemResource {
    int command;  // 0 for a separator line
    const char* text;
};

struct MenuPopupResource {
    const char* text;
    std::span<const MenuItemResource> items;
};

// The popups of menu 128 from left to right.
std::span<const MenuPopupResource> mainMenuResource();

}  // namespace zrt
