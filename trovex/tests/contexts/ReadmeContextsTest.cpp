// The README's list of test contexts names exactly the contexts the program registers: the
// names "trovex all" logs against the entries of the README's "Test contexts" section.
#include "ContextRun.h"
#include "QtPrint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The registered names: the listing lines between the log header and "basic tests:".
QSet<QString> registeredNames(const QString& output) {
    static const QRegularExpression entry(
        QStringLiteral("^(?:\\[[^\\]]*\\] ){4}\\s+\\+?([A-Za-z][A-Za-z0-9_.]*)\\s*$"));
    QSet<QString> names;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("basic tests:"))) break;
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch()) names.insert(m.captured(1));
    }
    return names;
}

// The entries "- `name`:" of the README's "## Test contexts" section.
QSet<QString> readmeNames() {
    QFile f(QStringLiteral(TROVEX_README));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    const int start = text.indexOf(QStringLiteral("\n## Test contexts"));
    if (start < 0) return {};
    const int end = text.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = text.mid(start, end < 0 ? -1 : end - start);
    static const QRegularExpression entry(QStringLiteral("^- `([^`]+)`:"),
                                          QRegularExpression::MultilineOption);
    QSet<QString> names;
    auto it = entry.globalMatch(section);
    while (it.hasNext()) names.insert(it.next().captured(1));
    return names;
}

QStringList sorted(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

TEST(ReadmeContextsTest, TheReadmeListsEveryRegisteredContextAndNoOther) {
    QTemporaryDir home;
    trovextest::ContextRun context(home.path());
    context.closeMs = 0;
    const vektest::ChildResult r = context.run(QStringLiteral("all"));
    EXPECT_EQ(r.exitCode, 1) << trovextest::show(r);
    const QSet<QString> registered = registeredNames(r.all());
    ASSERT_TRUE(registered.contains(QStringLiteral("app"))) << trovextest::show(r);
    ASSERT_TRUE(registered.contains(QStringLiteral("stat"))) << trovextest::show(r);
    const QSet<QString> documented = readmeNames();
    EXPECT_EQ(sorted(registered - documented), QStringList()) << "registered but not in the README";
    EXPECT_EQ(sorted(documented - registered), QStringList()) << "in the README but not registered";
}

}  // namespace
