/*
 * Builds what the view tests work on: one-colour icons, a configuration folder with a schema, and
 * a visible tree whose state reads as text. The configuration names its icons by relative path,
 * and "icons/missing.png" is named but not written. The tree is configured and shown before it
 * gets its document; positions and line texts are then computed from its current state.
 */
#include "XmlViewFixtures.h"

#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

namespace xmltest {

void writeIcon(const QString& path, const QColor& colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    // QImage::save does not create folders, so the path must exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "PNG");
}

QIcon solidIcon(const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QString writeTreeConfig(const QTemporaryDir& dir, const QString& valueType) {
    writeIcon(dir.filePath("icons/item.png"), Qt::green);
    writeIcon(dir.filePath("icons/itemDark.png"), Qt::magenta);
    const QString xml = QStringLiteral(
                            "<XTreeConfig>"
                            "<XGenericTypes>"
                            "<item icon='icons/item.png' iconDark='icons/itemDark.png'>"
                            "<Attr name='x' type='%1'/><Child type='leaf' countMax='*'/></item>"
                            "<leaf icon='icons/missing.png'><Attr name='t' type='string'/></leaf>"
                            "<plain/>"
                            "</XGenericTypes>"
                            "</XTreeConfig>")
                            .arg(valueType);
    return vektest::writeFileIn(dir, "tree.xml", xml.toUtf8());
}

// The member order matters: tree is declared before pane and so exists when the pane takes it.
Tree::Tree(const QString& xml, QSize size)
    : tree(new vek::XMLTreeComponent()),
      pane(std::make_unique<vek::XScrollPane>(tree)),
      doc(vek::XNode::parseString(xml)) {
    std::unique_ptr<vek::XNode> defaults(vek::XMLTreeConfig::createDefaultConfig());
    tree->configFromXML(defaults.get());
    pane->resize(size);
    pane->show();
    QCoreApplication::processEvents();
    tree->showXMLNode(doc.get());
    QCoreApplication::processEvents();
}

QPoint Tree::lineCentre(int index) const {
    const int pitch = tree->get_line_height() + tree->cfg()->lineDist;
    return QPoint(60, tree->cfg()->borderTop + index * pitch + pitch / 2);
}

QString Tree::lines() const {
    QStringList out;
    vek::ModelXMLFlatNodes& model = tree->getModel();
    for (int i = 0; i < model.size(); ++i) {
        const vek::XMLFlatNode* line = model.getAt(i);
        // An open, selected item reads "item+*".
        out << line->node->getType() + (line->isCollapsed() ? "" : "+") +
                   (line->isSelected() ? "*" : "");
    }
    return out.join(' ');
}

}  // namespace xmltest
