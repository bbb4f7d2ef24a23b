// The GUI log appender and its message model: rows by level mask and filter list, pause,
// selection times, the messages kept before a log window exists, and the appender on a
// running logger.
#include "CaptureAppender.h"
#include "QtPrint.h"

#include "vek/LogLevel.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/AppenderGui.h"

#include <gtest/gtest.h>

using vek::LogMessage;
using vek::ModelLogMessageGui;

namespace {

LogMessage* message(unsigned int level, const QString& text) {
    auto* m = new vek::LogMessageString(text);
    m->setLogLevel(level);
    return m;
}

QStringList rows(const ModelLogMessageGui& model) {
    QStringList out;
    for (int i = 0; i < model.countFiltered(); ++i) out << model.at(i)->toString();
    return out;
}

}  // namespace

TEST(ModelLogMessageGuiTest, RowsFollowTheMaskAndPause) {
    ModelLogMessageGui model;
    EXPECT_EQ(model.getLogLevelMask(), 0xBDEu);
    model.append(message(vek::LOG_INFO, QStringLiteral("info 1")));
    model.append(message(vek::LOG_DEBUG, QStringLiteral("debug 1")));  // not in the mask
    model.append(message(vek::LOG_ERROR, QStringLiteral("error 1")));
    EXPECT_EQ(rows(model), (QStringList{"info 1", "error 1"}));

    model.setLogLevelMask(vek::LOG_DEBUG | vek::LOG_ERROR);
    EXPECT_EQ(rows(model), (QStringList{"debug 1", "error 1"}));

    model.setPause(true);
    model.append(message(vek::LOG_ERROR, QStringLiteral("error 2")));
    model.append(message(vek::LOG_INFO, QStringLiteral("info 2")));
    EXPECT_EQ(rows(model), (QStringList{"debug 1", "error 1"}));
    model.setPause(false);
    EXPECT_EQ(rows(model), (QStringList{"debug 1", "error 1", "error 2"}));

    model.clear();
    EXPECT_EQ(model.countFiltered(), 0);
    EXPECT_EQ(model.at(0), nullptr);  // out of range without rows
}

TEST(ModelLogMessageGuiTest, SelectionAndTimeBetweenRows) {
    ModelLogMessageGui model;
    for (int i = 0; i < 7; ++i) {
        model.append(message(vek::LOG_INFO, QStringLiteral("row %1").arg(i)));
        vek::xSleep(2);
    }
    const qint64 t2 = qint64(model.at(2)->getTimeStamp().getMicroseconds());
    const qint64 t5 = qint64(model.at(5)->getTimeStamp().getMicroseconds());
    EXPECT_EQ(model.selectRange(5, 2, true), t5 - t2);
    const std::vector<LogMessage*> sel = model.getSelected();
    ASSERT_EQ(sel.size(), 4u);
    EXPECT_EQ(sel.front()->toString(), QStringLiteral("row 2"));
    EXPECT_EQ(sel.back()->toString(), QStringLiteral("row 5"));

    // Measuring only keeps the selection.
    EXPECT_GE(model.selectRange(3, 4, false), 0);
    EXPECT_EQ(model.getSelected().size(), 4u);
    // A row out of range empties nothing without replace, and gives -1.
    EXPECT_EQ(model.selectRange(3, 70, false), -1);
    // Empty selection: -1 even for rows in range.
    EXPECT_EQ(model.selectRange(-1, -1, true), -1);
    EXPECT_TRUE(model.getSelected().empty());
    EXPECT_EQ(model.selectRange(3, 3, false), -1);

    // Out of range: the first row.
    EXPECT_EQ(model.at(99)->toString(), QStringLiteral("row 0"));
}

TEST(AppenderGuiTest, OneAppenderStoresCopiesOfWhatTheLoggerDelivers) {
    vek::Appender* appender = vek::createAppenderGui();
    ASSERT_NE(appender, nullptr);
    EXPECT_EQ(vek::createAppenderGui(), appender);
    EXPECT_TRUE(appender->isAppenderGUI());
    EXPECT_EQ(appender->name(), QStringLiteral("gui"));
    auto* gui = static_cast<vek::AppenderGui*>(appender);

    vektest::CaptureLogger log;
    vek::Logger::getLogger()->addAppender(appender);
    vek::logInfoF("first line $", 1);
    log.flush();
    // No log window yet: the messages wait outside the model.
    EXPECT_EQ(gui->model().countFiltered(), 0);
    vek::Logger::getLogger()->removeAppender(appender);
}

TEST(AppenderGuiTest, EarlyMessagesReachTheModelOnceAViewExists) {
    auto* gui = static_cast<vek::AppenderGui*>(vek::createAppenderGui());
    for (int i = 0; i < 130; ++i) {
        std::unique_ptr<LogMessage> m(message(vek::LOG_INFO, QStringLiteral("early %1").arg(i)));
        gui->append(m.get());  // the logger keeps its messages; the appender copies
    }
    EXPECT_EQ(gui->model().countFiltered(), 0);

    // A stand-in address for the row view: the model only keeps it.
    int viewStandIn = 0;
    gui->model().setView(reinterpret_cast<vek::RendererModelLogMessages*>(&viewStandIn));
    std::unique_ptr<LogMessage> late(message(vek::LOG_ERROR, QStringLiteral("late")));
    gui->append(late.get());
    const QStringList shown = rows(gui->model());
    ASSERT_EQ(shown.size(), 101);
    EXPECT_EQ(shown.first(), QStringLiteral("early 0"));
    EXPECT_EQ(shown.at(99), QStringLiteral("early 99"));
    EXPECT_EQ(shown.last(), QStringLiteral("late"));
    gui->model().setView(nullptr);
}
