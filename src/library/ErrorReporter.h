#pragma once

#include "library/TracedError.h"

#include <QString>

#include <functional>

namespace kivo {

class ApplicationSetting;
class ErrorReportWindow;

// Ends an error's journey: shows it in a modal report window that can mail it to support.
class ErrorReporter
{
public:
    enum ReportStyle { rsSimple = 0, rsDetailed = 1 };

    // The mail recipient for reports from this reporter; empty means the support address.
    QString SendErrorAddress() const { return m_sendErrorAddress; }
    void setSendErrorAddress(const QString &value) { m_sendErrorAddress = value; }

    // Appends `argStrCatchingProcedureName` (when not empty) to the error's description as
    // its last trace line, then fills, sizes and shows the report window modally and waits
    // until it is closed. Always returns false.
    bool ShowError(TracedError &argErrError, const QString &argStrCaption, int argIntReportStyle,
                   const ApplicationSetting *argObjApplicationSetting = nullptr,
                   const QString &argStrCatchingProcedureName = {},
                   const QString &argStrApplicationHost = QStringLiteral("Unknown"));

    // Fills and sizes a new report window without showing it (ShowError's first steps).
    ErrorReportWindow *prepareReport(TracedError &error, const QString &caption, int reportStyle,
                                  const ApplicationSetting *setting, const QString &catchingProcedureName,
                                  const QString &applicationHost) const;

    // Test seam: called with the window, filled and sized, in place of the modal display; the
    // window is deleted afterwards. An empty function restores the modal display.
    using DisplayHook = std::function<void(ErrorReportWindow &)>;
    static void setDisplayHook(DisplayHook hook);

private:
    QString m_sendErrorAddress;
};

} // namespace kivo
