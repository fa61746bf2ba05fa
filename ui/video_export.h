#pragma once
// The window's picture and video files: File, "画像の保存..." writes the view as PNG or JPEG,
// "動画の記録..." an orbit video through the record dialog with a progress dialog that can
// cancel it.

#include <QString>
#include <string>

#include "record/video_recorder.h"

namespace zrt {

class PlotView;
class VideoDialog;

// Writes the view's picture into path at the view's size in device pixels: JPEG for a name
// ending in .jpg or .jpeg, else PNG. False when it could not be drawn or written.
bool writeViewPicture(PlotView& view, const std::string& path);

// Asks dialog for the video, then for a file (the container's extension added to a name that
// names no container), and records it. Does nothing while the camera plays; a cancelled
// recording leaves no file.
void runVideoRecording(PlotView& view, VideoDialog& dialog);

// What went wrong, in the window's language; empty when the video was written or cancelled.
QString videoOutcomeText(const VideoOutcome& outcome);

}  // namespace zrt
