#pragma once
// The window's Record Video dialog: the container, the frame size, the number of frames, the
// rate and the quality of a video, and its motion: the camera's orbit, t swept over its range,
// or both.

#include <QDialog>
#include <array>

#include "io/video_format.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace zrt {

class VideoDialog : public QDialog {
    Q_OBJECT
  public:
    // Starts on the first container, 120 frames at 30 per second and quality 75.
    explicit VideoDialog(QWidget* parent = nullptr);

    // The motions offered, in the list's order.
    enum class Motion { Orbit, Sweep, OrbitAndSweep };

    // Shows the dialog modally for a video of width x height at first (each rounded down to an
    // even number, as H.264 and VP9 want); false when cancelled. The other choices are kept for
    // the next recording; request's turn is one orbit whatever the frame count, or none for a
    // sweep alone. The sweeps are offered only when parameterDefined.
    bool choose(int width, int height, bool parameterDefined, const VideoContainer*& container,
                VideoRequest& request);

  protected:
    void changeEvent(QEvent* event) override;

  private slots:
    void containerChanged(int index);

  private:
    void retranslate();

    QComboBox* m_container = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QSpinBox* m_frames = nullptr;
    QSpinBox* m_rate = nullptr;
    QSlider* m_qualitySlider = nullptr;
    QSpinBox* m_quality = nullptr;
    QComboBox* m_motion = nullptr;
    // Format, width, height, frames, rate, quality and motion.
    std::array<QLabel*, 7> m_labels{};
};

}  // namespace zrt
