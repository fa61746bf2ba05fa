#pragma once
// What the drawing commands of zrt-cli share: the application object that the error text's
// fonts need, and the client size option.

#include <QGuiApplication>
#include <memory>

// A QGuiApplication on the offscreen platform, so no display server is needed.
std::unique_ptr<QGuiApplication> makeOffscreenApplication();

// Reads "WxH", each a whole number of pixels from 1 to 32768; false (nothing set) otherwise.
bool parseClientSize(const char* text, int& width, int& height);

// Reads the whole of text as a whole number from low to high; false (nothing set) otherwise.
bool parseWholeNumber(const char* text, int low, int high, int& value);
