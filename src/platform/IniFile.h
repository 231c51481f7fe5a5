#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace kivo {

// Reader for product.ini. Not QSettings: that treats "\" as an escape and splits values at ",".
// Sections and keys match without regard to case; a value is the text after the first "=",
// trimmed, without the quotes when a pair of " or ' encloses it, kept verbatim otherwise. Lines starting with ";" are comments. Where a key appears
// twice in a section, the first one counts.
class IniFile
{
public:
    // std::nullopt when the file cannot be read.
    static std::optional<IniFile> load(const QString &path);
    static IniFile parse(const QByteArray &contents);

    // std::nullopt for a missing section or key; what that means is the caller's business.
    std::optional<QString> value(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const;

private:
    QHash<QString, QHash<QString, QString>> m_sections; // lower-case section -> lower-case key -> value
};

} // namespace kivo
