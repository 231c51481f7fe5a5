/*
 * Reads INI text in one pass into a hash of sections, each a hash of keys, and answers lookups
 * from it. load() only fetches the bytes and parse() does the rest. Names are trimmed and
 * lower-cased both when stored and when looked up; the two must stay alike, or lookups miss.
 */
#include "platform/IniFile.h"

#include <QFile>

namespace kivo {

std::optional<IniFile> IniFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

IniFile IniFile::parse(const QByteArray &contents)
{
    IniFile ini;
    QString text = QString::fromUtf8(contents);
    // A byte order mark left here would keep a first line such as "[a]" from being seen as a
    // header.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QHash<QString, QString> *current = nullptr;
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Keys below an unclosed header are skipped until the next good one, rather than added
            // to the section before.
            if (close < 0) {
                current = nullptr;
                continue;
            }
            const QString name = line.mid(1, close - 1).trimmed().toString().toLower();
            // Creates the section even when no key follows, so hasSection() finds it; a repeated
            // header goes on filling the same section.
            current = &ini.m_sections[name];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toString().toLower();
        if (key.isEmpty() || current->contains(key))
            continue;
        QStringView value = line.mid(eq + 1).trimmed();
        // Quotes around the whole value are dropped, as the usual INI readers do.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        current->insert(key, value.toString());
    }
    return ini;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const auto s = m_sections.constFind(section.trimmed().toLower());
    if (s == m_sections.constEnd())
        return std::nullopt;
    const auto k = s->constFind(key.trimmed().toLower());
    if (k == s->constEnd())
        return std::nullopt;
    return *k;
}

bool IniFile::hasSection(const QString &section) const
{
    return m_sections.contains(section.trimmed().toLower());
}

} // namespace kivo
