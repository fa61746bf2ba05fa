#pragma once
// A test's set-up of a document's plot: changed as a file read would change it, with no step of
// the history and nothing unsaved.

#include <QString>
#include <QUndoStack>
#include <functional>

#include "document/plot_document.h"
#include "plot/plot_model.h"

namespace zrt {

inline void setUpDocument(PlotDocument& document, const std::function<void(PlotModel&)>& change) {
    document.edit(QString(), change);
    document.history().clear();
    document.history().setClean();
}

}  // namespace zrt
