// The window's two languages: every text has an English form and a Japanese one, the Japanese
// being the program's own texts unchanged; and the language is chosen, kept and switched.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

#include "app/application.h"
#include "document/export_commands.h"
#include "expr/expr_diagnostic.h"
#include "io/dxf_writer.h"
#include "io/settings_file.h"
#include "plot/mesh.h"
#include "plot/plot_model.h"
#include "plot/thread_pool.h"
#include "record/avi_recorder.h"
#include "render/scene.h"
#include "tests/support/command_line.h"
#include "tests/support/own_settings.h"
#include "tests/support/recording_prompts.h"
#include "ui/about_dialog.h"
#include "ui/compression_dialog.h"
#include "ui/drawing_dialog.h"
#include "ui/graph_dialog.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/mesh_options_dialog.h"
#include "ui/messages.h"
#include "ui/plot_view.h"
#include "ui/video_dialog.h"
#include "ui/window_actions.h"

using namespace zrt;

namespace {

// A text of the window and the contexts its translation may be found in, the class that shows it
// first and the classes it derives from after.
struct SourceText {
    QStringList contexts;
    QString text;
};

// One character in these ranges is enough: U+3000 to U+30FF holds the ideographic space,
// punctuation and kana, U+4E00 to U+9FFF the kanji, U+FF00 to U+FFEF the full-width and half-width
// forms. So a full-width bracket left behind in an English text counts as Japanese too.
bool hasJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(japanese);
}

// Walks from the object's own class up to QObject, whose superClass() is null. The names come with
// their namespaces, as Qt spells translation contexts, so a text that a base class passes to its
// tr() is still found under that base.
QStringList contextsOf(const QObject& object) {
    QStringList contexts;
    for (const QMetaObject* meta = object.metaObject(); meta; meta = meta->superClass())
        contexts << QString::fromLatin1(meta->className());
    return contexts;
}

// The caption, labels and buttons of a dialog, as made in the language installed now.
QList<SourceText> dialogTexts(QDialog& dialog) {
    // The caption goes in even when it is empty, unlike the labels below, so each dialog adds at
    // least one text.
    QList<SourceText> texts{{contextsOf(dialog), dialog.windowTitle()}};
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) texts.append({contextsOf(dialog), label->text()});
    }
    // The standard buttons of a button box are Qt's, in Qt's own translations.
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // A button box is the direct parent of its buttons, so looking one level up is enough. A
        // button added to the box by hand is left out in the same way.
        if (!qobject_cast<QDialogButtonBox*>(button->parent()))
            texts.append({contextsOf(dialog), button->text()});
    }
    return texts;
}

// Makes the dialogs afresh on each call, because they take their texts from whichever language is
// installed while they are built. The order of the result is fixed, so lists from two calls can be
// compared entry by entry.
QList<SourceText> allDialogTexts() {
    // Declared before the dialogs made from them, so that they are destroyed after those.
    Graph graph;
    PlotModel model;
    GraphDialog graphDialog(graph);
    DrawingDialog drawingDialog(model);
    AboutDialog about;
    CompressionDialog compression;
    VideoDialog video;
    MeshOptionsDialog mesh;
    QList<SourceText> texts;
    // The list's type has to be spelled out: from pointers to different dialog classes the
    // compiler cannot deduce a common element type.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&graphDialog, &drawingDialog, &about})
        texts += dialogTexts(*dialog);
    texts += dialogTexts(compression);
    texts += dialogTexts(video);
    texts += dialogTexts(mesh);
    return texts;
}

// The texts of the action table and the messages of the layers below the window.
QList<SourceText> tableAndMessageTexts() {
    QList<SourceText> texts;
    const QStringList actions{QString::fromLatin1(kWindowActionsContext)};
    for (const WindowAction& row : windowActions()) {
        // A row may leave columns null, and those give no text; a full row gives four.
        for (const char* text : {row.menu, row.text, row.statusTip, row.toolTip}) {
            if (text) texts.append({actions, QString::fromUtf8(text)});
        }
    }
    const QStringList messages{QString::fromLatin1(kMessageContext)};
    for (const char* text : messageSourceTexts()) texts.append({messages, QString::fromUtf8(text)});
    texts.append({messages, QString::fromUtf8(partFaultPattern())});
    texts.append({messages, QString::fromUtf8(graphFaultPattern())});
    for (const char* text : partNameSourceTexts())
        texts.append({messages, QString::fromUtf8(text)});
    for (const char* text : reasonSourceTexts()) texts.append({messages, QString::fromUtf8(text)});
    for (const char* text : unreadReasonSourceTexts())
        texts.append({messages, QString::fromUtf8(text)});
    // An empty hint has nothing to translate. It cannot simply be dropped from the list, because
    // hintListIsWhatHintPatternReturns() reads the list by kind.
    for (const char* text : hintSourceTexts())
        if (*text) texts.append({messages, QString::fromUtf8(text)});
    return texts;
}

// Turns the inside of a C literal, as spelled in a source file, into the text the program holds: a
// backslash and n become a line feed, a backslash and t a tab, and another escaped character
// stands for itself, as a quote or a backslash does. Numeric escapes are not decoded, so a literal
// using them would not match its translation.
QString cString(const QString& escaped) {
    QString text;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        // A backslash that ends the text is kept as it is, which also keeps the read of the next
        // character in range.
        if (escaped[i] != '\\' || i + 1 == escaped.size()) {
            text += escaped[i];
            continue;
        }
        // Stepping over the escaped character here matters for a doubled backslash: two
        // backslashes and an n give one backslash and an n, not a line feed.
        const QChar next = escaped[++i];
        text += next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next;
    }
    return text;
}

// Makes "graph_dialog" into "GraphDialog". Only first letters change, so a file whose class has
// further capitals inside a word would get a context that no translation has.
QString camelCase(const QString& stem) {
    QString name;
    for (const QString& word : stem.split('_')) name += word.left(1).toUpper() + word.mid(1);
    return name;
}

// Joins neighbouring literals as the compiler does: "ab" "cd" gives abcd. The pattern steps over
// escaped characters, so an escaped quote does not end a piece, and each piece is decoded before
// it is joined.
QString joinedLiterals(const QString& literals) {
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QString text;
    for (auto part = piece.globalMatch(literals); part.hasNext();)
        text += cString(part.next().captured(1));
    return text;
}

// Every literal the sources of the window hand to tr(), Class::tr(), QT_TRANSLATE_NOOP or
// QCoreApplication::translate, in its context: tr() of a file speaks for the class the file is
// named after.
QList<SourceText> translatedLiteralsOfTheWindow() {
    // One or more literals with only white space between them, as one capture. The inner groups do
    // not capture, so the literals are group 2 in both patterns below, after the class or the
    // context in group 1.
    static const QString literals = QStringLiteral(R"re(((?:"(?:[^"\\]|\\.)*"\s*)+))re");
    // The word boundary keeps out longer names that end in "tr", and the comma or bracket at the
    // end makes sure the literals are the whole argument. A tr() of a variable is not matched.
    static const QRegularExpression tr(QStringLiteral(R"re(\b(?:(\w+)::)?tr\(\s*)re") + literals +
                                       QStringLiteral("[,)]"));
    // Here the context is the first argument and is used as written, namespace included, while
    // tr() only implies it. The closing bracket has to follow the literals directly.
    static const QRegularExpression inContext(
        QStringLiteral(
            R"re(\b(?:QT_TRANSLATE_NOOP|QCoreApplication::translate)\(\s*"([\w:]+)"\s*,\s*)re") +
        literals + QStringLiteral("\\)"));
    QList<SourceText> texts;
    QStringList sources;
    // Only the .cpp files directly in these two folders are read; headers and subfolders are not
    // searched.
    for (const char* folder : {"/ui", "/document"}) {
        QDirIterator files(QStringLiteral(ZRT_SOURCE_DIR) + QString::fromUtf8(folder), {"*.cpp"},
                           QDir::Files);
        while (files.hasNext()) sources << files.next();
    }
    for (const QString& path : sources) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        const QString ownClass = camelCase(QFileInfo(file.fileName()).completeBaseName());
        for (auto match = tr.globalMatch(source); match.hasNext();) {
            const auto found = match.next();
            // A class named in front of tr() wins over the file's: Other::tr("Open") in
            // main_window.cpp is looked up in zrt::Other, a bare tr("Open") there in
            // zrt::MainWindow.
            const QString name = found.captured(1).isEmpty() ? ownClass : found.captured(1);
            texts.append({{QStringLiteral("zrt::") + name}, joinedLiterals(found.captured(2))});
        }
        for (auto match = inContext.globalMatch(source); match.hasNext();) {
            const auto found = match.next();
            texts.append({{found.captured(1)}, joinedLiterals(found.captured(2))});
        }
    }
    return texts;
}

// The texts whose source is English and whose Japanese form is that English unchanged: the
// window's texts that were English before it spoke two languages, and the names of the axes and
// of an implicit graph's function.
const char* const kEnglishInJapanese[] = {
    "Setting[Graph1]",
    "Setting[Graph2]",
    "Setting[Project]",
    "Show Graph2",
    "Setting [All]",
    "About ZRT",
    "ZRT Version 1.3",
    "Parametric surfaces in 3-D",
    "OK",
    "Cancel",
    "Video Compression",
    "Compressor:",
    "Compression Quality:",
    "X =",
    "Y =",
    "Z =",
    "u =",
    "v =",
    "R: ",
    "G: ",
    "B: ",
    "File Cannot be opened!",
    "not ZRT file format...",
    "AVI ERR",
    "MAKEDIB ERROR!",
    "WritingERR",
    "ChoosePixelFormat failed",
    "All(*.*)or(*.ZRT)",
    "ZRT file (*.ZRT)",
    "DXF-format file (*.DXF)",
    "AVI-format file (*.AVI)",
    "frame %1 of %2",
    "(Graph 1)",
    "(Graph 2)",
    "&File",
    "Save As...",
    "Save file",
    "Open...\tCtrl+O",
    "Open file",
    "&Play\tCtrl+P",
    "Copy to Clipboard...",
    "copy",
    "DXF output..",
    "dxf-form output",
    "AVI output...",
    "E&xit",
    "Quit the application; prompts to save documents",
    "Exit",
    "&Camera",
    "up (U)",
    "up",
    "down (D)",
    "down",
    "left (L)",
    "left",
    "right (R)",
    "right",
    "far (F)",
    "far",
    "near (N)",
    "near",
    "big (B)",
    "big",
    "small (S)",
    "small",
    "Reset(space)",
    "std",
    "&Set",
    "&Setting [All]\tCtrl+S",
    "Setting",
    "Setting[Graph&1] ",
    "Setting-Graph1",
    "Setting[Graph&2]",
    "Setting-Graph2",
    "Setting-Project",
    "Show Graph2",
    "&View",
    "&Toolbar",
    "Show or hide the toolbar",
    "Toggle ToolBar",
    "&Help",
    "&About ZRT...",
    "Display program information, version number and copyright",
    "About",
    "X",
    "Y",
    "Z",
    "F",
};

// The comparison is exact, so mnemonics, tabs and trailing blanks count: "Setting[Graph&1] " is
// kept with its last blank, and without it would not be recognised.
bool keptEnglishInJapanese(const QString& text) {
    for (const char* kept : kEnglishInJapanese)
        if (text == QString::fromUtf8(kept)) return true;
    return false;
}

// A fault in one text of a graph and the line that reports it, without the graph's own name, which
// the test puts in front.
struct FaultCase {
    const char* name;
    int part;
    std::size_t position;  // from 0, as the diagnostic holds it
    ExprReason reason;
    const char* japanese;
    const char* english;
};

// The lines count characters from 1 and the diagnostic from 0, so position 2 reads "at 3" and
// position 1 reads "at 2".
const FaultCase kFaultCases[] = {
    {"unknown name in Z", kPartZ, 2, ExprReason::UnknownName, "Z の 3 文字目: 不明な名前",
     "Z, at 3: unknown name"},
    {"X without operand", kPartX, 1, ExprReason::MissingOperands,
     "X の 2 文字目: 演算子の被演算子がありません", "X, at 2: operator without operands"},
    {"green of two values", kPartGreen, 2, ExprReason::ExtraValues,
     "緑 の 3 文字目: 値が二つ以上あります", "green, at 3: more than one value"},
    {"blue in kanji", kPartBlue, 2, ExprReason::UnknownCharacter, "青 の 3 文字目: 不明な文字",
     "blue, at 3: unknown character"},
};

// Asks the given translator directly instead of the application, so the English and the Japanese
// file can both be checked whatever language is installed. The first context that knows the text
// wins; an empty result means that none does.
QString translationOf(const QTranslator& translator, const SourceText& source) {
    const QByteArray text = source.text.toUtf8();
    for (const QString& context : source.contexts) {
        const QString found = translator.translate(context.toLatin1().constData(), text);
        if (!found.isEmpty()) return found;
    }
    return QString();
}

// Every text the main window shows in its menus, items and tips.
QStringList windowTexts(MainWindow& window) {
    // The order follows the menus from left to right and top to bottom, so the lists taken before
    // and after a change of language can be compared whole.
    QStringList texts;
    // A std::function held in a named variable, captured by reference, because a lambda has no
    // name by which to call itself for the submenus.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        texts << menu->title();
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            texts << item->text() << item->statusTip() << item->toolTip();
            if (item->menu()) walk(item->menu());
        }
    };
    // Relies on each entry of the menu bar having a menu: walk() uses the pointer without a test.
    for (QAction* popup : window.menuBar()->actions()) walk(popup->menu());
    return texts;
}

// The texts of the string constants named k...Message, k...Question, k...Caption or k...Text in
// the sources of a folder: what that layer hands to the user.
QSet<QString> messageConstantsIn(const char* folder) {
    // Takes a constant only if its whole initialiser is literals up to the semicolon and its name
    // has one of the four endings. A message constant named otherwise escapes
    // messageListHoldsEveryMessageConstant().
    static const QRegularExpression constant(QStringLiteral(
        R"re(constexpr\s+const\s+char\s*\*\s*k\w*(?:Message|Question|Caption|Text)\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);)re"));
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QSet<QString> found;
    // Unlike the search for tr(), this one reads headers as well and goes down into subfolders.
    QDirIterator files(QStringLiteral(ZRT_SOURCE_DIR "/") + QString::fromLatin1(folder),
                       {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = constant.globalMatch(source); match.hasNext();) {
            QString text;
            for (auto part = piece.globalMatch(match.next().captured(1)); part.hasNext();)
                text += cString(part.next().captured(1));
            found.insert(text);
        }
    }
    return found;
}

struct LanguageCase {
    const char* name;
    std::optional<Language> commandLine;
    const char* stored;    // nullptr: nothing kept
    const char* language;  // the environment's LANGUAGE
    Language chosen;
};

// The rows fix the order of precedence: the command line, then the kept choice, then LANGUAGE,
// then Japanese. A code that is not one of the two languages is passed over: with "fr" kept and
// "en" in the environment the result is English, and "de" alone ends at Japanese.
const LanguageCase kLanguageCases[] = {
    {"nothing", std::nullopt, nullptr, "", Language::Japanese},
    {"environment en", std::nullopt, nullptr, "en_GB:en", Language::English},
    {"environment ja", std::nullopt, nullptr, "ja", Language::Japanese},
    {"environment de", std::nullopt, nullptr, "de", Language::Japanese},
    {"kept over environment", std::nullopt, "ja", "en", Language::Japanese},
    {"kept en", std::nullopt, "en", "", Language::English},
    {"kept unknown", std::nullopt, "fr", "en", Language::English},
    {"command line over kept", Language::Japanese, "en", "en", Language::Japanese},
    {"command line en", Language::English, "ja", "ja", Language::English},
};

struct OptionCase {
    const char* name;
    QStringList words;  // after the program's name
    std::optional<Language> language;
    // The words that remain, again without the program's name, which the test puts back in front.
    QStringList left;
};

// The option goes together with its code even when the code is unknown, so "fr" is never taken for
// a file name, and a last "--lang" with nothing after it goes as well. "--language" is a different
// switch and stays.
const OptionCase kOptionCases[] = {
    {"none", {"torus.zrt"}, std::nullopt, {"torus.zrt"}},
    {"before the file", {"--lang", "en", "torus.zrt"}, Language::English, {"torus.zrt"}},
    {"after the file", {"torus.zrt", "--lang", "ja"}, Language::Japanese, {"torus.zrt"}},
    {"joined", {"--lang=en", "torus.zrt"}, Language::English, {"torus.zrt"}},
    {"unknown code", {"--lang", "fr", "torus.zrt"}, std::nullopt, {"torus.zrt"}},
    {"no code", {"torus.zrt", "--lang"}, std::nullopt, {"torus.zrt"}},
    {"last wins", {"--lang=ja", "--lang", "en"}, Language::English, {}},
    {"other switches stay", {"--language", "-x"}, std::nullopt, {"--language", "-x"}},
};

}  // namespace

// Qt Test runs initTestCase() once, then the slots in the order they are declared, with cleanup()
// after each slot and each data row. The checks of the translation files work on the texts
// gathered at the start; the others install a language and build dialogs or windows in it.
class TranslationsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(m_settingsDir.isValid());
        // Has to come before the first QSettings object, since a changed path does not reach
        // objects that already exist.
        useOwnSettings(m_settingsDir.path());
        // A QSettings made without arguments derives its file from these two names, and the tests
        // read and write the kept language through such objects.
        QCoreApplication::setOrganizationName(kCompanyKey);
        QCoreApplication::setApplicationName("ZRT");
        // Loaded but never installed: these two serve only for lookups by translationOf() and
        // leave the texts of the dialogs alone.
        QVERIFY(m_english.load(translationsPath(Language::English)));
        QVERIFY(m_japanese.load(translationsPath(Language::Japanese)));
        // Before any translations are installed: the texts as the sources spell them.
        m_sourceTexts = tableAndMessageTexts() + allDialogTexts() + translatedLiteralsOfTheWindow();
        for (const SourceText& text : allDialogTexts()) m_untranslatedDialogTexts << text.text;
    }

    // Guards the collectors. If a pattern or a walk stopped finding texts, the loops over
    // m_sourceTexts would have less to check and still pass, so samples from the different sources
    // must be present.
    void sourceTextsAreCollected() {
        QStringList texts;
        for (const SourceText& source : m_sourceTexts) texts << source.text;
        for (const char* sample :
             {"分割数", "Setting[Graph2の表示/非表示]", "Compressor:", "Cancel", kAviQuestion})
            QVERIFY2(texts.contains(QString::fromUtf8(sample)), sample);
        for (const char* sample : {"No recent files", "Recent Files", "(Graph 1)", "frame %1 of %2",
                                   "unknown name", "%1, at %2: %3", "green"})
            QVERIFY2(texts.contains(QString::fromUtf8(sample)), sample);
    }

    // The lists of the fault line repeat what describe() and graphPartName() return.
    void reasonListIsWhatDescribeReturns() {
        const auto reasons = reasonSourceTexts();
        // Takes ExtraValues as the last reason. The list has one entry more than there are
        // reasons: the loop runs on to the value just past ExtraValues, for which describe() has
        // to return the list's last text.
        const int known = int(ExprReason::ExtraValues) + 1;
        QCOMPARE(qsizetype(reasons.size()), qsizetype(known + 1));
        for (int r = 0; r <= known; ++r)
            QCOMPARE(QString::fromUtf8(reasons[r]),
                     QString::fromUtf8(describe(static_cast<ExprReason>(r))));
    }

    void unreadReasonListIsWhatDescribeReturns() {
        const auto reasons = unreadReasonSourceTexts();
        // Checked before the loop, because a failing QCOMPARE leaves the function. No extra entry
        // is expected here, unlike in the list of expression reasons.
        QCOMPARE(qsizetype(reasons.size()), qsizetype(int(UnreadReason::TooLong) + 1));
        for (int r = 0; r < int(reasons.size()); ++r)
            QCOMPARE(QString::fromUtf8(reasons[r]),
                     QString::fromUtf8(describe(static_cast<UnreadReason>(r))));
    }

    void hintListIsWhatHintPatternReturns() {
        const auto hints = hintSourceTexts();
        QCOMPARE(qsizetype(hints.size()), qsizetype(int(ExprHintKind::TwoValues) + 1));
        for (int kind = 0; kind < int(hints.size()); ++kind)
            QCOMPARE(QString::fromUtf8(hints[kind]),
                     QString::fromUtf8(hintPattern(static_cast<ExprHintKind>(kind))));
    }

    void partNameListIsWhatGraphPartNameReturns() {
        const auto names = partNameSourceTexts();
        QCOMPARE(qsizetype(names.size()), qsizetype(kGraphTexts));
        for (int part = 0; part < kGraphTexts; ++part)
            QCOMPARE(QString::fromUtf8(names[part]), QString::fromUtf8(graphPartName(part)));
    }

    // Keeps the exceptions honest in both directions: an entry the program no longer shows fails,
    // and so does one with Japanese in it, which needs no exception.
    void textsKeptEnglishInJapaneseAreTextsOfTheWindow() {
        QStringList texts;
        for (const SourceText& source : m_sourceTexts) texts << source.text;
        for (const char* kept : kEnglishInJapanese) {
            QVERIFY2(texts.contains(QString::fromUtf8(kept)), kept);
            QVERIFY2(!hasJapanese(QString::fromUtf8(kept)), kept);
        }
    }

    // Undoes what a test may have left, whether it passed or not: the installed language, the kept
    // choice and the environment. The rows of languageIsChosenInOrder() depend on it, as a row
    // with nothing kept finds the key absent only because the row before was cleared.
    void cleanup() {
        applyLanguage(Language::Japanese);
        QSettings().remove(kLanguageKey);
        qunsetenv("LANGUAGE");
    }

    // cleanup() removes the language key from whatever store QSettings opens, so that store has to
    // lie in the temporary folder.
    void languageStoreIsTheTestsOwn() {
        QVERIFY2(QSettings().fileName().startsWith(m_settingsDir.path()),
                 qPrintable(QSettings().fileName()));
    }

    // The message list repeats each constant's text exactly, or its translation is never found.
    void messageListHoldsEveryMessageConstant() {
        QSet<QString> constants;
        for (const char* folder : {"expr", "plot", "io", "record", "render", "document", "ui"})
            constants += messageConstantsIn(folder);
        // Proves that the search itself works: these constants are known to exist, so a pattern or
        // folder that no longer finds them fails here instead of leaving an empty set that would
        // pass below.
        const char* const known[] = {kMeshOutOfMemoryMessage,
                                     kExportExpressionErrorMessage,
                                     kFileCannotBeOpenedMessage,
                                     kNotZrtFileMessage,
                                     kAviErrorCaption,
                                     kMakeDibErrorMessage,
                                     kWritingErrorMessage,
                                     kAviFailedMessage,
                                     kExpressionErrorText,
                                     kChoosePixelFormatFailedMessage,
                                     kAviQuestion};
        for (const char* text : known) QVERIFY2(constants.contains(QString::fromUtf8(text)), text);
        QSet<QString> listed;
        for (const char* text : messageSourceTexts()) listed.insert(QString::fromUtf8(text));
        // Checked one way only: the list may also hold texts that are not such constants.
        for (const QString& text : constants) QVERIFY2(listed.contains(text), qPrintable(text));
    }

    // English source texts need an entry in the English file too; one that is absent comes back
    // empty and fails.
    void everyTextHasAnEnglishForm() {
        for (const SourceText& source : m_sourceTexts) {
            const QString english = translationOf(m_english, source);
            QVERIFY2(!english.isEmpty(), qPrintable(source.text));
            QVERIFY2(!hasJapanese(english), qPrintable(english));
        }
    }

    // The Japanese texts are the program's own, byte for byte, and so are the English texts
    // kept; every other English text has a Japanese form of its own.
    void everyTextHasItsOwnJapaneseForm() {
        for (const SourceText& source : m_sourceTexts) {
            const QString japanese = translationOf(m_japanese, source);
            if (hasJapanese(source.text) || keptEnglishInJapanese(source.text)) {
                // Even an unchanged text has to be written out in the Japanese file, because a
                // missing entry comes back empty and differs from the source.
                QCOMPARE(japanese, source.text);
            } else {
                QVERIFY2(!japanese.isEmpty(), qPrintable(source.text));
                QVERIFY2(japanese != source.text, qPrintable(source.text));
            }
        }
    }

    void faultLineIsComposedInTheLanguage_data() {
        QTest::addColumn<int>("index");
        // A row carries only the index, so the struct of the case need not be made known to Qt's
        // type system for test data.
        for (int i = 0; i < int(std::size(kFaultCases)); ++i)
            QTest::newRow(kFaultCases[i].name) << i;
    }

    void faultLineIsComposedInTheLanguage() {
        QFETCH(int, index);
        const FaultCase& c = kFaultCases[index];
        const ExprDiagnostic where{kExprOk, c.position, c.reason};
        QVERIFY(applyLanguage(Language::Japanese));
        QCOMPARE(translatedPartFault(c.part, where), QString::fromUtf8(c.japanese));
        // Graphs count from 0 in the code and from 1 in what is shown, so graph 1 is named as 2.
        QCOMPARE(translatedGraphFault(1, c.part, where),
                 QStringLiteral("グラフ 2 の ") + QString::fromUtf8(c.japanese));
        QVERIFY(applyLanguage(Language::English));
        QCOMPARE(translatedPartFault(c.part, where), QString::fromUtf8(c.english));
        // The pictures' own line, which the window shows translated.
        GraphFault fault;
        fault.part = c.part;
        fault.where = where;
        // Compared while English is installed: the translated line has to be word for word the one
        // that describeGraphFault() composes without translations.
        QCOMPARE(translatedGraphFault(1, c.part, where),
                 QString::fromStdString(describeGraphFault(1, fault)));
    }

    void dialogsShowNoJapaneseInEnglish() {
        QVERIFY(applyLanguage(Language::English));
        for (const SourceText& text : allDialogTexts())
            QVERIFY2(!hasJapanese(text.text), qPrintable(text.text));
    }

    void dialogsInJapaneseAreAsWithoutTranslations() {
        QVERIFY(applyLanguage(Language::English));
        // The detour through English makes this a real switch back, so anything English left
        // installed would show in the dialogs.
        QVERIFY(applyLanguage(Language::Japanese));
        QStringList japanese;
        for (const SourceText& text : allDialogTexts()) japanese << text.text;
        QCOMPARE(japanese, m_untranslatedDialogTexts);
    }

    void messagesAreTranslatedWhereShown() {
        QVERIFY(applyLanguage(Language::English));
        QCOMPARE(translatedMessage(kExpressionErrorText),
                 QString("The expressions contain an error"));
        // A text that is not in the message list has to pass through unchanged.
        QCOMPARE(translatedMessage("ZRT has made this up already"),
                 QString("ZRT has made this up already"));
        for (const char* text : messageSourceTexts())
            QVERIFY2(!hasJapanese(translatedMessage(text)), text);
    }

    void languageIsChosenInOrder_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kLanguageCases)); ++i)
            QTest::newRow(kLanguageCases[i].name) << i;
    }

    void languageIsChosenInOrder() {
        QFETCH(int, index);
        const LanguageCase& c = kLanguageCases[index];
        // A null pointer leaves the key absent, which is a different case from a kept code that is
        // unknown.
        if (c.stored) QSettings().setValue(kLanguageKey, c.stored);
        qputenv("LANGUAGE", c.language);
        QCOMPARE(chosenLanguage(c.commandLine), c.chosen);
    }

    void languageOptionLeavesTheRest_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kOptionCases)); ++i)
            QTest::newRow(kOptionCases[i].name) << i;
    }

    void languageOptionLeavesTheRest() {
        QFETCH(int, index);
        const OptionCase& c = kOptionCases[index];
        std::vector<std::string> words;
        for (const QString& word : c.words) words.push_back(word.toStdString());
        CommandLine line(words);
        // A copy of the pointers without the null that ends argv. The strings still belong to
        // line, which therefore has to outlive the vector.
        std::vector<char*> arguments(line.argv(), line.argv() + line.argc());
        QCOMPARE(takeLanguageOption(arguments), c.language);
        QStringList left;
        for (char* argument : arguments) left << QString::fromLocal8Bit(argument);
        QCOMPARE(left, QStringList{"zrt"} + c.left);
    }

    // "zrt --lang en FILE" reads the file, in English.
    void applicationTakesTheLanguageOffTheCommandLine() {
        RecordingPrompts prompts;
        CommandLine line({"--lang", "en", examplePath("torus.zrt")});
        Application app(line.argc(), line.argv(), &prompts);
        QVERIFY(app.start());
        QCOMPARE(currentLanguage(), Language::English);
        PlotModel read;
        // Reads the same file a second time, on its own, to have something to compare the window's
        // model with. The prompts are shared with the application, so the check below covers
        // messages from either reading.
        QCOMPARE(readSettingsFile(read, examplePath("torus.zrt").c_str(), prompts),
                 ReadResult::Read);
        QVERIFY(prompts.messages.empty());
        QCOMPARE(std::string(app.mainWindow()->view()->model().graphs[0].text(kPartZ)),
                 std::string(read.graphs[0].text(kPartZ)));
        // A language given on the command line holds for that run only and is not kept.
        QVERIFY(QSettings().value(kLanguageKey).isNull());
    }

    // The Language submenu switches the open window and keeps the choice.
    void languageMenuSwitchesTheWindow() {
        RecordingPrompts prompts;
        CommandLine line({});
        ThreadPool pool(machineThreadCount());
        MainWindow window(prompts, pool, line.argc(), line.argv());
        const QStringList japanese = windowTexts(window);
        auto* english = window.findChild<QAction*>("actionLanguage_en");
        auto* ownLanguage = window.findChild<QAction*>("actionLanguage_ja");
        QVERIFY(english && ownLanguage);
        QVERIFY(ownLanguage->isChecked());

        english->trigger();
        // Qt announces a new translator to the widgets through events, so the check is repeated
        // while events are processed until the old text is gone.
        QTRY_VERIFY(!windowTexts(window).contains("Setting[Graph2の表示/非表示]"));
        QCOMPARE(QSettings().value(kLanguageKey).toString(), QString("en"));
        QVERIFY(english->isChecked() && !ownLanguage->isChecked());
        for (const QString& text : windowTexts(window)) {
            // The submenu names Japanese in Japanese, whatever language the window is in.
            if (text != QString::fromUtf8("日本語")) QVERIFY2(!hasJapanese(text), qPrintable(text));
        }
        auto* show = window.findChild<QAction*>("actionShowGraph2");
        QCOMPARE(show->text(), QString("Settings [Show/Hide Graph 2]"));

        ownLanguage->trigger();
        // Switching back has to restore the whole list, in the same order and with nothing left in
        // English.
        QTRY_COMPARE(windowTexts(window), japanese);
        QCOMPARE(QSettings().value(kLanguageKey).toString(), QString("ja"));
    }

  private:
    // Deleted together with the test object, and the kept settings with it.
    QTemporaryDir m_settingsDir;
    QTranslator m_english;
    QTranslator m_japanese;
    QList<SourceText> m_sourceTexts;
    QStringList m_untranslatedDialogTexts;
};

// The dialogs and windows need an application object, which this main function makes before the
// first slot runs.
QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
