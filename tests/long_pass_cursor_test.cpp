/*
 * Checks, through Qt's application-wide override cursor, what a LongPassCursor does to the pointer
 * while a pass runs and after it. A block stands for the pass: the object is made with a time in
 * milliseconds, stillRunning() is called inside, and the closing brace ends it. overrideShape() is
 * read on both sides of that brace.
 */
#include "ui/long_pass_cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <optional>

#include "tests/support/qt_environment.h"

using namespace zrt;

namespace {

const auto* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment<QGuiApplication>);

// The shape of the cursor the application shows over its windows, none when it sets none.
std::optional<Qt::CursorShape> overrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (!cursor) return std::nullopt;
    return cursor->shape();
}

TEST(LongPassCursor, ShowsTheWaitCursorOnlyOnceThePassHasRunLongAndTakesItAwayAtItsEnd) {
    struct Case {
        const char* name;
        int afterMilliseconds;
        std::optional<Qt::CursorShape> during;
    };
    const Case cases[] = {
        {"a pass within its time", 60000, std::nullopt},
        {"a pass that has run its time", 0, Qt::WaitCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Nothing sleeps here: 60000 ms is far more than three calls take, while 0 ms has run
            // out by the first.
            LongPassCursor cursor(c.afterMilliseconds);
            for (int row = 0; row < 3; ++row) cursor.stillRunning();
            EXPECT_EQ(overrideShape(), c.during);
        }
        EXPECT_EQ(overrideShape(), std::nullopt);
    }
}

TEST(LongPassCursor, LeavesACursorSetBeforeThePass) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    {
        LongPassCursor cursor(0);
        cursor.stillRunning();
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(overrideShape(), Qt::PointingHandCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(overrideShape(), std::nullopt);
}

}  // namespace
