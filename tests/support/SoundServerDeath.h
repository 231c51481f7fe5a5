#pragma once

#include <QProcess>
#include <QString>

// Why the test run's private sound server no longer serves (which of its processes ended, with the
// end of its log), or nothing while it runs: a test that records no sound, or whose player cannot
// reach the server, names the server's death rather than blaming the sound (tests/support/sound_server.sh).
inline QString soundServerDeath(const QString &record = QStringLiteral(KIVO_SOUND_SERVER_RECORD))
{
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral(KIVO_SOUND_SERVER_SCRIPT), {QStringLiteral("check"), record});
    if (!check.waitForFinished(30000))
        return QStringLiteral("the sound server's check did not end: ") + check.errorString();
    if (check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0)
        return {};
    return QString::fromLocal8Bit(check.readAll()).trimmed();
}

// A failure's message, led by the sound server's death if it died.
inline QString soundFailure(const QString &what)
{
    const QString death = soundServerDeath();
    return death.isEmpty() ? what : death + QStringLiteral("\n(and so: ") + what + QLatin1Char(')');
}
