// Feeds arbitrary bytes to the backup reader and restores what it accepts into a scratch
// data folder. Nothing may crash, hang, grow beyond the input's bounds or write a file
// outside the scratch folder's notes and workbook folders and data files.
#include "core/folders.h"
#include "core/namedvalues.h"
#include "desktop/backupfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace verbo;

namespace {

const BackupPaths &scratch()
{
    static const BackupPaths paths = [] {
        const char *dir = std::getenv("TMPDIR");
        const QString root =
            QString::fromLocal8Bit(dir ? dir : "/tmp") + QStringLiteral("/verbo-fuzz-backup-%1/data").arg(::getpid());
        NamedValues values;
        resolvePaths(values, root);
        ensureFolders(values);
        return BackupPaths::fromValues(values);
    }();
    return paths;
}

// Every file under the scratch folder (and beside it) must be one a backup can hold.
void checkOnlyAllowedFiles(const BackupPaths &paths)
{
    QDirIterator it(QFileInfo(paths.appDir).absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QString prefix = paths.appDir + QLatin1Char('/');
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(prefix) || backupTargetPath(path.mid(prefix.size()), paths).isEmpty())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    BackupImage image;
    if (readBackupImage(input, &image) == BackupReadResult::Ok) {
        qsizetype total = 0;
        for (const BackupEntry &e : image.entries) {
            total += e.content.size();
            backupTargetPath(e.path, scratch());
        }
        if (total > input.size())
            std::abort();
    }
    restoreBackup(input, scratch());
    checkOnlyAllowedFiles(scratch());
    return 0;
}
