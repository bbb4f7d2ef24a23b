/*
 * Edits a translation table, one row per message, with the English text read-only beside the text
 * of one chosen language. WinLang works on nLang, a sorted deep copy of the table given to
 * set_lang_root(). PanelLang builds the rows, and each row stores its edit as the pointer of its
 * message node. Typed text reaches nLang only through update_nodes(), which follows those
 * pointers, so it has to run before the rows are replaced. OK writes the tree to lang.xml and into
 * the running table, while Cancel just closes.
 */
#include "gui/lang/WinLang.h"

#include "vek/ExitHandling.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPlainTextEdit.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XVScrollPanel.h"

#include <QFileInfo>
#include <QIcon>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>
#include <vector>

namespace trovex {

namespace {

// Heights in pixels of a row's two edits, without and with focus.
constexpr int kCollapsed = 28;
constexpr int kExpanded = 112;

// Finds the first direct child of the type, or nullptr. A second child with the same tag is not
// reached.
vek::XNode* childOf(const vek::XNode* node, const QString& type) {
    for (vek::XNode* c : node->children())
        if (c->getType() == type) return c;
    return nullptr;
}

// Collects the messages in document order. The pointers are borrowed from the table and must not
// be used after it is gone.
std::vector<vek::XNode*> messagesOf(const vek::XNode* table) {
    std::vector<vek::XNode*> out;
    for (vek::XNode* c : table->children())
        if (c->getType() == QLatin1String("Message")) out.push_back(c);
    return out;
}

bool contains(const std::vector<QString>& list, const QString& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---- PanelMessage ----------------------------------------------------------------------------

PanelMessage::PanelMessage() : vek::XPanel(Qt::Horizontal) {
    setMargins(0, 0, 0, 0);
    editEnglish = add(new vek::XPlainTextEdit(), true);
    editLang = add(new vek::XPlainTextEdit(), true);
    for (vek::XPlainTextEdit* e : {editEnglish, editLang}) {
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setMaximumHeight(kCollapsed);
        // Focus on either edit resizes both, so the English text and its translation stay equally
        // tall.
        e->listenerFocus += [this](bool on) { activate(on); };
    }
}

PanelMessage::~PanelMessage() = default;

// Binds the row to a message of nLang. A missing translation node is added at once, and the
// message is left pointing at the edit that holds its text.
void PanelMessage::set_message(vek::XNode* message, const QString& lang) {
    if (vek::XNode* en = childOf(message, QStringLiteral("en"))) {
        editEnglish->setPlainText(en->getText());
        editEnglish->setReadOnly(true);
    } else {
        vek::logErrorF("PanelMessage::set_message, <en> tag missing !");
    }
    if (vek::XNode* text = childOf(message, lang)) {
        editLang->setPlainText(text->getText());
    } else {
        message->createNode(lang, QString());
        // A hint only: OK saves an empty translation, never the hint itself.
        editLang->setPlaceholderText(QStringLiteral("WRONG PLACE HERE"));
    }
    // update_nodes() finds the typed text through this pointer. Once the edit is deleted the
    // pointer dangles, so it has to be removed before the rows are rebuilt.
    message->set_pointer(editLang);
}

void PanelMessage::activate(bool on) {
    vek::logDebugF("PanelMessage::activate, flag:$",
                   on ? QStringLiteral("true") : QStringLiteral("false"));
    const int h = on ? kExpanded : kCollapsed;
    // Equal minimum and maximum heights pin the edits to exactly h.
    for (vek::XPlainTextEdit* e : {editEnglish, editLang}) {
        e->setMinimumHeight(h);
        e->setMaximumHeight(h);
    }
}

// ---- PanelLang -------------------------------------------------------------------------------

PanelLang::PanelLang() : vek::XPanel(Qt::Vertical) {
    scroll = add(new vek::XVScrollPanel(), true);
    scroll->setBetweenEvents(500);
}

PanelLang::~PanelLang() = default;

// Replaces all rows by those for lang. Text typed into the old rows is lost unless it was stored
// with update_nodes() before.
void PanelLang::set_lang_root(vek::XNode* table, const QString& lang) {
    vek::XPanel* rows = scroll->panelChildren();
    // Direct children only: the edits inside a row are deleted with it, and a list that named them
    // too would delete them twice.
    const QList<QWidget*> old = rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : old) delete w;
    if (table == nullptr) return;
    const std::vector<vek::XNode*> messages = messagesOf(table);
    vek::logDebugF("PanelLang::set_lang_root, lang:'$', ar msg:$", lang, int(messages.size()));
    for (vek::XNode* m : messages) {
        vek::XNode* en = childOf(m, QStringLiteral("en"));
        // Messages without English text get no row and so no edit pointer from here;
        // update_nodes() passes over a message without one.
        if (en == nullptr || en->getText().trimmed().isEmpty()) continue;
        auto* row = rows->add(new PanelMessage(), false);
        row->set_message(m, lang);
    }
    rows->createSpacer();
}

// ---- DiaAddLang ------------------------------------------------------------------------------

DiaAddLang::DiaAddLang(QWidget* parent) : vek::XDialog(parent) {
    vek::XMainPanel* main = createContentPanel(true);
    main->createLabel(vek::xt(QStringLiteral("Add new Language by given a short name")) +
                          QStringLiteral("\n") +
                          vek::xt(QStringLiteral("Lowercase letters only without space.")) +
                          QStringLiteral("\n") + vek::xt(QStringLiteral("We recommend 2 letters!")),
                      false);
    vek::XPanel* row = main->createPanelHorizontal(false);
    row->createLabel(vek::xt(QStringLiteral("Language")), false);
    editLang = row->createLineEdit(QString(), true);
    vek::XPanel* buttons = main->createPanelHorizontal(false);
    vek::XButton* ok = buttons->createButton(vek::xt(QStringLiteral("OK")), QString());
    vek::XButton* cancel = buttons->createButton(vek::xt(QStringLiteral("Cancel")), QString());
    buttons->createSpacer();
    ok->listenerClicked += [this]() {
        const QString code = editLang->text().trimmed();
        // Only a to z is accepted after trimming: " it " becomes "it", while "pt-br" is refused at
        // the hyphen and the dialog stays open. An empty text passes the loop, and on_add_lang()
        // then treats it like Cancel.
        for (const QChar c : code) {
            if (!(c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
                vek::logDebugF("WinLang::on_ok, vorbidden char");
                return;
            }
        }
        accept();
    };
    cancel->listenerClicked += [this]() { reject(); };
}

DiaAddLang::~DiaAddLang() = default;

// ---- WinLang ---------------------------------------------------------------------------------

bool WinLang::flagOpen = false;

// Builds an empty window; set_lang_root() must follow to supply the messages and fill the language
// box.
WinLang::WinLang() {
    flagOpen = true;
    setTitle(QStringLiteral("Trovex - Language Editor"));
    set_icon(QStringLiteral(":/trx/icons/find2.svg"), QSize(64, 64));
    // Applying switches the program to the edited language, so on_ok() needs this value to switch
    // back.
    langAtStart = vek::XTools::lang;
    // English is the fixed source column and cannot be the language being edited, so a program
    // running in English starts with German.
    langCurr = vek::XTools::lang == QLatin1String("en") ? QStringLiteral("de") : vek::XTools::lang;
    setDeleteOnClose(true);

    vek::XMainPanel* main = createContentPanel(true);
    panelLang = main->add(new PanelLang(), true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    panelLang->setSizePolicy(policy);

    vek::XPanel* row = main->createPanelHorizontal(false);
    vek::XButton* ok = row->createButton(QIcon(QStringLiteral(":/res/icons/apply-ok.svg")),
                                         QStringLiteral("OK"), QString());
    ok->setToolTip(QStringLiteral("Saves the current changes and close the Window"));
    vek::XButton* cancel = row->createButton(QIcon(QStringLiteral(":/res/icons/apply-cancel.svg")),
                                             QStringLiteral("Cancel"), QString());
    cancel->setToolTip(QStringLiteral("Cancel all - changes will not be written"));
    row->createSpacer();
    vek::XButton* add = row->createButton(
        QStringLiteral("Add language"),
        QStringLiteral("Add a new language with 2 letters like 'en', 'it', 'ru', ... "));
    vek::XButton* remove = row->createButton(
        QStringLiteral("Remove language"), QStringLiteral("Remove language except 'en' and 'de'"));
    row->createSpacer();
    row->createLabel(QStringLiteral("Language"), false);
    comboLang = row->createComboBox(QString());
    ok->listenerClicked += [this]() { on_ok(); };
    cancel->listenerClicked += [this]() { on_cancel(); };
    add->listenerClicked += [this]() { on_add_lang(); };
    remove->listenerClicked += [this]() { on_remove_lang(comboLang->currentText()); };
    // Qt sends activated for a choice made by the user, even when the same entry is picked again.
    // That case is harmless because the typed text is stored before the rows are rebuilt.
    QObject::connect(comboLang, QOverload<int>::of(&QComboBox::activated), this,
                     [this](int index) { on_combo_lang_changed(comboLang->itemText(index)); });
}

WinLang::~WinLang() {
    vek::logDebugF("WinLang::~WinLang");
    delete nLang;
    flagOpen = false;
}

// Gives the sort key of a message: " Open File " becomes "open file". A message without an English
// node has an empty key and sorts to the front.
QString WinLang::get_string(const vek::XNode* message) {
    const vek::XNode* en = childOf(message, QStringLiteral("en"));
    return en == nullptr ? QString() : en->getText().trimmed().toLower();
}

// Loads a table into the window. It must not be nLang itself, which is deleted below before the
// messages are copied. A null table is fatal.
void WinLang::set_lang_root(vek::XNode* table) {
    langCurr = vek::XTools::lang == QLatin1String("en") ? QStringLiteral("de") : vek::XTools::lang;
    vek::logDebugF("WinLang::set_lang_root, XTools::lang:$, langCurr:$", vek::XTools::lang,
                   langCurr);
    if (table == nullptr) VEK_NULL_FATAL("nGUI == NULL");
    std::vector<vek::XNode*> messages = messagesOf(table);
    vek::logDebugF("count nodes:$", int(messages.size()));
    // The stable sort keeps table order among messages whose keys match, such as "Open" and
    // "open".
    std::stable_sort(
        messages.begin(), messages.end(),
        [](const vek::XNode* a, const vek::XNode* b) { return get_string(a) < get_string(b); });
    delete nLang;
    nLang = vek::XNode::createRoot(QStringLiteral("GUI"), QString());
    // Deep copies keep the given table untouched while the user types; on_apply() is the step that
    // writes to the running one.
    for (const vek::XNode* m : messages) nLang->addNode(m->deepCopy(), false);
    panelLang->set_lang_root(nLang, langCurr);

    // Refilling the box must not look like a language change, so its signals stay blocked until
    // the method returns.
    const QSignalBlocker block(comboLang);
    comboLang->clear();
    for (const QString& code : vek::XTools::get_ar_lang_from_node(table))
        if (code != QLatin1String("en")) comboLang->addItem(code);
    vek::logDebugF("WinLang::~set_lang_root, XTools::lang:$", vek::XTools::lang);
    const int index = comboLang->findText(langCurr);
    if (index >= 0) comboLang->setCurrentIndex(index, false);
}

// Copies the typed texts into the nodes for lang. It must be the language the rows were built for,
// or the texts would land under another one.
void WinLang::update_nodes(const QString& lang) {
    if (nLang == nullptr) {
        vek::logDebugF("WinLang::update_nodes, nLang == nullptr");
        return;
    }
    vek::logDebugF("WinLang::update_nodes, lang:'$'", lang);
    for (vek::XNode* m : messagesOf(nLang)) {
        auto* edit = static_cast<vek::XPlainTextEdit*>(m->pointer());
        // A message without a row has no edit to read, so its stored text stays as it is.
        if (edit == nullptr) continue;
        vek::XNode* text = childOf(m, lang);
        if (text == nullptr) {
            vek::logErrorF("WinLang::update_nodes, n == null, create <$>", lang);
            text = m->createNode(lang, QString());
        }
        if (text != nullptr) text->setText(edit->toPlainText());
    }
}

// Rebuilds the rows for another language without saving anything. Callers run update_nodes() for
// the old language first; langCurr changes only after the new rows stand.
void WinLang::set_current_lang_to_edit(const QString& lang) {
    vek::logDebugF("WinLang::set_current_lang_to_edit, sLang:$", lang);
    // The rows go: no message may point at a deleted edit.
    if (nLang != nullptr) nLang->remove_all_pointer();
    panelLang->set_lang_root(nLang, lang);
    langCurr = lang;
}

void WinLang::on_combo_lang_changed(const QString& lang) {
    vek::logDebugF("WinLang::WinLang - combo lang CHANGED, sLang:$", lang);
    vek::logDebugF("WinLang::on_combo_lang_changed, lang-prev:$, sLang:$", langCurr, lang);
    // langCurr still names the language of the visible rows here, so their text is stored under
    // the old code before the switch.
    update_nodes(langCurr);
    set_current_lang_to_edit(lang);
}

void WinLang::on_add_lang() {
    DiaAddLang dia(this);
    // Cancel and an accepted empty field both yield an empty code and end the method below.
    const QString code =
        dia.exec() == QDialog::Accepted ? dia.editLang->text().trimmed() : QString();
    vek::logDebugF("WinLang::on_add_lang, sLang:'$'", code);
    if (code.isEmpty()) return;
    // Looking in nLang rather than in the running table also finds languages added in this window
    // but not yet applied.
    if (contains(vek::XTools::get_ar_lang_from_node(nLang), code)) {
        vek::XBox::warn(
            this, vek::xt(QStringLiteral("Already exists")),
            vek::xt(QStringLiteral("'$' already exists!")).replace(QLatin1Char('$'), code));
        return;
    }
    vek::logDebugF("WinLang::on_add_lang - ok accept '$'", code);
    update_nodes(langCurr);
    // Each message gets an empty node for the new code, including messages that are shown without
    // a row.
    for (vek::XNode* m : messagesOf(nLang)) m->createNode(code, QString());
    {
        // The inner scope ends the blocking as soon as the new entry is selected; the rows are
        // then rebuilt by the direct call below.
        const QSignalBlocker block(comboLang);
        comboLang->addItem(code);
        comboLang->setCurrentIndex(comboLang->count() - 1, false);
    }
    set_current_lang_to_edit(code);
}

void WinLang::on_remove_lang(const QString& lang) {
    // English is the source text of the rows, and German is the language this method falls back
    // to, so both must remain.
    if (lang == QLatin1String("de") || lang == QLatin1String("en")) {
        vek::XBox::warn(this, QStringLiteral("Not allowed"),
                        QStringLiteral("You cannot remove lang 'en' and 'de'!"));
        return;
    }
    const QString question = vek::xt(QStringLiteral("Do you really want to remove '$' ?"))
                                 .replace(QLatin1Char('$'), lang);
    if (vek::XBox::ask_yes_no(this, vek::xt(QStringLiteral("Remove Language")), question) !=
        vek::XBox::YES)
        return;
    // Saves what was typed for the visible language, which need not be the one removed. With "fr"
    // on show and "it" removed, the French texts are kept although the rows then change to German.
    update_nodes(langCurr);
    // The rows are rebuilt below: no message may keep pointing at an edit.
    nLang->remove_all_pointer();
    for (vek::XNode* m : messagesOf(nLang)) {
        vek::XNode* text = childOf(m, lang);
        // A message may lack the language; it is skipped and the others are still processed.
        if (text == nullptr) {
            vek::logDebugF("WinLang::on_remove_lang - NOT FOUND");
            continue;
        }
        if (!m->removeNode(text, true))
            vek::logErrorF("WinLang::on_remove_lang - problems removing <$>", lang);
    }
    const QSignalBlocker block(comboLang);
    const int index = comboLang->findText(lang);
    if (index >= 0) comboLang->removeItem(index);
    const int de = comboLang->findText(QStringLiteral("de"));
    if (de >= 0) comboLang->setCurrentIndex(de, false);
    set_current_lang_to_edit(QStringLiteral("de"));
    vek::XTools::set_lang(QStringLiteral("de"));
}

// Stores the edits, writes the file and then updates the running table. False means the file could
// not be written, in which case the running table has not been touched.
bool WinLang::on_apply() {
    vek::logDebugF("WinLang::on_apply");
    if (nLang == nullptr) VEK_NULL_FATAL("nLang == NULL");
    update_nodes(langCurr);
    const QFileInfo file = vek::XTools::get_absolute_config_file_path(QStringLiteral("lang.xml"));
    vek::logDebugF("WinLang::on_ok - save '$'", file.absoluteFilePath());
    // Pointers are stripped from a copy, so the rows stay linked to nLang and editing can go on if
    // writing fails.
    std::unique_ptr<vek::XNode> copy(nLang->deepCopy());
    copy->remove_all_pointer();
    if (!copy->saveNodeToXml(file.absoluteFilePath(), QString())) {
        vek::logErrorF("WinLang::on_apply, cannot write '$'", file.absoluteFilePath());
        vek::XBox::warn(this, vek::xt(QStringLiteral("Error")),
                        vek::xt(QStringLiteral("Cannot write file")) + QStringLiteral("\n") +
                            file.absoluteFilePath());
        return false;
    }
    vek::XNode* running = vek::XTools::nGUI;
    if (running != nullptr) {
        // The running root object stays and only its children are exchanged, so the address in
        // nGUI remains valid. The messages are copied once more because the local tree is freed on
        // return.
        running->deleteChildren();
        for (const vek::XNode* m : copy->children()) running->addNode(m->deepCopy(), false);
    }
    vek::XTools::set_lang(langCurr);
    return true;
}

void WinLang::on_ok() {
    // After a failed write the window stays open with the typed texts, so the user can try again.
    if (!on_apply()) return;
    close();
    // on_apply() has switched the program to the edited language; this returns it to the one in
    // use when the window was created.
    vek::XTools::set_lang(langAtStart);
    vek::logDebugF("WinLang::on_ok, XTools::lang:$", vek::XTools::lang);
}

// Nothing is written back: the edits live in nLang and the rows, and the destructor deletes nLang.
void WinLang::on_cancel() {
    vek::logDebugF("WinLang::on_cancel");
    close();
}

}  // namespace trovex
