/*
 * Runs a modal hint page with language radio buttons and two accepting buttons. show() keeps the
 * dialog on the stack, lets setup() fill it and blocks in exec() until a button or the window's
 * closing ends it. Choosing a language goes through select_lang(), which records lang and loads
 * the matching page; the accepting buttons record result. show() then turns both fields into its
 * answer.
 */
#include "gui/dia/DiaFirstMessage.h"

#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XButtonGroupTyped.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTools.h"

namespace trovex {

DiaFirstMessage::DiaFirstMessage() : vek::XDialog(nullptr) {}

DiaFirstMessage::~DiaFirstMessage() = default;

// The default branch serves ENGLISH and any value outside the enum, so there is a page to load in
// every case.
QString DiaFirstMessage::page(DaLang id) {
    switch (id) {
    case GERMAN: return QStringLiteral(":/trx/html/FirstMessage.de.html");
    case RUSSIAN: return QStringLiteral(":/trx/html/FirstMessage.ru.html");
    default: return QStringLiteral(":/trx/html/FirstMessage.en.html");
    }
}

std::pair<QString, DiaFirstMessage::RESULT> DiaFirstMessage::show() {
    DiaFirstMessage dia;
    dia.setWindowTitle(vek::xt(QStringLiteral("Hint")));
    dia.setup();
    // Without acceptance a language picked meanwhile is dropped too: the code stays empty.
    if (dia.exec() != QDialog::Accepted) return {QString(), CANCEL};
    QString code;
    switch (dia.lang) {
    case ENGLISH: code = QStringLiteral("en"); break;
    case GERMAN: code = QStringLiteral("de"); break;
    case RUSSIAN: code = QStringLiteral("ru"); break;
    }
    return {code, dia.result};
}

void DiaFirstMessage::setup() {
    vek::XMainPanel* content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    browser = content->add(new vek::XBrowser(), true);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    // Every link counts as handled: the hint page stays where it is.
    browser->setUrlSpecialTreatment([](const QString&) { return true; });
    browser->setDocMargin(0);
    browser->setMinimumSize(960, 500);
    browser->setResourceHTML(page(ENGLISH), true);

    vek::XPanel* row = content->createPanelHorizontal(false);
    groupLang = new vek::XButtonGroupTyped<DaLang>(row);
    groupLang->createRadio(vek::xt(QStringLiteral("English")), ENGLISH);
    groupLang->createRadio(vek::xt(QStringLiteral("German")), GERMAN);
    groupLang->createRadio(vek::xt(QStringLiteral("Russian")), RUSSIAN);
    // select_lang() writes to browser, so the browser has to exist before this listener is
    // attached and the first language selected.
    groupLang->listener += [this](DaLang id) { select_lang(id); };
    groupLang->select(lang);

    row->createSpacer();
    vek::XButton* btSave = row->createButton(vek::xt(QStringLiteral("OK + save")), QString());
    // show() reads result once exec() has returned, so each accepting handler stores its own
    // value; otherwise the initial CANCEL would come back with an accepted dialog.
    btSave->listenerClicked += [this]() {
        result = OK_SAVE;
        accept();
    };
    vek::XButton* btOk = row->createButton(QStringLiteral("OK"), QString());
    btOk->listenerClicked += [this]() {
        result = OK;
        accept();
    };
}

void DiaFirstMessage::select_lang(DaLang id) {
    lang = id;
    if (id == GERMAN) {
        vek::logDebugF("deutsch");
    } else if (id == RUSSIAN) {
        vek::logDebugF("russisch");
    } else {
        vek::logDebugF("english");
    }
    browser->setResourceHTML(page(id), true);
}

}  // namespace trovex
