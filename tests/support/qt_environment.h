#pragma once
// An application object for the whole test program, on the offscreen platform unless the run
// names another: QPainter's fonts and Qt's widgets need one, a display does not.

#include <gtest/gtest.h>

#include <QtGlobal>
#include <memory>

namespace zrt {

template <class Application>
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "zrt-test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<Application>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

  private:
    std::unique_ptr<Application> m_app;
};

}  // namespace zrt
