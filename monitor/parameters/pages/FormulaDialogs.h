// The two "Input" dialogs of the channel page: frmInputKey_MEM edits the M-area formula shown
// on the page (lblMemNo, lblFormulaMEM; at most 26 characters), frmInputKey_CH the formula of
// the page's channel (lblCH_No, sprdFormulaCH; at most 100). OK checks every character
// ("Disable Character." at the first refused one, the dialog stays open with the text as
// typed), then writes the page's control and the editor's formula grid and closes; Cancel
// writes nothing.
#pragma once

#include <QDialog>

class QPushButton;

namespace vx::controls {
class RichTextBox;
}

namespace vx::monitor::params {

class frmVX_P_Channel;

class FormulaDialog : public QDialog {
    Q_OBJECT
public:
    vx::controls::RichTextBox* txtInputBox = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOK_Click();
    void btnCancel_Click();

protected:
    FormulaDialog(frmVX_P_Channel& page, int maxLength, QWidget* parent);
    // Places the dialog and loads the text (Form_Load).
    void load(const QString& text);
    // Writes the checked text to the page and the editor.
    virtual void store(const QString& text) = 0;

    frmVX_P_Channel& mPage;
};

class frmInputKey_MEM : public FormulaDialog {
    Q_OBJECT
public:
    explicit frmInputKey_MEM(frmVX_P_Channel& page);

protected:
    void store(const QString& text) override;
};

class frmInputKey_CH : public FormulaDialog {
    Q_OBJECT
public:
    explicit frmInputKey_CH(frmVX_P_Channel& page);

protected:
    void store(const QString& text) override;
};

} // namespace vx::monitor::params
