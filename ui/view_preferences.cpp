/*
 * Maps ViewOptions to QSettings keys and back; a key read here must be written by storeViewOptions
 * in the same form.
 */
#include "ui/view_preferences.h"

#include <QSettings>

namespace zrt {

ViewOptions storedViewOptions() {
    const QSettings store;
    ViewOptions options;
    options.lighting = store.value(kLightingKey, false).toBool();
    // Only on or off is stored, so any positive sample count comes back as kSmoothEdgeSamples.
    options.samples = store.value(kSmoothEdgesKey, false).toBool() ? kSmoothEdgeSamples : 0;
    options.axes = store.value(kAxesKey, false).toBool();
    options.gridLines = store.value(kGridLinesKey, false).toBool();
    parseBackground(store.value(kBackgroundKey).toString().toStdString(), options.background);
    // Applied after parsing, so a stored name can't bring in transparency.
    options.background = options.background.opaque();
    return options;
}

void storeViewOptions(const ViewOptions& options) {
    QSettings store;
    store.setValue(kLightingKey, options.lighting);
    store.setValue(kSmoothEdgesKey, options.samples > 0);
    store.setValue(kAxesKey, options.axes);
    store.setValue(kGridLinesKey, options.gridLines);
    store.setValue(kBackgroundKey, QString::fromStdString(backgroundName(options.background)));
}

}  // namespace zrt
