/*
 * Both learning-file methods of TZefLearnState report failure; saving also fills error with a
 * message.
 */
#include "learning/learnstate.h"

namespace verbo {

bool TZefLearnState::LoadLearn(const QString &path, bool quiet)
{
    return false;
}

bool TZefLearnState::SaveLearn(const QString &path, QString *error)
{
    if (error)
        *error = QStringLiteral("not available yet");
    return false;
}

} // namespace verbo
