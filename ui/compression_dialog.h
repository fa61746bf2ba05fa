#pragma once
// The window's compression dialog for AVI recordings: the compressions this FFmpeg offers, with
// a quality setting for those that have one.

#include <QDialog>
#include <vector>

#include "io/video_codecs.h"

class QLabel;
class QListWidget;
class QSlider;
class QSpinBox;

namespace zrt {

class CompressionDialog : public QDialog, public CompressionChooser {
    Q_OBJECT
  public:
    // Lists the compressions available now, full frames first and selected.
    explicit CompressionDialog(QWidget* parent = nullptr);

    // Shows the dialog modally with an arrow cursor; false when cancelled. The choice is kept
    // for the next recording.
    bool choose(CompressionOptions& options) override;

  protected:
    void changeEvent(QEvent* event) override;

  private slots:
    void codecChanged(int row);

  private:
    void retranslate();

    QLabel* m_codecLabel = nullptr;
    QLabel* m_qualityLabel = nullptr;
    std::vector<VideoCodecChoice> m_codecs;
    QListWidget* m_codecList = nullptr;
    QSlider* m_qualitySlider = nullptr;
    QSpinBox* m_qualityBox = nullptr;
};

}  // namespace zrt
