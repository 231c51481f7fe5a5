#pragma once

#include <QString>

#include <Qt>

#include <functional>

class QUrl;

class HotLabel;
class QLabel;
class QWidget;

// Shared look of the shell's screens: borderless black windows, labels and buttons placed in twips.
namespace shelllook {

// Borderless, black, no taskbar entry where the window manager allows.
void makeBlackScreen(QWidget *screen, const QString &objectName, const QString &caption);

QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height,
              const QString &family, double points, quint32 oleColour, Qt::Alignment align, bool bold = false,
              bool italic = false);

// A hot-label button with the usual look (indent 150, hot grey and underlined) and, when the
// program folder has it, the picture Pictures/Buttons/<size>/<picture>.png.
HotLabel *button(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                 const QString &family, double points, quint32 backColour, const QString &picture, int pictureSize);

// The maker's logo button that opens the maker's web site.
QWidget *websiteButton(QWidget *parent, int left, int top, int width, int height);

// Opens the maker's web site (the setting) in the browser; a box says so when there is none.
void openWebsite();
// Test seam: what opens the address; an empty function restores the browser.
void setWebsiteOpener(std::function<bool(const QUrl &)> opener);

} // namespace shelllook
