/*
 * A shared base builds the input box and the two buttons and checks the text on OK. Each subclass
 * sets its own size in twips, places itself relative to the page's tab control, loads the page's
 * current text and supplies store. btnOK_Click runs the character check before calling store and
 * closes the dialog only after store returns.
 */
#include "monitor/parameters/pages/FormulaDialogs.h"

#include "monitor/parameters/pages/ChannelPage.h"
#include "monitor/parameters/pages/ChannelRules.h"
#include "monitor/parameters/pages/PageRules.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/Twips.h"
#include "platform/grid/GridView.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>

namespace vx::monitor::params {

using vx::controls::twips;
using vx::controls::twipsRect;

// The controls get no geometry here; each subclass places them in twips. maxLength caps the box at
// kMemFormulaLength or kChannelFormulaLength, depending on the subclass.
FormulaDialog::FormulaDialog(frmVX_P_Channel& page, int maxLength, QWidget* parent) : QDialog(parent), mPage(page)
{
    setWindowTitle(QStringLiteral("Input"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    txtInputBox = new vx::controls::RichTextBox(this);
    QFont f(QStringLiteral("Arial"), 12);
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setBold(true);
    txtInputBox->setFont(f);
    txtInputBox->setMaxLength(maxLength);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &FormulaDialog::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &FormulaDialog::btnCancel_Click);
}

void FormulaDialog::load(const QString& text)
{
    txtInputBox->setText(text);
    // The loaded text is selected, so that typing replaces it.
    txtInputBox->setSelection(0, int(txtInputBox->text().size()));
    // Focus goes to the box so that typing lands on the selection straight away.
    txtInputBox->setFocus();
}

void FormulaDialog::btnOK_Click()
{
    const QString text = txtInputBox->text();
    // The message box comes first, and the early return skips both store and accept.
    if (!isValidFormula(text)) {
        vx::controls::messageBox(this, QString::fromLatin1(kDisableCharacter),
                                 QGuiApplication::applicationDisplayName());
        return;
    }
    store(text);
    accept();
}

void FormulaDialog::btnCancel_Click()
{
    reject();
}

// ---- M area --------------------------------------------------------------------------------

frmInputKey_MEM::frmInputKey_MEM(frmVX_P_Channel& page) : FormulaDialog(page, kMemFormulaLength, &page)
{
    setFixedSize(twips(7830), twips(2040));
    txtInputBox->setGeometry(twipsRect(240, 240, 7335, 975));
    btnOK->setGeometry(twipsRect(240, 1440, 1095, 375));
    btnCancel->setGeometry(twipsRect(6480, 1440, 1095, 375));
    // Over the page's tab control, a little below its top.
    const QPoint tab = page.SSTab1->mapToGlobal(QPoint(0, 0));
    move(tab.x(), tab.y() + twips(420));
    // The text is loaded last, after the geometry and position are set.
    load(page.lblFormulaMEM->caption());
}

void frmInputKey_MEM::store(const QString& text)
{
    mPage.lblFormulaMEM->setCaption(text);
    // The M number is read back from the page's label. A number outside the sheet's M formula rows
    // updates the page label but not the sheet.
    const int m = wholeOf(mPage.lblMemNo->caption());
    ParamSheet& sheet = mPage.sheet();
    if (m >= 1 && m <= sheet.sprdFormual_Mem.rowCount())
        sheet.setMemFormula(m, text);
}

// ---- channel -------------------------------------------------------------------------------

frmInputKey_CH::frmInputKey_CH(frmVX_P_Channel& page) : FormulaDialog(page, kChannelFormulaLength, &page)
{
    setFixedSize(twips(7830), twips(2760));
    btnOK->setGeometry(twipsRect(240, 240, 1095, 375));
    btnCancel->setGeometry(twipsRect(6480, 240, 1095, 375));
    txtInputBox->setGeometry(twipsRect(240, 840, 7335, 1695));
    // Just below the page's formula grid.
    const QPoint under = page.viewFormulaCH->mapToGlobal(QPoint(0, page.viewFormulaCH->height()));
    const QPoint tab = page.SSTab1->mapToGlobal(QPoint(0, 0));
    move(tab.x(), under.y() + twips(500));
    // Loads cell (1, 1) of the page's formula grid, the same cell that store writes back.
    load(page.sprdFormulaCH.text(1, 1));
}

void frmInputKey_CH::store(const QString& text)
{
    mPage.sprdFormulaCH.setText(1, 1, text);
    // The same guard as in the M dialog: a channel beyond the sheet's formula rows changes only
    // the page's grid.
    const int k = mPage.channelNo();
    ParamSheet& sheet = mPage.sheet();
    if (k >= 1 && k <= sheet.sprdFormual_CH.rowCount())
        sheet.setChFormula(k, text);
}

} // namespace vx::monitor::params
