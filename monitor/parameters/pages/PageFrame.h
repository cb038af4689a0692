// The frame every parameter page is built on: a small modal window that edits single cells
// of the parameter editor's grids (ParamSheet) and nothing else.
//
//  - Loading a page starts its refresh timer (50 ms); the first tick stops the timer and
//    fills the controls from the cells (refresh()). A page may start the timer again to
//    refill itself.
//  - Every click or confirmed entry writes its cell at once: the new text is worked out, the
//    page's box (where the setting has one) gets it first, then the cell, then the controls of
//    the setting are recoloured. No OK, no Cancel, no undo; Close just closes.
//  - Colours are state: a chosen option or button is green (0x00FF00), a chosen display mode
//    blue (0xFF0000), everything else the button face (BackColor.h).
//  - Channel cells exist only for the set's channels (1..gParamChCount); the frame never
//    reads or writes another column.
#pragma once

#include "monitor/parameters/codec/ParamSheet.h"
#include "platform/controls/BackColor.h"
#include "platform/controls/MyText.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class QPushButton;
class QLayout;

namespace vx::monitor::params {

using vx::controls::ColorWord;

// What a page takes from the main window besides the editor's cells.
struct PageContext {
    int gChCount = 12;          // channel count of the recorder selected in the main window
    QString recorderFirmware;   // its firmware text (status grid column 4), "" when unknown
    QString programFolder;      // folder of the running program (alarm pictures)
};

inline constexpr ColorWord kColorChosen = 0x00FF00;
inline constexpr ColorWord kColorModeChosen = 0xFF0000;
inline constexpr ColorWord kColorFace = vx::controls::kButtonFace;

class PageFrame : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRefreshInterval = 50;

    ~PageFrame() override;

    QTimer tmrRefresh;
    QPushButton* btnClose = nullptr;

    // One tick of the refresh timer: stops the timer, then fills the page from the cells.
    void tmrRefresh_Timer();
    void btnClose_Click();

    ParamSheet& sheet() { return mSheet; }
    const PageContext& context() const { return mContext; }

protected:
    PageFrame(ParamSheet& sheet, PageContext context, const QString& caption, QWidget* parent);

    // Fills the controls from the cells.
    virtual void refresh() = 0;

    // Cells. Common rows: value column; channel k: its column, only while the set has it.
    QString common(int row) const { return mSheet.common(row); }
    void setCommon(int row, const QString& text) { mSheet.setCommon(row, text); }
    bool hasChannel(int k) const { return mSheet.channelColumnValid(k); }
    QString channel(int row, int k) const;
    void setChannel(int row, int k, const QString& text);

    // A button with an arrow picture for a stepper.
    static QPushButton* stepperButton(bool up, QWidget* parent, bool vertical = false);
    // A centred number box whose confirmed entries run `onCommit`.
    vx::controls::MyText* numberBox(const QString& text, vx::controls::MyText::TextType type, QWidget* parent,
                                    std::function<void()> onCommit);
    static void paint(QWidget* widget, ColorWord color) { vx::controls::setBackColor(widget, color); }

    // Lays the page out: its body above, the Close button at the bottom right.
    void setBody(QLayout* body, const QString& closeCaption = QStringLiteral("&Close"));

    ParamSheet& mSheet;
    const PageContext mContext;
};

} // namespace vx::monitor::params
