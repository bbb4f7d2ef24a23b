// The control dialog: its Logger and QEvent tabs, what showControl writes and asks when the
// dialog ends with OK or Cancel, and the screenshots of its three tabs.
#include "CtlEnv.h"
#include "ModalBoxes.h"
#include "Screens.h"

#include "vek/Kernel.h"
#include "vek/Logger.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/PanelLogger.h"
#include "vek/plind/PanelQEvents.h"
#include "vek/plind/VekControl.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XDiaVekControl.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTypedComboBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using vektest::CtlEnv;

namespace {

// Looks only in the Logger panel, so a box with the same text on another tab is never returned.
// The result is null when no box carries the name, and callers check it before use.
vek::XCheckBox* levelBox(vek::XDiaVekControl* dialog, const QString& name) {
    for (vek::XCheckBox* box : dialog->panel_2_Logger->findChildren<vek::XCheckBox*>())
        if (box->text() == name) return box;
    return nullptr;
}

// Another language than the current one.
QString otherLanguage() {
    // Takes the first listed code that differs from the current one, so the result depends on
    // XTools::lang at the moment of the call. An empty string means that no other language is
    // listed. The callers construct a CtlEnv first, which sets the language path to the fixture
    // file.
    for (const QString& code : vek::XTools::get_ar_lang())
        if (code != vek::XTools::lang) return code;
    return QString();
}

// Clicks a button of the dialog by its text.
void click(QWidget* dialog, const QString& text) {
    // The cast gives null both when no widget is found and when the widget found is no button, so
    // one check covers both. A failed ASSERT leaves only this helper, and the caller runs on.
    auto* b = qobject_cast<QAbstractButton*>(vektest::findButton(dialog, text));
    ASSERT_NE(b, nullptr) << text.toStdString();
    b->click();
}

}  // namespace

TEST(PanelLogger, BoxesFollowTheMaskAndTheMaskFollowsTheBoxes) {
    // Each row gives the mask set before the dialog is built, the number of boxes then checked,
    // and the mask read back from those boxes. 0x404 is 0x400 + 0x4, so two boxes are checked and
    // the same mask comes back.
    const struct {
        unsigned mask;
        int checked;
        unsigned selected;
    } rows[] = {
        {0x1FFE, 12, 0x1FFE},  // all twelve
        {0x3, 1, 0x2},         // bit 0x1 is none of the twelve and is lost
        {0x404, 2, 0x404},
        {0x0, 0, 0x0},
    };
    CtlEnv env;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mask);
        vek::Logger::getLogger()->setLogLevelMask(row.mask);
        // Built anew for each row and only after the mask is set, because the boxes are expected
        // to show the mask that was current when the dialog was constructed.
        vek::XDiaVekControl dialog(nullptr);
        ASSERT_EQ(dialog.panel_2_Logger->levels.size(), 12u);
        int checked = 0;
        for (vek::XCheckBox* box : dialog.panel_2_Logger->findChildren<vek::XCheckBox*>())
            if (box->isChecked()) ++checked;
        EXPECT_EQ(checked, row.checked);
        EXPECT_EQ(dialog.selectedLogMask(), row.selected);
        // The third tab follows bit 0x400 alone: it is enabled for 0x1FFE and 0x404 and disabled
        // for 0x3 and 0x0, however many other boxes are checked.
        EXPECT_EQ(dialog.tabs->isTabEnabled(2), (row.mask & 0x400) != 0);
    }
    // The mask belongs to the logger and outlives the dialogs, so it is put back to the value that
    // CtlEnv takes by default.
    vek::Logger::getLogger()->setLogLevelMask(0x1FFE);
}

TEST(PanelLogger, TheEventBoxSwitchesTheQEventTabAtOnce) {
    CtlEnv env;
    // 0x1FFE without 0x400 is 0x1BFE: every box but QEVENT starts checked, so the first click
    // below can only switch it on.
    vek::Logger::getLogger()->setLogLevelMask(0x1FFE & ~0x400u);
    vek::XDiaVekControl dialog(nullptr);
    std::vector<bool> announced;
    // Records every announcement in order. The key check also fails the test if any other property
    // is announced while QEVENT is clicked.
    dialog.properties.listeners += [&announced](const vek::XVekProperty<QString>& p) {
        EXPECT_EQ(p.key, "QEVENT");
        announced.push_back(p.value.toBool());
    };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The Logger tab has to be the current one before the simulated click, since the page of
    // another tab is hidden and its boxes cannot be pressed.
    dialog.tabs->setCurrentIndex(1);
    vek::XCheckBox* qevent = levelBox(&dialog, "QEVENT");
    ASSERT_NE(qevent, nullptr);
    EXPECT_FALSE(dialog.tabs->isTabEnabled(2));
    // Six pixels from the left edge and halfway down aims at the check mark. The centre of a box
    // stretched by its layout could lie beyond its text, where a check box ignores the press.
    QTest::mouseClick(qevent, Qt::LeftButton, Qt::NoModifier, QPoint(6, qevent->height() / 2));
    EXPECT_TRUE(dialog.tabs->isTabEnabled(2));
    // 0x1BFE with 0x400 added gives 0x1FFE, read from the boxes while the dialog is still open.
    EXPECT_EQ(dialog.selectedLogMask(), 0x1FFEu);
    QTest::mouseClick(qevent, Qt::LeftButton, Qt::NoModifier, QPoint(6, qevent->height() / 2));
    EXPECT_FALSE(dialog.tabs->isTabEnabled(2));
    // One announcement for each click, carrying the new state: nothing is sent twice and nothing
    // is sent for merely opening the dialog.
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    vek::Logger::getLogger()->setLogLevelMask(0x1FFE);
}

TEST(PanelQEvents, ColumnsModesAndTheFilterItGives) {
    CtlEnv env;
    vek::PanelQEvents panel;
    panel.setup();
    // The rows are there after setup(), which is a separate call after construction. They run from
    // type 1 to type 1000 with gaps, so a row's index is not its type in general.
    ASSERT_EQ(panel.rows.size(), 167u);
    EXPECT_EQ(panel.rows.front()->type, 1);
    EXPECT_EQ(panel.rows.back()->type, 1000);
    EXPECT_EQ(panel.rows.front()->objectName(), "pan1");
    EXPECT_EQ(panel.mode, vek::PanelQEvents::WHITE_LIST);
    // Only the column of the active mode can be edited; the other is disabled but keeps its
    // checks.
    EXPECT_TRUE(panel.rows[0]->cbWhite->isEnabled());
    EXPECT_FALSE(panel.rows[0]->cbBlack->isEnabled());

    // One white box is checked before the mode changes. It is the marker that shows below whether
    // checkAll reaches into the inactive column.
    panel.rows[5]->cbWhite->setChecked(true);
    panel.comboBW->select(vek::PanelQEvents::BLACK_LIST);
    EXPECT_EQ(panel.mode, vek::PanelQEvents::BLACK_LIST);
    EXPECT_FALSE(panel.rows[0]->cbWhite->isEnabled());
    EXPECT_TRUE(panel.rows[0]->cbBlack->isEnabled());
    panel.checkAll(true);
    int white = 0;
    int black = 0;
    for (vek::PE* row : panel.rows) {
        white += row->cbWhite->isChecked() ? 1 : 0;
        black += row->cbBlack->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(white, 1);  // the white column is left as it was
    EXPECT_EQ(black, 167);

    // Output 0 while debugging is off, yet the active column's types.
    vek::XFilterQEvents off = panel.getFilter();
    EXPECT_EQ(off.debugOutput.load(), 0);
    EXPECT_FALSE(off.flagWhiteList.load());
    EXPECT_EQ(off.TypeQEvents.size(), 167u);
    panel.cbEnable->setChecked(true);
    // The output value is put together from the two boxes: 2 for the enable box, and 4 more for
    // the tree box, which gives the 6 expected next.
    EXPECT_EQ(panel.getFilter().debugOutput.load(), 2);
    panel.cbTree->setChecked(true);
    EXPECT_EQ(panel.getFilter().debugOutput.load(), 6);
    // Clears the active black column. The set must then be empty although a white box was checked
    // earlier, because getFilter takes its types from the active column only.
    panel.checkAll(false);
    EXPECT_TRUE(panel.getFilter().TypeQEvents.empty());
}

TEST(PanelQEvents, SetFilterAndAPressOnARow) {
    CtlEnv env;
    vek::PanelQEvents panel;
    panel.setup();
    vek::XFilterQEvents settings;
    // The panel starts in white list mode, so a black list filter makes setFilter change the mode
    // as well as the boxes. Output 2 stands for enabled without the tree, which is why cbTree must
    // stay unchecked.
    settings.flagWhiteList = false;
    settings.TypeQEvents = {2, 3};
    settings.debugOutput = 2;
    panel.setFilter(settings);
    EXPECT_EQ(panel.comboBW->currentText(), "Black List");
    EXPECT_EQ(panel.mode, vek::PanelQEvents::BLACK_LIST);
    EXPECT_TRUE(panel.cbEnable->isChecked());
    EXPECT_FALSE(panel.cbTree->isChecked());
    for (vek::PE* row : panel.rows) {
        // Compares each row with its own type, so a box checked too many fails as surely as one
        // missing, and the type is printed with the failure.
        EXPECT_EQ(row->cbBlack->isChecked(), row->type == 2 || row->type == 3) << row->type;
        EXPECT_FALSE(row->cbWhite->isChecked());
    }
    // The round trip: the types given to setFilter come back from getFilter unchanged.
    const vek::XFilterQEvents back = panel.getFilter();
    EXPECT_EQ(back.TypeQEvents, (std::unordered_set<int>{2, 3}));

    // A press anywhere on a row toggles its box of the active column.
    panel.resize(600, 400);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    vek::PE* row = panel.rows[1];  // type 2
    // The filter left type 2 checked, so the first press clears the box and the second sets it
    // again. The white box stays clear throughout, since the black list is the active mode.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(100, row->height() / 2));
    EXPECT_FALSE(row->cbBlack->isChecked());
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(100, row->height() / 2));
    EXPECT_TRUE(row->cbBlack->isChecked());
    EXPECT_FALSE(row->cbWhite->isChecked());
}

TEST(VekControl, OkWithoutChangesWritesMaskAndFilterAndAsksNothing) {
    CtlEnv env;
    // The root node gets the language already in use. Otherwise OK would see a difference between
    // the two and ask about a restart.
    env.gui.root->set_lang(vek::XTools::lang);
    vek::XFilterQEvents filter;
    filter.flagWhiteList = true;
    filter.TypeQEvents = {12};
    filter.debugOutput = 2;
    // The filter goes to the kernel's event filter, not to a node or to the dialog. Finding type
    // 12 in the node after OK therefore shows that showControl carried it through the QEvent tab.
    vek::KernelGUI::kernelGui().event_filter().set_what_you_see(filter);
    std::shared_ptr<vektest::ModalSeen> question;
    // Must be armed before showControl, which does not return until the dialog has ended. The
    // callback runs while the dialog is open and arms a second watcher before pressing OK, so that
    // a question opened by OK would be caught and answered with No.
    auto seen = vektest::endModalLater([&question](QWidget* dialog) {
        question = vektest::endModalLater(QStringLiteral("No"), QString(), 1500);
        click(dialog, "OK");
    });
    vek::VekControl::showControl(nullptr);
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(env.logger->getString("BitMask", ""), QString::number(0x1FFE));
    vek::XNode* stored = env.logger->query("QEventsDebug");
    ASSERT_NE(stored, nullptr);
    vek::XFilterQEvents read;
    // Reads the node through fromNode into a fresh filter, so writing and reading are checked
    // together.
    read.fromNode(stored);
    EXPECT_EQ(read.TypeQEvents, (std::unordered_set<int>{12}));
    EXPECT_TRUE(read.flagWhiteList.load());
    EXPECT_EQ(read.debugOutput.load(), 2);
    // Waits longer than the 1500 given to the second watcher, so that its time is over before the
    // test claims that no question came.
    QTest::qWait(1700);
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->seen);
}

TEST(VekControl, LanguageAppliesAtOnceCancelKeepsTheNodes) {
    CtlEnv env;
    const QString before = vek::XTools::lang;
    // Gives the root node a known language. The test can then tell the language in use, which
    // changes with the selection, from the stored one, which Cancel must leave alone.
    env.gui.root->set_lang(before);
    const QString other = otherLanguage();
    ASSERT_FALSE(other.isEmpty());
    vek::Logger::getLogger()->setLogLevelMask(0x1FFE);
    auto seen = vektest::endModalLater([&other](QWidget* w) {
        // The watcher hands over a plain QWidget. The cast holds because the control dialog is the
        // modal window that showControl opens here.
        auto* dialog = static_cast<vek::XDiaVekControl*>(w);
        dialog->comboLang->setCurrentText(other);
        // A box that OK would apply: Cancel must leave it.
        vek::XCheckBox* warn = levelBox(dialog, "WARNING");
        ASSERT_NE(warn, nullptr);
        warn->setChecked(false);
        click(dialog, "Cancel");
    });
    vek::VekControl::showControl(nullptr);
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(vek::XTools::lang, other);
    EXPECT_EQ(env.gui.root->get_lang(), before);
    // The WARNING box was unchecked in the dialog, yet the logger still has the full mask and no
    // BitMask attribute was written.
    EXPECT_EQ(vek::Logger::getLogLevel(), 0x1FFEu);
    EXPECT_FALSE(env.logger->hasAttribute("BitMask"));
    // The language is a static value that the dialog has changed, so it is put back by hand for
    // the cases that follow.
    vek::XTools::lang = before;
}

TEST(VekControl, QuestionsForLanguageStyleAndFontScale) {
    const QString before = vek::XTools::lang;
    // Each row changes exactly one setting, so the title and the line of the question can be tied
    // to that setting.
    const struct {
        const char* name;
        bool language;
        unsigned scale;  // 0: unchanged
        const char* title;
        const char* line;
    } rows[] = {
        {"language", true, 0, "Style", "Or an other language"},
        {"font", false, 120, "Font Size", "You selected an other font size"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new environment for each row keeps the nodes written by one OK from counting as the
        // starting point of the next.
        CtlEnv env;
        // A new environment does not undo the previous row's choice of language, because
        // XTools::lang is static. It is reset before otherLanguage() compares against it.
        vek::XTools::lang = before;
        env.gui.root->set_lang(before);
        std::shared_ptr<vektest::ModalSeen> question;
        const QString other = otherLanguage();
        auto seen = vektest::endModalLater([&](QWidget* w) {
            auto* dialog = static_cast<vek::XDiaVekControl*>(w);
            if (row.language) dialog->comboLang->setCurrentText(other);
            if (row.scale != 0) dialog->comboFontScale->select(row.scale);
            // Armed before OK is pressed, because the question opens while showControl is still
            // running and would block the test without an answer.
            question = vektest::endModalLater(QStringLiteral("No"));
            click(dialog, "OK");
        });
        vek::VekControl::showControl(nullptr);
        EXPECT_TRUE(seen->seen);
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->seen);
        EXPECT_EQ(question->title, row.title);
        EXPECT_TRUE(question->text.contains(row.line)) << question->text.toStdString();
        EXPECT_TRUE(question->text.contains("Do you want to restart Application now ?"));
        // No refuses only the restart. The choice itself has been stored, as the checks below show
        // for the language and for the scale.
        EXPECT_FALSE(vek::Kernel::isRebootProgram());
        if (row.language) {
            EXPECT_EQ(env.gui.root->get_lang(), other);
        } else {
            // The path of the configuration file, and No keeps the scale for the next start.
            EXPECT_TRUE(question->text.contains(env.configPath)) << question->text.toStdString();
            EXPECT_EQ(vek::Vekron::getFontScale(), 120);
        }
    }
    vek::XTools::lang = before;
}

TEST(VekControl, YesAsksForARestart) {
    CtlEnv env;
    const QString before = vek::XTools::lang;
    env.gui.root->set_lang(before);
    const QString other = otherLanguage();
    std::shared_ptr<vektest::ModalSeen> question;
    auto seen = vektest::endModalLater([&](QWidget* w) {
        static_cast<vek::XDiaVekControl*>(w)->comboLang->setCurrentText(other);
        // The same road as with No up to this point; only the answer differs, so the restart flag
        // below can come from nothing but Yes.
        question = vektest::endModalLater(QStringLiteral("Yes"));
        click(w, "OK");
    });
    vek::VekControl::showControl(nullptr);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->seen);
    EXPECT_TRUE(vek::Kernel::isRebootProgram());
    EXPECT_EQ(env.count("new style will be 'standard'"), 1);
    // The flag is reached through static functions and outlives this environment. Left set, it
    // would make a later check that no restart was asked for fail.
    vek::Kernel::setRebootProgram(false);
    vek::XTools::lang = before;
}

TEST(VekControl, DebugSwitchLockedByTheCommandLine) {
    // Runs once without and once with the switch, so the disabled box is shown to come from the
    // command line and not from the dialog's default.
    for (bool locked : {false, true}) {
        QStringList words{"plind_toolctl_tests", "a.b"};
        if (locked)
            words << "--VEKDEBUG_EVENT"
                  << "true";
        // The words reach the kernel through CtlEnv, so the environment must exist before the
        // dialog that looks at them.
        CtlEnv env(words);
        vek::XDiaVekControl dialog(nullptr);
        EXPECT_EQ(dialog.cbDebug->isEnabled(), !locked);
        EXPECT_TRUE(dialog.cbLayout->isEnabled());
    }
}

TEST(VekControl, DarkStyleFramesBecomeWhite) {
    CtlEnv env;
    // The style is written to the application node before setupVekStyle is called, which is what
    // turns it into the active style. The assertion stops the test early if that did not happen.
    env.app->setString("VEKSTYLE", "dark");
    env.gui.kernel->setupVekStyle();
    ASSERT_TRUE(vek::KernelGUI::isVekStyleDark());
    // Both statics start from the opposite of what is expected, frames off and red, so the values
    // after OK must come from showControl.
    vek::XPanel::atomicFlagDrawDebugRect = false;
    vek::XPanel::colFrameDebug = Qt::red;
    auto seen = vektest::endModalLater([](QWidget* w) {
        auto* dialog = static_cast<vek::XDiaVekControl*>(w);
        EXPECT_EQ(dialog->comboStyle->currentText(), "dark");
        dialog->cbLayout->setChecked(true);
        click(dialog, "OK");
    });
    vek::VekControl::showControl(nullptr);
    EXPECT_TRUE(seen->seen);
    EXPECT_TRUE(vek::XPanel::atomicFlagDrawDebugRect);
    EXPECT_EQ(vek::XPanel::colFrameDebug, QColor(Qt::white));
    vek::XPanel::atomicFlagDrawDebugRect = false;
    // Removes the dark style sheet from the kernel, as the static frame flag is reset above, so
    // that neither reaches the next case.
    env.gui.kernel->setStyleSheet(QString());
}

TEST(XDiaVekControl, ScreenshotsOfTheThreeTabs) {
    CtlEnv env;
    vek::XDiaVekControl dialog(nullptr);
    auto* title = dialog.findChild<vek::XLabel*>();
    ASSERT_NE(title, nullptr);
    bool header = false;
    // The dialog has several labels in no promised order, so all are searched. The trailing space
    // belongs to the header's text.
    for (vek::XLabel* label : dialog.findChildren<vek::XLabel*>())
        header = header || label->text() == "Vek Control ";
    EXPECT_TRUE(header);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const char* names[] = {"control_general", "control_logger", "control_qevent"};
    for (int i = 0; i < 3; ++i) {
        dialog.tabs->setCurrentIndex(i);
        const QImage image = vektest::grabScreen(&dialog, names[i]);
        ASSERT_FALSE(image.isNull());
        // The header's black band across the top, behind the title.
        EXPECT_TRUE(vektest::colourNear(image, image.width() / 2, 10, Qt::black)) << names[i];
        // A page with more than four colours has drawn its controls; one that shows only the band
        // and a background would stay below that.
        EXPECT_GT(vektest::colourCount(image), 4) << names[i];
    }
    EXPECT_EQ(dialog.comboFontScale->count(), 21);
    EXPECT_EQ(dialog.comboFontScale->itemText(2), "120");
}

TEST(XDiaVekControl, TheStyleListShowsItsNamesWholeInTheDarkStyle) {
    CtlEnv env;
    env.app->setString("VEKSTYLE", "dark");
    env.gui.kernel->setupVekStyle();
    ASSERT_TRUE(vek::KernelGUI::isVekStyleDark());
    {
        // The dialog lives in its own block so that it is destroyed before the style sheet is
        // cleared at the end.
        vek::XDiaVekControl dialog(nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_FALSE(vektest::isBlank(vektest::grabScreen(&dialog, "control_general_dark")));
        vek::XComboBox* combo = dialog.comboStyle;
        // The field of the closed list takes the longest name.
        QStyleOptionComboBox option;
        // initFrom fills only what is common to all widgets. The combo box parts are set by hand,
        // because QComboBox keeps its own initStyleOption protected.
        option.initFrom(combo);
        option.editable = false;
        option.frame = true;
        option.subControls = QStyle::SC_All;
        // Asks the active style for the text area alone, without frame and arrow, so padding from
        // the dark style counts against the width.
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        for (const QString& name : {QStringLiteral("standard"), QStringLiteral("dark")})
            EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(name))
                << name.toStdString();
        // The open list is as wide as its rows ask.
        combo->showPopup();
        // The open list sits in a popup window of its own, so waiting and grabbing go to
        // view->window() and not to the dialog.
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        EXPECT_FALSE(
            vektest::isBlank(vektest::grabScreen(view->window(), "control_style_list_dark")));
        // The hint for the column is the width of its widest row. A narrower viewport would cut
        // that name or need scrolling.
        EXPECT_GE(view->viewport()->width(), view->sizeHintForColumn(0));
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            EXPECT_GE(view->visualRect(index).width(), view->sizeHintForIndex(index).width())
                << index.data().toString().toStdString();
        }
        combo->hidePopup();
    }
    env.gui.kernel->setStyleSheet(QString());
}
