/*
 * Picks the answer time for a test mode and builds sound paths from the program folder as it
 * stands at each call.
 */
#include "assessment/services/WordTestSitting.h"

#include "assessment/core/AssessmentState.h"

#include <QDir>

int WordTestSitting::timeLimitFor(const QString &testMode) const
{
    return isFastMode(testMode) ? FastTimeLimit : NormalTimeLimit;
}

QString WordTestSitting::soundFile(const QString &name) const
{
    return QDir(assessmentState().programFolder)
        .filePath(QStringLiteral("Sounds/") + QLatin1String(m_soundFolder) + u'/' + name);
}
