/*
 * Lets the user pick a codec and a quality and writes the pick into the caller's options. The list
 * is filled from m_codecs in order, so a list row is also an index into m_codecs; codecChanged and
 * choose both depend on that. The slider and the number box mirror each other, so choose needs to
 * read only one of them.
 */
#include "ui/compression_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>

namespace zrt {

CompressionDialog::CompressionDialog(QWidget* parent)
    : QDialog(parent), m_codecs(availableVideoCodecs()) {
    m_codecList = new QListWidget(this);
    for (const VideoCodecChoice& codec : m_codecs)
        m_codecList->addItem(QString::fromStdString(codec.displayName));
    m_qualitySlider = new QSlider(Qt::Horizontal, this);
    m_qualitySlider->setRange(0, 100);
    m_qualityBox = new QSpinBox(this);
    m_qualityBox->setRange(0, 100);
    m_qualitySlider->setValue(kDefaultVideoQuality);
    m_qualityBox->setValue(kDefaultVideoQuality);
    // The two connections form a loop that ends by itself, because setValue emits only on a real
    // change: the slider moved to 70 sets the box to 70, which sets the slider to 70 again, and
    // nothing more is sent.
    connect(m_qualitySlider, &QSlider::valueChanged, m_qualityBox, &QSpinBox::setValue);
    connect(m_qualityBox, &QSpinBox::valueChanged, m_qualitySlider, &QSlider::setValue);
    connect(m_codecList, &QListWidget::currentRowChanged, this, &CompressionDialog::codecChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_codecList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    m_codecLabel = new QLabel(this);
    m_qualityLabel = new QLabel(this);
    layout->addWidget(m_codecLabel, 0, 0, 1, 2);
    layout->addWidget(m_codecList, 1, 0, 1, 2);
    layout->addWidget(m_qualityLabel, 2, 0, 1, 2);
    layout->addWidget(m_qualitySlider, 3, 0);
    layout->addWidget(m_qualityBox, 3, 1);
    layout->addWidget(buttons, 4, 0, 1, 2);
    // Comes after the connection to codecChanged, so the first codec decides whether the quality
    // controls start enabled.
    m_codecList->setCurrentRow(0);
    retranslate();
}

void CompressionDialog::retranslate() {
    setWindowTitle(tr("Video Compression"));
    m_codecLabel->setText(tr("Compressor:"));
    m_qualityLabel->setText(tr("Compression Quality:"));
}

// The window keeps the dialog between recordings, across a change of language too.
void CompressionDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

bool CompressionDialog::choose(CompressionOptions& options) {
    // The recording runs under the wait cursor; the dialog itself wants the ordinary one.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = exec() == QDialog::Accepted;
    // Override cursors form a stack, so this brings back the caller's cursor. It runs before any
    // return, after OK and Cancel alike.
    QApplication::restoreOverrideCursor();
    const int row = m_codecList->currentRow();
    // currentRow is -1 without a current item. On false, options stays as the caller passed it.
    if (!accepted || row < 0 || row >= static_cast<int>(m_codecs.size())) return false;
    const VideoCodecChoice& codec = m_codecs[static_cast<std::size_t>(row)];
    options.encoder = codec.encoder;
    // -1 stands for a codec without a quality setting; the disabled box still holds its last
    // number.
    options.quality = codec.hasQuality ? m_qualityBox->value() : -1;
    return true;
}

void CompressionDialog::codecChanged(int row) {
    // The range test comes first, so row -1, sent when no item is current, never indexes m_codecs.
    const bool hasQuality = row >= 0 && row < static_cast<int>(m_codecs.size()) &&
                            m_codecs[static_cast<std::size_t>(row)].hasQuality;
    m_qualitySlider->setEnabled(hasQuality);
    m_qualityBox->setEnabled(hasQuality);
}

}  // namespace zrt
