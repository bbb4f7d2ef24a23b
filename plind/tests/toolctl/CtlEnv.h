#pragma once
// A test case's GUI kernel with a configuration root saved in a temporary folder, an
// application node with its "Logger" node, and a logger that captures every line.
#include "CaptureAppender.h"
#include "GuiKernel.h"

#include "vek/XNode.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XTools.h"

#include <QTemporaryDir>

namespace vektest {

struct CtlEnv {
    explicit CtlEnv(const QStringList& words = {"plind_toolctl_tests", "a.b"},
                    unsigned int mask = 0x1FFE)
        : log(mask), gui(words) {
        app = gui.withAppNode();
        logger = app->createNode("Logger", "");
        configPath = dir.filePath("config.xml");
        gui.root->setFile(configPath);
        vek::XTools::set_lang_path(QStringLiteral(VEK_KERNEL_FIXTURES "/lang.xml"));
    }

    // Lines whose text contains the text, after every line so far arrived.
    int count(const QString& text) {
        log.flush();
        return log->count(text);
    }

    CaptureLogger log;
    GuiKernel gui;
    QTemporaryDir dir;
    QString configPath;
    vek::XNode* app = nullptr;
    vek::XNode* logger = nullptr;
};

}  // namespace vektest
