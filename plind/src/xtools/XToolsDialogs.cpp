// The framework's about box and the environment list.
#include "vek/plind/XTools.h"

#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XDialog.h"
#include "vek/plind/XListBox.h"
#include "vek/plind/XMainPanel.h"

#include <QMessageBox>
#include <QPixmap>
#include <QProcessEnvironment>

namespace vek {

// With modal false the box is shown and control returns at once. With modal true exec() blocks
// until the box is closed, and only this path offers the button that leads on to showEnv. An image
// that cannot be loaded is logged and leaves the box without a picture; the text still appears.
void XTools::showAboutVek(QWidget* parent, const QString& title, const QString& text,
                          const QString& imagePath, bool modal) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(text);
    const QPixmap image(imagePath);
    if (image.isNull()) {
        logTestF("::aboutVek, img == nullptr");
    } else {
        box->setIconPixmap(image);
    }
    if (!modal) {
        // A closed box goes, rather than piling up hidden below the parent (or leaking
        // without one).
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return;
    }
    // QMessageBox supplies its standard OK only while no button was added, so this path adds its
    // own beside the environment button. The non-modal path adds none and gets the standard one.
    box->addButton(QStringLiteral("OK"), QMessageBox::NoRole);
    auto* env = new XButton(QStringLiteral("Show env"),
                            QStringLiteral("Show Environment Variables of this process"));
    box->addButton(env, QMessageBox::AcceptRole);
    box->exec();
    // Read into a bool while the box still exists: the box owns the env button, and both go once
    // the event loop handles deleteLater().
    const bool showEnvironment = box->clickedButton() == env;
    box->deleteLater();
    if (showEnvironment) {
        showEnv(parent, QStringLiteral("Vekron Environment"),
                QStringLiteral(":/res/icons/vk_64x64.png"));
    }
}

void XTools::showEnv(QWidget* parent, const QString& title, const QString&) {
    // Asked of the application object directly: without a GUI kernel there is no node either.
    auto* kernel = qobject_cast<KernelGUI*>(QCoreApplication::instance());
    XNode* app = kernel != nullptr ? kernel->getNodeApp() : nullptr;
    if (app == nullptr) return;
    XNode* node = app->getCreateNode(QStringLiteral("WinShowEnvironment"), QString());

    XDialog dialog(parent);
    dialog.setTitle(title);
    dialog.setNodeWin(node);
    XMainPanel* content = dialog.createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    XPanel* framed = content->createPanelVertical(true);
    framed->setMargins(0, 0, 0, 0);
    framed->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    XListBox* list = framed->createListBox(QString());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    list->setSizePolicy(policy);
    QStringList variables = QProcessEnvironment::systemEnvironment().toStringList();
    // The entries have the form NAME=value and are sorted case-sensitively, so PATH=... comes
    // before http_proxy=....
    variables.sort();
    list->addItems(variables);

    XPanel* buttons = content->createPanelHorizontal(false);
    buttons->setMargins(0, 0, 0, 0);
    buttons->createSpacer();
    XButton* close = buttons->createButton(QStringLiteral("&Close Window"), QString());
    // Capturing the stack dialog by reference holds because exec() below returns only after the
    // dialog is closed, while this frame is still alive.
    close->listenerClicked += [&dialog] { dialog.close(); };

    dialog.setBounds(50, 50, 600, 400);
    dialog.exec();
}

}  // namespace vek
