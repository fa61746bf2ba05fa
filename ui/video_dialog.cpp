/*
 * Builds the controls of the dialog, keeps their state between recordings and turns it into a
 * VideoRequest. The constructor creates the controls and leaves the labels, the motion texts and
 * the title to retranslate(), which runs again on a language change. choose() sets the frame size
 * and the motions on offer for one call, runs the dialog and fills its output arguments only after
 * OK. List positions carry meaning: the container list follows videoContainers() and the motion
 * list follows the Motion enum.
 */
#include "ui/video_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>

namespace zrt {

namespace {

constexpr int kLargestSide = 8192;

// The range has to come before the value: a new QSpinBox spans 0 to 99 and setValue clips to the
// range, so a default of 120 frames would otherwise end up as 99.
QSpinBox* spinBox(QWidget* parent, int low, int high, int value, int step = 1) {
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

}  // namespace

VideoDialog::VideoDialog(QWidget* parent) : QDialog(parent) {
    const VideoRequest defaults;
    m_container = new QComboBox(this);
    for (const VideoContainer& container : videoContainers())
        m_container->addItem(QStringLiteral("%1 (*.%2)")
                                 .arg(QString::fromUtf8(container.displayName),
                                      QString::fromUtf8(container.extension)));
    // The step of 2 binds the arrows only; an odd number can still be typed and goes into the
    // request as it is.
    m_width = spinBox(this, 2, kLargestSide, defaults.width, 2);
    m_height = spinBox(this, 2, kLargestSide, defaults.height, 2);
    m_frames = spinBox(this, 1, 100000, defaults.frameCount);
    m_rate = spinBox(this, 1, 240, defaults.frameRate.frames);
    m_qualitySlider = new QSlider(Qt::Horizontal, this);
    m_qualitySlider->setRange(0, 100);
    m_qualitySlider->setValue(defaults.quality);
    m_quality = spinBox(this, 0, 100, defaults.quality);
    // Slider and box drive each other. The echo ends because setValue emits valueChanged only for
    // a new value: moving the slider to 60 sets the box to 60, whose signal finds the slider
    // already there.
    connect(m_qualitySlider, &QSlider::valueChanged, m_quality, &QSpinBox::setValue);
    connect(m_quality, &QSpinBox::valueChanged, m_qualitySlider, &QSlider::setValue);
    connect(m_container, &QComboBox::currentIndexChanged, this, &VideoDialog::containerChanged);
    m_motion = new QComboBox(this);
    m_motion->setObjectName("motion");
    // One blank item for each Motion; retranslate() gives them their texts.
    m_motion->addItems({QString(), QString(), QString()});

    auto* quality = new QHBoxLayout;
    quality->addWidget(m_qualitySlider);
    quality->addWidget(m_quality);
    auto* form = new QFormLayout;
    for (QLabel*& label : m_labels) label = new QLabel(this);
    form->addRow(m_labels[0], m_container);
    form->addRow(m_labels[1], m_width);
    form->addRow(m_labels[2], m_height);
    form->addRow(m_labels[3], m_frames);
    form->addRow(m_labels[4], m_rate);
    form->addRow(m_labels[5], quality);
    form->addRow(m_labels[6], m_motion);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The first item became current before currentIndexChanged was connected, so the quality
    // controls are matched to it here.
    containerChanged(0);
    retranslate();
}

void VideoDialog::retranslate() {
    setWindowTitle(tr("動画の記録"));
    const QString labels[] = {tr("形式:"),         tr("幅 (ピクセル):"), tr("高さ (ピクセル):"),
                              tr("コマ数:"),       tr("毎秒のコマ数:"),  tr("画質:"),
                              tr("動き:")};
    for (std::size_t row = 0; row < m_labels.size(); ++row) m_labels[row]->setText(labels[row]);
    const QString motions[] = {tr("カメラの周回"), tr("t の掃引"), tr("カメラの周回と t の掃引")};
    // Renaming an item leaves the current index alone, so the chosen motion survives a change of
    // language.
    for (int item = 0; item < m_motion->count(); ++item) m_motion->setItemText(item, motions[item]);
}

// The window keeps the dialog between recordings, across a change of language too.
void VideoDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

bool VideoDialog::choose(int width, int height, bool parameterDefined,
                         const VideoContainer*& container, VideoRequest& request) {
    // Integer division drops an odd pixel, 1081 giving 1080, and setValue then clips to the box's
    // range: a width of 1 gives 0, which becomes 2.
    m_width->setValue(width / 2 * 2);
    m_height->setValue(height / 2 * 2);
    // Without t there is nothing to sweep: the orbit alone.
    auto* motions = qobject_cast<QStandardItemModel*>(m_motion->model());
    for (const Motion sweep : {Motion::Sweep, Motion::OrbitAndSweep})
        motions->item(int(sweep))->setEnabled(parameterDefined);
    // Disabling an item does not deselect it, so a sweep kept from an earlier recording has to be
    // replaced.
    if (!parameterDefined) m_motion->setCurrentIndex(int(Motion::Orbit));
    // A recording may run under the wait cursor; the dialog itself wants the ordinary one.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    const int index = m_container->currentIndex();
    if (!accepted || index < 0) return false;
    container = &videoContainers()[static_cast<std::size_t>(index)];
    // Starting from defaults keeps whatever the caller's request held out of the fields that have
    // no control here.
    request = VideoRequest{};
    request.width = m_width->value();
    request.height = m_height->value();
    request.frameCount = m_frames->value();
    request.frameRate = m_rate->value();
    request.quality = m_quality->value();
    const auto motion = Motion(m_motion->currentIndex());
    request.sweep = motion != Motion::Orbit;
    // turnSteps stays at its default for Orbit and OrbitAndSweep; zero takes the turn away,
    // leaving t alone to move.
    if (motion == Motion::Sweep) request.turnSteps = 0;
    return true;
}

// An index of -1, a list without a current item, counts as no quality. The disabled controls keep
// their value, which choose() still copies into the request.
void VideoDialog::containerChanged(int index) {
    const bool hasQuality =
        index >= 0 && videoContainers()[static_cast<std::size_t>(index)].hasQuality;
    m_qualitySlider->setEnabled(hasQuality);
    m_quality->setEnabled(hasQuality);
}

}  // namespace zrt
