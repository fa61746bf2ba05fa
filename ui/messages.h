#pragma once
// The texts that the layers below the window hand to the prompts and to the error picture. They
// are plain UTF-8 there; the window looks them up in its translations where the user sees them.

#include <QString>
#include <span>
#include <vector>

#include "expr/expr_diagnostic.h"
#include "expr/expr_hint.h"
#include "io/settings_file.h"
#include "plot/draw_warnings.h"

namespace zrt {

// The translation context of those texts.
constexpr const char* kMessageContext = "zrt::Messages";

// Every such text, each once, exactly as its constant spells it.
std::span<const char* const> messageSourceTexts();

// text in the language of the window; text itself when no translation knows it, as for a text
// composed already in the window's language.
QString translatedMessage(const char* text);

// The parts of the line that names where a graph's text does not compile, "Z, at 3: unknown
// name": its pattern, with the part's name, the position from 1 and the reason; the names of the
// parts as graphPartName spells them, indexed by GraphPart; and the reasons as describe() spells
// them, indexed by ExprReason, followed by describe()'s text for a reason it does not know.
const char* partFaultPattern();
std::span<const char* const> partNameSourceTexts();
std::span<const char* const> reasonSourceTexts();
// That line in the language of the window.
QString translatedPartFault(int part, const ExprDiagnostic& where);
// The hints told beside that line (see hintFor), indexed by ExprHintKind, as hintPattern spells
// them; the first, of no hint, empty.
std::span<const char* const> hintSourceTexts();
// The hint for text, which failed as where says, in the language of the window; empty for none.
QString translatedHint(const char* text, const ExprDiagnostic& where, ExprVariables variables);
// The line that names a graph's first wrong text, "graph 1 Z, at 3: unknown name", as the
// pictures write it: its pattern, with the graph's number and the part's line.
const char* graphFaultPattern();
// That line in the language of the window, for graph g (0 or 1).
QString translatedGraphFault(int g, int part, const ExprDiagnostic& where);

// What warning says of model in the language of the window: which range, count, camera or
// scale draws nothing, with its values as the dialogs show them.
QString translatedDrawWarning(const DrawWarning& warning, const PlotModel& model);
// Every warning of model in the window's language, one line each; empty when it draws.
QString translatedDrawWarnings(const PlotModel& model);

// Why a line after the end mark is not read, as describe(UnreadReason) spells it, indexed by
// UnreadReason.
std::span<const char* const> unreadReasonSourceTexts();
// The first line of a settings file that was not read and why, with how many more were not, in
// the language of the window; empty when every line was read.
QString translatedUnreadLines(const std::vector<UnreadLine>& unread);
// Each of them on a line of its own: "Line 28 is not read: its value does not read".
QString translatedUnreadLineList(const std::vector<UnreadLine>& unread);
// How many there are: "Lines not read: 3".
QString translatedUnreadLineCount(const std::vector<UnreadLine>& unread);

}  // namespace zrt
