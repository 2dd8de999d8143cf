#include "core/commandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace verbo {

namespace {

QString fileNamePart(const QString &argument)
{
    // Both separators count: a name handed over from elsewhere may carry either.
    const qsizetype slash = std::max(argument.lastIndexOf(QLatin1Char('/')), argument.lastIndexOf(QLatin1Char('\\')));
    return argument.mid(slash + 1);
}

QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

bool unfitChar(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::ReplacementCharacter || c.isSurrogate() ||
           c == QLatin1Char('/') || c == QLatin1Char('\\');
}

constexpr int kMaxNameLength = 120;

} // namespace

QString argumentExtension(const QString &argument)
{
    const QString name = fileNamePart(argument);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : asciiLower(name.mid(dot));
}

HandOverPlan planHandOver(const QStringList &args)
{
    HandOverPlan plan;
    if (args.isEmpty())
        return plan;
    const QString arg = args.first();
    const QString ext = argumentExtension(arg);
    const bool exchange = ext == QLatin1String(".vrx") || ext == QLatin1String(".vrn") || ext == QLatin1String(".vrw");
    const bool backup = ext == QLatin1String(".vrb");
    if (!exchange && !backup)
        return plan;
    // A file that is not there is ignored and the program starts normally.
    QFileInfo info(arg);
    if (!info.exists() || info.isDir())
        return plan;
    plan.kind = exchange ? HandOverPlan::ExchangeFile : HandOverPlan::BackupFile;
    plan.path = arg;
    plan.fileName = fileNamePart(arg);
    plan.extension = ext;
    return plan;
}

bool startMinimized(const QStringList &args)
{
    return !args.isEmpty() && asciiLower(args.first()) == QLatin1String("-minimize");
}

bool osdRequested(const QStringList &args)
{
    return !args.isEmpty() && asciiLower(args.first()) == QLatin1String("--osd");
}

QString transferFileName(const QString &fileName, const QString &extension, quint64 tick)
{
    const QString name = fileNamePart(fileName);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    QString stem = dot < 0 ? name : name.left(dot);
    if (stem.trimmed().isEmpty())
        return {};
    for (QChar c : std::as_const(stem))
        if (unfitChar(c))
            return {};
    for (QChar c : extension)
        if (unfitChar(c))
            return {};
    if (stem.size() > kMaxNameLength) {
        stem.truncate(kMaxNameLength);
        if (stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + QLatin1Char('_') + QString::number(tick % 10000) + extension;
}

HandOverResult copyIntoTransfer(const QString &source, const QString &transferDir, quint64 tick)
{
    HandOverResult result;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The file cannot be read: ") + in.errorString();
        return result;
    }
    in.close();
    const QFileInfo info(source);
    const QString ext = argumentExtension(source);
    if (transferFileName(info.fileName(), ext, tick).isEmpty()) {
        result.error = QStringLiteral("The file name is not fit for the transfer folder.");
        return result;
    }
    QDir dir(transferDir);
    if (!dir.exists() && !QDir().mkpath(transferDir)) {
        result.error = QStringLiteral("The transfer folder cannot be created.");
        return result;
    }
    // The name holds no separator and no dot before the extension, so the copy lands in
    // the folder itself whatever the argument was called.
    for (quint64 attempt = 0; attempt < 10000; ++attempt) {
        const QString target = dir.filePath(transferFileName(info.fileName(), ext, tick + attempt));
        const QFileInfo existing(target);
        if (existing.exists() || existing.isSymLink())
            continue;
        // QFile::copy writes a temporary file and renames it without replacing anything.
        if (QFile::copy(source, target)) {
            result.ok = true;
            result.target = target;
            return result;
        }
        if (!QFileInfo(target).exists() && !QFileInfo(target).isSymLink()) {
            result.error = QStringLiteral("The file cannot be copied into the transfer folder.");
            return result;
        }
    }
    result.error = QStringLiteral("The transfer folder has no free name left for this file.");
    return result;
}

QString fillFileNameMessage(const QString &messageTemplate, const QString &fileName)
{
    QString text = messageTemplate;
    const qsizetype at = text.indexOf(QLatin1String("%s"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, 2, fileName);
    return text;
}

} // namespace verbo
