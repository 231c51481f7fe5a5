#pragma once

#include <QFrame>
#include <QList>
#include <QPair>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kivo {

// One screen of a program: a maximised, borderless, light-grey (&H00E0E0E0&) window holding a
// frame centred on the screen, and optionally a hint line at the frame's foot.
//
// Hints: setHint(control, sentence) writes the sentence into the hint line when the mouse enters
// that control (an enabled one); a control with a MouseIn() signal (a hot label: over its picture
// or caption, not the gaps beside them) writes it when it raises MouseIn. The sentence stays when the mouse moves on over the frame; the
// hint line is cleared only when the mouse moves over the grey background outside the frame.
// Over the hint line itself it shows the text of setHintLineText()'s provider, if one is set.
// Controls without a hint leave the line as it is.
//
// A screen ends by naming the next one (finish()); the Navigator shows that one and deletes this.
class ScreenBase : public QWidget
{
    Q_OBJECT

public:
    using Factory = std::function<ScreenBase *()>;

    explicit ScreenBase(QWidget *parent = nullptr);
    ~ScreenBase() override;

    // Makes the screen's frame: a plain QFrame of an OLE colour and a size in twips, no border.
    QFrame *makeFrame(quint32 oleColour, int widthTwips, int heightTwips,
                      const QString &objectName = QStringLiteral("Frame1"));
    // Uses a frame made elsewhere (a bubble frame, say); it becomes a child of this screen.
    void adoptFrame(QWidget *frame);
    QWidget *frame() const { return m_frame; }
    // Centres the frame in the screen.
    void centerFrame();

    // The hint line inside the frame at left, top; width x height, in twips: black text on light
    // yellow (&H00C0FFFF&), a single border, centred, Microsoft Sans Serif 9.75 pt.
    QLabel *makeHintLine(int leftTwips, int topTwips, int widthTwips, int heightTwips,
                         const QString &objectName = QStringLiteral("Label3"));
    QLabel *hintLine() const { return m_hintLine; }
    void setHint(QWidget *control, const QString &sentence);
    void setHintLineText(std::function<QString()> provider);
    void clearHint();
    QString hint() const;

    // Places a child in the frame (or in another container) at left, top; width x height in twips.
    static void placeTwips(QWidget *child, int leftTwips, int topTwips, int widthTwips, int heightTwips);

    // Shows the screen full-screen without a border.
    void showScreen();

    // Ends this screen and names the next; nullptr = no next screen. The change happens once
    // control is back in the event loop, so the caller's handler may finish normally.
    void finish(Factory next);
    // True once the screen has finished or the navigator has put another in its place: its
    // timers and kept keys run nothing more.
    bool hasEnded() const { return m_ended; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void showHintOfSender();

private:
    friend class Navigator;

    QPointer<QWidget> m_frame;
    QPointer<QLabel> m_hintLine;
    QList<QPair<QPointer<QWidget>, QString>> m_hints; // a deleted control drops out by itself
    std::function<QString()> m_hintLineText;
    bool m_ended = false;
};

} // namespace kivo
