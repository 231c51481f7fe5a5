#pragma once

#include <QString>

#include <functional>

class QUrl;

class HotLabel;
class QWidget;

// The buttons of the shell's screens (their labels and black windows are in ShellLook.h).
namespace shelllook {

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
