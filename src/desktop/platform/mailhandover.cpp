/*
 * Opens a compose window through xdg-email when it is found and starts, and through a mailto:
 * address otherwise.
 */
#include "desktop/platform/mailhandover.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace verbo {

void handOverMail(const QString &to, const QString &subject, const QString &body)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!program.isEmpty()) {
        // Each text is one argument of its own: no shell ever reads them.
        if (QProcess::startDetached(program, {QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                                              QStringLiteral("--body"), body, to}))
            return;
    }
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(to);
    QUrlQuery query;
    // Subject and body are percent-encoded first, so an & or = inside them cannot split the query
    // into further items.
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    mail.setQuery(query);
    QDesktopServices::openUrl(mail);
}

} // namespace verbo
