/*
 * Small in-place and copying repairs of names.
 */
#include "common/people/NameTidying.h"

QString RemoveCharacters(QString &source, QChar find, QChar replacement)
{
    for (QChar &c : source) {
        if (c == find)
            c = replacement;
    }
    return source;
}

QString Tidy_Hyphen(const QString &name)
{
    const QString spaced = QStringLiteral(" - ");
    const qsizetype at = name.indexOf(spaced);
    if (at < 0)
        return name;
    // For "Carter - Jones" the match is at 6, so the rest is taken from 6 + 3 = 9.
    return name.left(at) + u'-' + name.mid(at + spaced.size());
}
