#pragma once

#include <QPixmap>
#include <QString>

class HotLabel;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// Pieces the programs' screens are built from. Positions and sizes in twips, colours as OLE colours.
namespace kivo::ScreenParts {

// A plain-text label at a place.
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height);
// Font and colour of a label: a Windows family, points, an OLE colour.
void style(QLabel *label, const QString &family, double points, quint32 oleColour, bool bold = false,
           bool italic = false);
// A hot-label button: grey and underlined under the mouse.
HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top,
                 const QString &fontFamily, double points, int captionIndent, const QPixmap &picture,
                 quint32 backColour);
// A picture below a folder (its relative path), or a null pixmap when it is not there.
QPixmap picture(const QString &folder, const QString &relativePath);
// A captioned frame filled to its edges with an OLE colour, an etched line round it and the
// caption on that line.
void frameLook(QGroupBox *box, quint32 oleColour);
// A picture label 4500 x 885 twips at a place, the picture scaled to fill it.
QLabel *logo(QWidget *parent, const char *name, int left, int top, const QPixmap &picture);

// How an entry box or list looks: bold Verdana 9.75 pt, on light cyan or on the style's own colours.
enum class EntryLook { LightCyan, Plain };
void entryLook(QWidget *entry, EntryLook look);
QLineEdit *textBox(QWidget *parent, const char *name, int left, int top, int width, int height,
                   EntryLook look = EntryLook::LightCyan);
// A screen reader names an entry box by its label: the label's text is the box's name, and the
// label comes first among those that label the box. Left alone, a box inside a captioned frame
// would be announced by the frame's caption instead.
void nameByLabel(QWidget *box, QLabel *label);
// A drop-down list one entry line (360 twips) high that only takes its own items; it opens as a
// scrollable list of eight entries.
QComboBox *list(QWidget *parent, const char *name, int left, int top, int width,
                EntryLook look = EntryLook::LightCyan);
// A filled rectangle with a line round it.
QFrame *shape(QWidget *parent, const char *name, int left, int top, int width, int height, quint32 fill);

} // namespace kivo::ScreenParts
