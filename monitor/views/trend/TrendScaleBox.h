// picRowScale: a channel's scale box beside the trend, cream with nine tick lines level with
// the trend's horizontal grid lines. It keeps what is printed on it (the 12-channel member
// writes its scale values upward into it) until it is cleared.
#pragma once

#include <QImage>

#include <array>
#include <optional>
#include <utility>
#include <QWidget>

namespace vx::monitor {

// One scale value written upward: the text and the height it starts from (twips).
struct UpwardText {
    QString text;
    double y = 0;
    bool operator==(const UpwardText&) const = default;
};

class TrendScaleBox : public QWidget {
    Q_OBJECT
public:
    explicit TrendScaleBox(QWidget* parent);

    static constexpr std::uint32_t kBack = 0xC0E0FF;

    // Everything printed goes; the box shows its back colour and ticks again.
    void clearBox();
    // Text running upward from (x, y), in twips of the box, bold Arial of 12 pixels, in the
    // window-text colour.
    void printUpward(double x, double y, const QString& text);

    // The box cleared and the three scale values printed upward at their heights. The same
    // texts at the same places as last time would give the same pixels: then nothing is
    // done, so an unchanged scale costs no fonts and no repaint.
    using Upward = UpwardText;
    void showUpward(double x, const std::array<Upward, 3>& texts);

    // Tick heights (twips) and what has been printed (tests).
    std::array<double, 9> tickY {};
    const QImage& printed() const { return mImage; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage mImage;
    std::optional<std::pair<double, std::array<Upward, 3>>> mShown;
};

} // namespace vx::monitor
