#pragma once
// A test case's GUI kernel whose configuration lies in the test's private data folder (so the
// cache folder is private too), with a logger that captures every line.
#include "CaptureAppender.h"
#include "GuiKernel.h"

#include "vek/FileTools.h"
#include "vek/Kernel.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/Vekron.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>

namespace vektest {

struct CompanySet {
    CompanySet() { vek::Kernel::setCompanyName("vekron"); }
};

struct ThumbEnv {
    ThumbEnv() : gui({"plind_thumbs_tests", "a.b"}) {
        root.reset(vek::PlindTesting::getCreateNodeConfig(vek::PlindTesting::getAppConfigPath()));
        gui.kernel->setNodeApp(root->query(vek::application_name()));
    }

    // The cache folder (not made here).
    static QString cacheDir() { return vek::PlindTesting::getAppPath() + QStringLiteral("/cache"); }

    // Texts of the captured lines of these level bits (ERROR 0x10, WARN 0x8).
    QStringList linesOf(unsigned int level) {
        log.flush();
        QStringList out;
        for (const auto& line : log->lines())
            if (line.level == level) out << line.text;
        return out;
    }

    CaptureLogger log;
    CompanySet company;
    GuiKernel gui;
    std::unique_ptr<vek::Vekron> root;
};

}  // namespace vektest
