#pragma once

#include <QString>

namespace kivo {

// The shell's settings object: fourteen plain texts, all empty at creation. It reads nothing,
// checks nothing and derives nothing; whoever writes a value is responsible for its form
// (writing DatabaseFilename, for instance, leaves ConnectionString as it was).
class ApplicationSetting
{
public:
#define KIVO_SETTING(Name)                                                                         \
public:                                                                                            \
    QString Name() const { return m_##Name; }                                                      \
    void set##Name(const QString &value) { m_##Name = value; }                                     \
                                                                                                   \
private:                                                                                           \
    QString m_##Name;

    KIVO_SETTING(Version)
    KIVO_SETTING(ConnectionString)
    KIVO_SETTING(DatabaseFilename)
    KIVO_SETTING(EmptyDatabaseFilename)
    KIVO_SETTING(BaseDirectory)
    KIVO_SETTING(PasswordList)
    KIVO_SETTING(ConversionDatabaseFilename)
    KIVO_SETTING(HostApplicationName)
    KIVO_SETTING(AdministrationModule)
    KIVO_SETTING(AssessmentModule)
    KIVO_SETTING(AdminHTML) // kept for the interface; nothing uses it
    KIVO_SETTING(AdminPDF)
    KIVO_SETTING(GuideHTML) // kept for the interface; nothing uses it
    KIVO_SETTING(GuidePDF)

#undef KIVO_SETTING
};

} // namespace kivo
