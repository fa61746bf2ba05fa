#pragma once
// Accelerators 128: keys that run commands without the menu.

#include <span>

namespace zrt {

struct AcceleratorResource {
    int key;  // a Qt::Key
    bool ctrl;
    int command;
};

// The entries of accelerator table 128, in table order.
std::span<const AcceleratorResource> mainAcceleratorResource();

}  // namespace zrt
