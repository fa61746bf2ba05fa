/*
 * Turns the plain texts, faults and warnings of the lower layers into lines in the window's
 * language. The tables hold literals that lupdate can find. A translating function picks a
 * pattern, often by an enum's value, looks it up through translatedMessage and fills its places
 * with numbers and parts already translated. The enum tables have no bounds check, so a new
 * enumerator needs its text at the same position. No translation is kept here: after a change of
 * language the caller must ask for its lines again.
 */
#include "ui/messages.h"

#include <QCoreApplication>

#include "plot/implicit_graph.h"
#include "render/scene.h"
#include "ui/dialog_numbers.h"

namespace zrt {

namespace {

// Literals, not the constants themselves, so that lupdate finds them; the translations test
// holds them to the constants' texts.
const char* const kMessageSourceTexts[] = {
    // plot/mesh.h kMeshOutOfMemoryMessage
    QT_TRANSLATE_NOOP("zrt::Messages", "Vの分割数が大きすぎ、メモリが不足しました"),
    // plot/mesh.h kMeshUOutOfMemoryMessage, kMeshUvOutOfMemoryMessage
    QT_TRANSLATE_NOOP("zrt::Messages", "Uの分割数が大きすぎ、メモリが不足しました"),
    QT_TRANSLATE_NOOP("zrt::Messages", "UとVの分割数が大きすぎ、メモリが不足しました"),
    // plot/view_box_fit.h kFitGraph1FailsMessage, kFitNoFinitePointMessage, kFitTooLargeMessage
    QT_TRANSLATE_NOOP("zrt::Messages",
                      "Graph 1 has an expression error; the view box is left as it is."),
    QT_TRANSLATE_NOOP("zrt::Messages",
                      "The surfaces have no finite point; the view box is left as it is."),
    QT_TRANSLATE_NOOP("zrt::Messages",
                      "The surfaces reach too far for a view box; the view box is left as it is."),
    // io/dxf_writer.h kExportExpressionErrorMessage
    QT_TRANSLATE_NOOP("zrt::Messages", "式が誤っているので、出力できませんでした。"),
    // io/replace_file.h kFileCannotBeOpenedMessage
    QT_TRANSLATE_NOOP("zrt::Messages", "File Cannot be opened!"),
    // io/settings_file.h kNotZrtFileMessage
    QT_TRANSLATE_NOOP("zrt::Messages", "not ZRT file format..."),
    // record/avi_recorder.h kAviErrorCaption, kMakeDibErrorMessage, kWritingErrorMessage,
    // kAviFailedMessage
    QT_TRANSLATE_NOOP("zrt::Messages", "AVI ERR"),
    QT_TRANSLATE_NOOP("zrt::Messages", "MAKEDIB ERROR!"),
    QT_TRANSLATE_NOOP("zrt::Messages", "WritingERR"),
    QT_TRANSLATE_NOOP("zrt::Messages", "AVIファイル書き込み中にエラーが発生しました。"),
    // render/scene.h kExpressionErrorText
    QT_TRANSLATE_NOOP("zrt::Messages", "式の入力の誤りがあります"),
    // ui/plot_view.h kChoosePixelFormatFailedMessage
    QT_TRANSLATE_NOOP("zrt::Messages", "ChoosePixelFormat failed"),
    // document/plot_document.cpp kShowGraph2Question
    QT_TRANSLATE_NOOP("zrt::Messages", "２番目のグラフを表示しますか?"),
    // document/export_commands.h kAviQuestion
    QT_TRANSLATE_NOOP(
        "zrt::Messages",
        "ただいまの位置から、自動移動した場合の画像を *.avi に書き込みます。\n"
        "動作中は、マウス、キーボードなどの操作はせず、ウィンドウが他に隠されないようにしてくだ"
        "さい。\n"
        "また、動作中に中断はできません。動画のサイズは、現在のウィンドウの大きさになりますので"
        "、最小限の\n"
        "大きさにして置くことをお勧めします。警告:*.avi ファイルのサイズはかなり大きいです。\n"
        "また、画面の色数を 16bits/pixel以上にしてください。"),
    // The texts of the file dialogs' filters: document/plot_document.cpp,
    // document/export_commands.cpp and io/mesh_formats.cpp.
    QT_TRANSLATE_NOOP("zrt::Messages", "All(*.*)or(*.ZRT)"),
    QT_TRANSLATE_NOOP("zrt::Messages", "ZRT file (*.ZRT)"),
    QT_TRANSLATE_NOOP("zrt::Messages", "DXF-format file (*.DXF)"),
    QT_TRANSLATE_NOOP("zrt::Messages", "AVI-format file (*.AVI)"),
    QT_TRANSLATE_NOOP("zrt::Messages", "STL file (*.stl)"),
    QT_TRANSLATE_NOOP("zrt::Messages", "OBJ file (*.obj)"),
    QT_TRANSLATE_NOOP("zrt::Messages", "PLY file (*.ply)"),
    // document/plot_document.cpp and ui/video_export.cpp: the picture's and the videos' filters,
    // document/plot_document.h kPictureNotWrittenMessage
    QT_TRANSLATE_NOOP("zrt::Messages", "PNG 画像"),
    QT_TRANSLATE_NOOP("zrt::Messages", "JPEG 画像"),
    QT_TRANSLATE_NOOP("zrt::Messages", "SVG 画像"),
    QT_TRANSLATE_NOOP("zrt::Messages", "PDF 文書"),
    QT_TRANSLATE_NOOP("zrt::Messages", "MP4 動画"),
    QT_TRANSLATE_NOOP("zrt::Messages", "Matroska 動画"),
    QT_TRANSLATE_NOOP("zrt::Messages", "WebM 動画"),
    QT_TRANSLATE_NOOP("zrt::Messages", "GIF アニメーション"),
    QT_TRANSLATE_NOOP("zrt::Messages", "APNG アニメーション"),
    QT_TRANSLATE_NOOP("zrt::Messages", "AVI 動画"),
    QT_TRANSLATE_NOOP("zrt::Messages", "画像を書き込めませんでした。"),
};

// Of the graph dialog's line naming the first text that does not compile.
const char* const kPartFaultPattern = QT_TRANSLATE_NOOP("zrt::Messages", "%1, at %2: %3");
// The part's line is translated and filled first and then goes in whole as %2, so a translation of
// this pattern may move the graph's number but has no say in the order inside that line.
const char* const kGraphFaultPattern = QT_TRANSLATE_NOOP("zrt::Messages", "graph %1 %2");

// render/scene.cpp graphPartName
const char* const kPartNameSourceTexts[] = {
    QT_TRANSLATE_NOOP("zrt::Messages", "X"),     QT_TRANSLATE_NOOP("zrt::Messages", "Y"),
    QT_TRANSLATE_NOOP("zrt::Messages", "Z"),     QT_TRANSLATE_NOOP("zrt::Messages", "red"),
    QT_TRANSLATE_NOOP("zrt::Messages", "green"), QT_TRANSLATE_NOOP("zrt::Messages", "blue"),
    QT_TRANSLATE_NOOP("zrt::Messages", "implicit"),
};

// expr/expr_diagnostic.cpp describe
const char* const kReasonSourceTexts[] = {
    QT_TRANSLATE_NOOP("zrt::Messages", "compiles"),
    QT_TRANSLATE_NOOP("zrt::Messages", "empty text"),
    QT_TRANSLATE_NOOP("zrt::Messages", "unknown character"),
    QT_TRANSLATE_NOOP("zrt::Messages", "unknown name"),
    QT_TRANSLATE_NOOP("zrt::Messages", "name without \"(\""),
    QT_TRANSLATE_NOOP("zrt::Messages", "\")\" without \"(\""),
    QT_TRANSLATE_NOOP("zrt::Messages", "number too long"),
    QT_TRANSLATE_NOOP("zrt::Messages", "nested too deeply"),
    QT_TRANSLATE_NOOP("zrt::Messages", "too long for a program"),
    QT_TRANSLATE_NOOP("zrt::Messages", "operator without operands"),
    QT_TRANSLATE_NOOP("zrt::Messages", "nothing in the parentheses"),
    QT_TRANSLATE_NOOP("zrt::Messages", "no value"),
    QT_TRANSLATE_NOOP("zrt::Messages", "more than one value"),
    QT_TRANSLATE_NOOP("zrt::Messages", "unknown fault"),
};

// expr/expr_hint.cpp hintPattern, indexed by ExprHintKind.
const char* const kHintSourceTexts[] = {
    "",
    QT_TRANSLATE_NOOP("zrt::Messages", "functions are upper case: %1"),
    QT_TRANSLATE_NOOP("zrt::Messages", "define t under Parameter t"),
    QT_TRANSLATE_NOOP("zrt::Messages", "write %1*%2"),
    QT_TRANSLATE_NOOP("zrt::Messages", "%1 takes one value"),
    QT_TRANSLATE_NOOP("zrt::Messages", "%1 takes two values"),
};

}  // namespace

namespace {

// plot/draw_warnings.h DrawWarningKind, in its order.
const char* const kDrawWarningPatterns[] = {
    QT_TRANSLATE_NOOP("zrt::Messages",
                      "Nothing is drawn: the view box's %1 range %2~%3 is empty or not finite."),
    QT_TRANSLATE_NOOP("zrt::Messages", "Graph %1 is not drawn: its %2 divisions are %3."),
    QT_TRANSLATE_NOOP("zrt::Messages",
                      "Nothing is drawn: the camera is at the middle of the view box or not "
                      "finite."),
    QT_TRANSLATE_NOOP("zrt::Messages", "Nothing is drawn: the scale is %1."),
    QT_TRANSLATE_NOOP("zrt::Messages", "The graphs that name t are not drawn: t is %1."),
    QT_TRANSLATE_NOOP("zrt::Messages", "t cannot be stepped: its range %1~%2 is not finite."),
    QT_TRANSLATE_NOOP("zrt::Messages", "t cannot be stepped: its steps are %1."),
    QT_TRANSLATE_NOOP("zrt::Messages",
                      "Graph %1 is not drawn: its cells are %2, not a whole number from 2 to 1024."),
    QT_TRANSLATE_NOOP("zrt::Messages",
                      "Graph %1 is not drawn: its box has a side of no length or not finite."),
};

// io/settings_file.cpp describe(UnreadReason), in the order of UnreadReason.
const char* const kUnreadReasonSourceTexts[] = {
    QT_TRANSLATE_NOOP("zrt::Messages", "no line of the program begins so"),
    QT_TRANSLATE_NOOP("zrt::Messages", "its value does not read"),
    QT_TRANSLATE_NOOP("zrt::Messages", "its range has an end that is not finite"),
    QT_TRANSLATE_NOOP("zrt::Messages", "a colour map of t, but the plot has no t= line"),
    QT_TRANSLATE_NOOP("zrt::Messages", "its graph has no x line, as x3= for graph 3"),
    QT_TRANSLATE_NOOP("zrt::Messages", "it holds a NUL byte"),
    QT_TRANSLATE_NOOP("zrt::Messages",
                      "it lies past the 1024 lines after the end mark that are read"),
    QT_TRANSLATE_NOOP("zrt::Messages", "it is longer than a settings file's lines may be"),
};

const char* const kUnreadLinePattern = QT_TRANSLATE_NOOP("zrt::Messages", "Line %1 is not read: %2");
// %3 counts the lines besides the one named, not the total, so this pattern serves two unread
// lines or more; a single one takes kUnreadLinePattern.
const char* const kUnreadLinesPattern =
    QT_TRANSLATE_NOOP("zrt::Messages", "Line %1 is not read: %2 (and %3 more lines not read)");
const char* const kUnreadCountPattern = QT_TRANSLATE_NOOP("zrt::Messages", "Lines not read: %1");

// Serves both the single line and the list, so that a line reads the same in either. The reason's
// value is the index into kUnreadReasonSourceTexts, which is why that table must follow the order
// of UnreadReason.
QString translatedUnreadLine(const UnreadLine& line) {
    // Both places are filled by one arg call. Two chained calls would look for places in the text
    // already put in, and a percent sign with a digit there would be taken for one.
    return translatedMessage(kUnreadLinePattern)
        .arg(QString::number(line.line),
             translatedMessage(kUnreadReasonSourceTexts[static_cast<int>(line.reason)]));
}

}  // namespace

std::span<const char* const> unreadReasonSourceTexts() {
    return kUnreadReasonSourceTexts;
}

// Names the first line alone and counts the others, which keeps the text short however many lines
// failed. The result is an empty string for no line, the plain pattern for one and the counting
// pattern from two on.
QString translatedUnreadLines(const std::vector<UnreadLine>& unread) {
    if (unread.empty()) return {};
    const UnreadLine& first = unread.front();
    if (unread.size() == 1) return translatedUnreadLine(first);
    const QString reason =
        translatedMessage(kUnreadReasonSourceTexts[static_cast<int>(first.reason)]);
    return translatedMessage(kUnreadLinesPattern)
        .arg(QString::number(first.line), reason, QString::number(unread.size() - 1));
}

// The lines keep the order of unread, with a line break between them and none after the last; an
// empty list gives an empty string.
QString translatedUnreadLineList(const std::vector<UnreadLine>& unread) {
    QStringList lines;
    for (const UnreadLine& line : unread) lines << translatedUnreadLine(line);
    return lines.join('\n');
}

// Zero has no case of its own: an empty list reads "Lines not read: 0", so a caller that wants
// silence then must test for it first.
QString translatedUnreadLineCount(const std::vector<UnreadLine>& unread) {
    return translatedMessage(kUnreadCountPattern).arg(QString::number(unread.size()));
}

// The warning carries a kind and indices but no values; those are read from model here. So model
// must be the one the warning was made from, or the indices may miss and the numbers would not be
// those that stopped the drawing.
QString translatedDrawWarning(const DrawWarning& warning, const PlotModel& model) {
    // The kind picks the pattern here and its arguments in the switch below. A new kind needs an
    // entry in both, with as many arguments as its pattern has places.
    const QString pattern = translatedMessage(kDrawWarningPatterns[int(warning.kind)]);
    const auto number = [](double value) { return QString::fromStdString(formatNumber(value)); };
    switch (warning.kind) {
        case DrawWarningKind::ViewBoxRange: {
            const ViewBox& box = model.box;
            // warning.axis, from 0 to 2, picks the letter and the pair of ends together. For axis
            // 1 with yMin and yMax both 3, the text speaks of the y range 3~3.
            const double ends[3][2] = {
                {box.xMin, box.xMax}, {box.yMin, box.yMax}, {box.zMin, box.zMax}};
            return pattern.arg(QString(QChar(u"xyz"[warning.axis])), number(ends[warning.axis][0]),
                               number(ends[warning.axis][1]));
        }
        // Axis 0 stands for u and another value for v, and the same test picks the count, so
        // letter and number cannot disagree. Graphs are counted from 0 in the model and from 1 in
        // the text.
        case DrawWarningKind::Divisions: {
            const Graph& graph = model.graphs[warning.graph];
            return pattern.arg(
                QString::number(warning.graph + 1), QString(QChar(warning.axis == 0 ? u'u' : u'v')),
                QString::fromStdString(
                    formatDivisions(warning.axis == 0 ? graph.uDivisions : graph.vDivisions)));
        }
        // This pattern has no place to fill, and QString::arg would log a warning for an argument
        // without one.
        case DrawWarningKind::Camera: return pattern;
        case DrawWarningKind::Scale: return pattern.arg(number(model.camera.scale));
        case DrawWarningKind::ParameterValue: return pattern.arg(number(model.t.value));
        case DrawWarningKind::ParameterRange:
            return pattern.arg(number(model.t.from), number(model.t.to));
        case DrawWarningKind::ParameterSteps: return pattern.arg(number(model.t.steps));
        // The count comes from implicitCellsOf, not from the graph's own implicitCells, which is
        // optional and may hold none.
        case DrawWarningKind::ImplicitCells:
            return pattern.arg(QString::number(warning.graph + 1),
                               number(implicitCellsOf(model.graphs[warning.graph])));
        case DrawWarningKind::ImplicitBox: return pattern.arg(QString::number(warning.graph + 1));
    }
    // The switch has no default, so a compiler that checks switches over enums can name a kind
    // left out. This return serves a value outside the cases.
    return pattern;
}

// The warnings are worked out from model at the call and keep the order of drawWarnings, one to a
// line.
QString translatedDrawWarnings(const PlotModel& model) {
    QStringList lines;
    for (const DrawWarning& warning : drawWarnings(model))
        lines << translatedDrawWarning(warning, model);
    return lines.join('\n');
}

std::span<const char* const> messageSourceTexts() {
    return kMessageSourceTexts;
}

// The lookup goes by the context and the exact source text, so a literal in the tables above that
// differs by one character from the text handed in finds no translation and the source is shown.
QString translatedMessage(const char* text) {
    return QCoreApplication::translate(kMessageContext, text);
}

const char* partFaultPattern() {
    return kPartFaultPattern;
}

std::span<const char* const> partNameSourceTexts() {
    return kPartNameSourceTexts;
}

std::span<const char* const> reasonSourceTexts() {
    return kReasonSourceTexts;
}

// The position is stored from 0 and shown from 1: a fault at position 2 reads "at 3". The part's
// name and the reason are looked up on their own, so the translations need no entry for each pair
// of them.
QString translatedPartFault(int part, const ExprDiagnostic& where) {
    return translatedMessage(kPartFaultPattern)
        .arg(translatedMessage(graphPartName(part)), QString::number(where.position + 1),
             translatedMessage(describe(where.reason)));
}

std::span<const char* const> hintSourceTexts() {
    return kHintSourceTexts;
}

// hintFor chooses the kind and the words to put in; this function translates the pattern and fills
// it. The table has an entry for None too, which keeps its index equal to the kind, but the early
// return leaves that entry unused here.
QString translatedHint(const char* text, const ExprDiagnostic& where, ExprVariables variables) {
    const ExprHint hint = hintFor(text, where, variables);
    if (hint.kind == ExprHintKind::None) return {};
    const QString line = translatedMessage(kHintSourceTexts[int(hint.kind)]);
    const QString first = QString::fromStdString(hint.first);
    // The places are counted in the translated line, not by kind, so a new pattern needs no case
    // here. With first "2" and second "u", "write %1*%2" becomes "write 2*u".
    if (line.contains(QLatin1String("%2")))
        return line.arg(first, QString::fromStdString(hint.second));
    // A pattern such as "define t under Parameter t" has no place and goes out as it stands.
    return line.contains(QLatin1String("%1")) ? line.arg(first) : line;
}

const char* graphFaultPattern() {
    return kGraphFaultPattern;
}

// g counts from 0 and is shown from 1. The part's line comes from translatedPartFault, so the
// words after the graph's number are the same as where that line stands alone.
QString translatedGraphFault(int g, int part, const ExprDiagnostic& where) {
    return translatedMessage(kGraphFaultPattern)
        .arg(QString::number(g + 1), translatedPartFault(part, where));
}

}  // namespace zrt
