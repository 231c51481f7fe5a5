#pragma once

#include <QString>

// What a word test keeps for one sitting: the answer time per test item that its title card fixes
// from the test mode and its test screen reads, and the folder of its sounds. Word recognition
// and word construction each have one, with their own folder and times.
class WordTestSitting
{
public:
    // Times in tenths of a second; soundFolder is a folder below the program folder's Sounds/.
    constexpr WordTestSitting(const char *soundFolder, int fastTimeLimit, int normalTimeLimit)
        : FastTimeLimit(fastTimeLimit), NormalTimeLimit(normalTimeLimit), m_soundFolder(soundFolder),
          m_wordTimeLimit(normalTimeLimit)
    {
    }

    const int FastTimeLimit;   // mode "FAST"
    const int NormalTimeLimit; // every other mode, an empty one too

    // The answer time per test item, in tenths of a second.
    int WordTimeLimit() const { return m_wordTimeLimit; }
    void setWordTimeLimit(int tenths) { m_wordTimeLimit = tenths; }
    // FastTimeLimit when the mode is exactly "FAST" (case and every character), else NormalTimeLimit.
    int timeLimitFor(const QString &testMode) const;

    // A wave file of the test's sound folder.
    QString soundFile(const QString &name) const;

private:
    const char *m_soundFolder;
    int m_wordTimeLimit;
};
