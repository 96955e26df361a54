#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace maruclock::test {

// One Qt application object (QCoreApplication, QGuiApplication or QApplication)
// for all tests of a program, made before the first and gone after the last, so
// it never outlives Qt's own static objects. Register it with
// ::testing::AddGlobalTestEnvironment.
template <typename Application>
class QtApplicationEnvironment : public ::testing::Environment {
public:
    explicit QtApplicationEnvironment(std::string name) : m_Name(std::move(name)), m_Argv{m_Name.data(), nullptr} {}

    void SetUp() override { m_App = std::make_unique<Application>(m_Argc, m_Argv); }
    void TearDown() override { m_App.reset(); }

private:
    std::string m_Name;
    int m_Argc = 1;
    char* m_Argv[2];
    std::unique_ptr<Application> m_App;
};

} // namespace maruclock::test
